// The writer's walk: which work spaces and occurrences get an element, in
// which order, for which request, and the count that announces them.
#include <string>

#include "TYPVectorPRQ3CAAVekDocument.h"
#include "UTILFile.h"
#include "VekDescTestWorld.h"

namespace {

class VekDMToXMLWalkTest : public VekDescTestWorld {
 protected:
  // The UIDs of the elements' handles, in file order, blank-separated.
  std::string order(const std::string& text) const {
    std::string normalized = withHandles(text);
    std::string out;
    const std::string tag = "<POINTER_ADDRESS>\r\n@";
    for (auto at = normalized.find(tag); at != std::string::npos; at = normalized.find(tag, at + 1)) {
      auto start = at + tag.size();
      if (!out.empty()) out += ' ';
      out += normalized.substr(start, normalized.find("@\r\n", start) - start);
    }
    return out;
  }
  static std::string elementCount(const std::string& text) { return block(text, "NBElements"); }
};

// Top holds B (index 1) with B2, B1; C (index 2), an ignore node whose child
// is filed in the work space too; A (index 3), a broken icon with a child.
// A drawing and a hidden part have work spaces of their own.
TEST_F(VekDMToXMLWalkTest, ElementsComeDepthFirstBySiblingIndexAndTheCountIsWhatIsWritten) {
  VekItem* top = item("TOP", "TOP");
  VekItem* part = item("PART", "PART");
  VekItem* drawing = item("DWG_CATDrawing", "DWG");
  VekItem* hidden = item("HIDDEN", "HIDDEN");
  document(part, "C:\\cad\\Part.CATPart", DOCUMENT_TYPE_CATPART);
  VekDescWorkSpace* ws =
      workSpace(top, document(top, "C:\\cad\\Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT), 1, true);
  workSpace(drawing, document(drawing, "C:\\cad\\Top.CATDrawing", DOCUMENT_TYPE_CATDRAWING), 2);
  workSpace(hidden, document(hidden, "C:\\cad\\Hidden.CATPart", DOCUMENT_TYPE_CATPART), 3)
      ->addBooleanProperty("IsVisible", 0);
  VekAbsoluteOccurrence* b = occurrence(ws, "B", top, 1);
  occurrence(b, "B2", part, 2);
  occurrence(b, "B1", part, 1);
  VekAbsoluteOccurrence* c = occurrence(ws, "C", part, 2);
  c->addBooleanProperty("IsAnIgnoreNode", 1);
  occurrence(c, "C1", part, 1);
  VekAbsoluteOccurrence* a = occurrence(ws, "A", part, 3);
  a->addBooleanProperty("IsBrokenIcon", 1);
  occurrence(a, "A1", part, 1);

  struct Case {
    const char* what;
    int command;
    int phase;
    bool activeVisible;
    const char* order;
    const char* count;
  };
  const std::string all = "C:\\cad\\Top.CATProduct B B+++B1 B+++B2 A A+++A1 C:\\cad\\Top.CATDrawing";
  const Case cases[] = {
      {"save, phase 1", 5, 1, true, all.c_str(), "<NBElements>|7|</NBElements>"},
      {"save, phase 2", 5, 2, true, all.c_str(), "<NBElements>|7|</NBElements>"},
      {"an invisible active work space is still written", 5, 1, false, all.c_str(),
       "<NBElements>|7|</NBElements>"},
      {"state details leave out a broken icon and its subtree", 36, 0, true,
       "C:\\cad\\Top.CATProduct B B+++B1 B+++B2 C:\\cad\\Top.CATDrawing", "<NBElements>|5|</NBElements>"},
      {"synchronisation writes the active work space only", 33, 0, true,
       "C:\\cad\\Top.CATProduct B B+++B1 B+++B2 A A+++A1", "<NBElements>|6|</NBElements>"},
  };
  for (const Case& c : cases) {
    ws->addBooleanProperty("IsVisible", c.activeVisible);
    if (c.phase)
      save(c.phase, c.command);
    else
      command(c.command);
    std::string text = written();
    EXPECT_EQ(order(text), c.order) << c.what;
    EXPECT_EQ(elementCount(text), c.count) << c.what;
    EXPECT_EQ(count(systemLog(), "VekDMToXML::closeFile: 2104"), 0) << c.what;
  }
  // Outside the state details a broken icon is written as an unknown document.
  save(1);
  std::string text = written();
  EXPECT_EQ(count(text, "<Unknown>\r\n<Item_Info>\r\n<POINTER_ADDRESS>\r\n"), 1);
  EXPECT_EQ(count(text, "</Unknown>\r\n"), 1);
}

TEST_F(VekDMToXMLWalkTest, WithoutActiveWorkSpaceTheSynchronisationWritesOnlyTheHeader) {
  VekItem* part = item("PART", "PART");
  workSpace(part, document(part, "C:\\cad\\Part.CATPart", DOCUMENT_TYPE_CATPART), 1);
  command(33);
  std::string text = written();
  EXPECT_EQ(elementCount(text), "<NBElements>|0|</NBElements>");
  EXPECT_EQ(count(text, "<Item_Info>"), 0);
  // Any other request writes the passive work spaces.
  save(1);
  EXPECT_EQ(order(written()), "C:\\cad\\Part.CATPart");
}

TEST_F(VekDMToXMLWalkTest, TheStateDetailsUpdateDeletesTheStatusWindowSelection) {
  const CATUnicodeString selection =
      ENVManager::getInstance()->getTempDirectory() + "documentsOfStatusWindow.xml";
  UTILFile::createFile(selection);
  ASSERT_TRUE(UTILFile::existingFile(selection));
  command(37);
  written();
  EXPECT_FALSE(UTILFile::existingFile(selection));
}

TEST_F(VekDMToXMLWalkTest, TheStatusUpdateOfNoDocumentIsTheHeaderWithCountZero) {
  command(34);
  TYPVectorPRQ3CAAVekDocument documents;
  {
    VekDMToXML writer(descPath().c_str());
    EXPECT_EQ(writer.execute(session(), &documents), 0);
  }
  std::string text = bytes(descPath());
  EXPECT_EQ(elementCount(text), "<NBElements>|0|</NBElements>");
  EXPECT_EQ(text.substr(text.size() - 13), "</DESCFILE>\r\n");
}

}  // namespace
