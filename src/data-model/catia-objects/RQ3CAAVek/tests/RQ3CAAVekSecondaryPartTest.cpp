// Secondary parts: recognised by their instance description and side file,
// attached as documents of their parent's document during the walk and by the
// first-level analysis, refused when a second parent document claims them.
//
// The world (rebuilt by each test):
//   Top.CATProduct (unchanged)
//     Sub.1      Sub.CATProduct (unchanged)
//       Insert.1   Insert.CATPart  "SecondaryPart"   new (no side file)
//     Holder.1   Holder.CATProduct "SecondaryPart"   changed since delivered
//       Clip.1     Clip.CATPart    "SecondaryPart"   new
//     Bolt.1     Bolt.CATPart      (a plain part)    unchanged
//     Tag.1      Tag.CATPart       "SecondaryPart"   a known item revision
//     Ghost.1    Ghost.CATPart     "SecondaryPart"   an empty file: a broken icon
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "RQ3CAACache.h"
#include "RQ3CAAVekNonAssemblyWorld.h"
#include "RQ3CAAVekTestPeers.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekLink.h"
#include "WinError.h"

namespace {

class RQ3CAAVekSecondaryPartTest : public RQ3CAAVekNonAssemblyWorld {
 protected:
  void SetUp() override {
    RQ3CAAVekNonAssemblyWorld::SetUp();
    saveCommand(5);
    _b = std::make_unique<catmodel::SessionBuilder>(cad());
    catmodel::SessionBuilder& b = *_b;
    auto& insert = b.part("Insert.CATPart");
    auto& sub = unchanged(b.product("Sub.CATProduct"));
    sub.instance(insert, "Insert.1").description("SecondaryPart");
    auto& holder = changed(b.product("Holder.CATProduct"));
    holder.instance(b.part("Clip.CATPart"), "Clip.1").description("SecondaryPart");
    _top = &unchanged(b.product("Top.CATProduct"));
    _top->instance(sub, "Sub.1");
    _top->instance(holder, "Holder.1").description("SecondaryPart");
    _top->instance(unchanged(b.part("Bolt.CATPart")), "Bolt.1");
    _top->instance(unchanged(b.part("Tag.CATPart"), "<ItemRevUID>\nIR-7\n"), "Tag.1")
        .description("SecondaryPart");
    _top->instance(b.part("Ghost.CATPart"), "Ghost.1").description("SecondaryPart");
    b.file("Ghost.CATPart", "");
    b.build();
    _ws = assembly(b.document(*_top));
  }

  CATIProduct* at(const std::string& path) const { return catmodel::findProduct(_b->document(*_top), path); }
  std::string fullName(const std::string& file) const { return RQ3CAAVekTestWorld::at(file); }
  static RQ3CAACache* cache() {
    RQ3CAACache* c = nullptr;
    session()->get_CacheManager(c);
    return c;
  }
  // As the pre-analysis does: the side file read, then the decision.
  bool detect(const std::string& instancePath, const std::string& file) {
    cache()->addDocument(fullName(file).c_str(), nullptr);
    unsigned char secondary = 9;
    EXPECT_EQ(_ws->detectSecondaryPart(at(instancePath), fullName(file).c_str(), secondary), 0);
    return secondary != 0;
  }
  long attach(const std::string& instancePath, const std::string& file, VekComponent* parent,
              unsigned char& secondary, int level = 2) {
    const std::string full = fullName(file);
    return _ws->attachSecondaryPart(at(instancePath), nullptr, full.c_str(), cad().c_str(), file.c_str(),
                                    parent, level, secondary);
  }
  // The occurrence of Sub.1, made as the walk makes it.
  RQ3CAAVekAbsoluteOccurrence* subOccurrence() {
    CATUnicodeString path;
    RQ3CAAVekAbsoluteOccurrence* occurrence = nullptr;
    unsigned char secondary = 0;
    EXPECT_EQ(_ws->createAssemblyInstance(at(""), at("Sub.1"), _ws, path, 1, occurrence, secondary), 0);
    return occurrence;
  }
  static RQ3CAAVekDocument* sessionDocument(const std::string& full) {
    RQ3CAAVekDocument* d = nullptr;
    session()->getSessionDocument(full.c_str(), d);
    return d;
  }
  // The documents the secondary part is related to as a secondary.
  static std::vector<VekComponent*> primariesOf(RQ3CAAVekDocument* secondary) {
    std::vector<VekComponent*> out;
    TYPVectorPVekLink* links =
        secondary->getGRMDocumentLinksWhereUsedAsSecondary(_CteCATIA_secondary_Link_type);
    for (int i = 0; links && i < links->size(); ++i) out.push_back((*links)[i]->get_Primary());
    delete links;
    return out;
  }
  static int occurrenceStatus(RQ3CAAVekAbsoluteOccurrence* o) {
    int status = -9;
    o->getModifiedStatus(&status);
    return status;
  }

  std::unique_ptr<catmodel::SessionBuilder> _b;
  catmodel::DocumentSpec* _top = nullptr;
  RQ3CAAVekWorkSpace* _ws = nullptr;
};

TEST_F(RQ3CAAVekSecondaryPartTest, RecognisedByTheInstanceDescriptionAndTheSideFile) {
  struct Case {
    const char* instance;
    const char* file;
    bool secondary;
  } cases[] = {
      {"Sub.1/Insert.1", "Insert.CATPart", true},  // no side file
      {"Holder.1", "Holder.CATProduct", true},     // a side file without item revision
      {"Tag.1", "Tag.CATPart", false},             // an item revision of its own
      {"Bolt.1", "Bolt.CATPart", false},           // no description
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instance);
    EXPECT_EQ(detect(c.instance, c.file), c.secondary);
    EXPECT_EQ(count(xmlJournal(), "Add " + fullName(c.file) + " in list of SP"), c.secondary ? 1 : 0);
  }
  // Met again: the list answers, the cache is not asked.
  unsigned char secondary = 0;
  const std::string insert = fullName("Insert.CATPart");
  EXPECT_EQ(_ws->detectSecondaryPart(at("Sub.1/Insert.1"), insert.c_str(), secondary), 0);
  EXPECT_TRUE(secondary);
  EXPECT_EQ(count(xmlJournal(), "document " + insert + " already listed as secondary part"), 1);
  EXPECT_EQ(count(xmlJournal(), "Add " + insert + " in list of SP"), 1);
  EXPECT_TRUE(RQ3CAAVekWorkSpaceTestPeer::isASecondaryPart(_ws, insert.c_str(), at("Sub.1/Insert.1")));
}

TEST_F(RQ3CAAVekSecondaryPartTest, AttachedAsADocumentOfItsParentsDocument) {
  const std::string insert = fullName("Insert.CATPart");
  unsigned char secondary = 0;
  ASSERT_EQ(attach("Sub.1/Insert.1", "Insert.CATPart", _ws, secondary), 0);
  EXPECT_TRUE(secondary);
  RQ3CAAVekDocument* document = sessionDocument(insert);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(primariesOf(document), std::vector<VekComponent*>{documentOf(_ws)});
  EXPECT_EQ(textOf(document, "spfilenametodisplay"), "Insert.CATPart");
  EXPECT_EQ(textOf(document, "ShortFileName"), "Insert.CATPart");
  EXPECT_EQ(textOf(document, "Part_Number"), "Insert");
  EXPECT_EQ(textOf(document, "DST_UID"), "");
  EXPECT_TRUE(flagOf(document, "Modified_Flag"));
  EXPECT_TRUE(flagOf(document, "IsSecondary"));
  EXPECT_EQ(numberOf(document, "Mask"), 0);
  EXPECT_FALSE(flagOf(document, "MaskModified"));
  EXPECT_EQ(count(xmlJournal(), "add SP document " + insert + " in Vek session"), 1);
  // A new part makes its unchanged work space modified and joins the save.
  EXPECT_EQ(statusOf(_ws), 1);
  int action = 0;
  _ws->getActionStatus(&action);
  EXPECT_EQ(action, 2);
  unsigned char enabled = 0;
  session()->getSaveManagerEnabled(enabled);
  EXPECT_TRUE(enabled);

  // Met again under the same parent document: nothing new.
  const int documents = session()->getDocumentCount();
  secondary = 0;
  ASSERT_EQ(attach("Sub.1/Insert.1", "Insert.CATPart", _ws, secondary), 0);
  EXPECT_TRUE(secondary);
  EXPECT_EQ(session()->getDocumentCount(), documents);
  EXPECT_EQ(shown("already belongs to another document"), 0);

  // Under another parent document it is refused, and the process stops.
  RQ3CAAVekAbsoluteOccurrence* sub = subOccurrence();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(attach("Sub.1/Insert.1", "Insert.CATPart", sub, secondary), E_FAIL);
  EXPECT_EQ(shown("The secondary part " + insert + " already belongs to another document."), 1);
  EXPECT_TRUE(PROCManager::getInstance()->get_stop_process());
}

TEST_F(RQ3CAAVekSecondaryPartTest, TheParentsStatusByThePartsAndTheParentsOwn) {
  // The parent occurrence (Sub.1): a new part makes it modified; a parent
  // already modified or new keeps its status.
  struct Case {
    int parentBefore, parentAfter;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parentBefore);
    VekSession::removeInstance();
    _ws = assembly(_b->document(*_top));
    RQ3CAAVekAbsoluteOccurrence* sub = subOccurrence();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(occurrenceStatus(sub), 0);
    sub->setModifiedStatus(c.parentBefore);
    ASSERT_EQ(sub->getIntegerProperty("MAJ"), 0);
    unsigned char secondary = 0;
    ASSERT_EQ(attach("Sub.1/Insert.1", "Insert.CATPart", sub, secondary), 0);
    EXPECT_TRUE(secondary);
    EXPECT_EQ(occurrenceStatus(sub), c.parentAfter);
    // The parent is saved with its new secondary part.
    EXPECT_EQ(sub->getIntegerProperty("MAJ"), 1);
    RQ3CAAVekDocument* document = sessionDocument(fullName("Insert.CATPart"));
    ASSERT_NE(document, nullptr);
    RQ3CAAVekDocument* subDocument = nullptr;
    sub->getAbsoluteDocument(subDocument);
    EXPECT_EQ(primariesOf(document), std::vector<VekComponent*>{subDocument});
  }

  // A changed part in a work space: modified by synchronisation; an
  // unchanged one leaves it alone.
  VekSession::removeInstance();
  _ws = assembly(_b->document(*_top));
  unsigned char secondary = 0;
  ASSERT_EQ(statusOf(_ws), 0);
  ASSERT_EQ(attach("Tag.1", "Tag.CATPart", _ws, secondary), 0);
  EXPECT_EQ(statusOf(_ws), 0);
  ASSERT_EQ(attach("Holder.1", "Holder.CATProduct", _ws, secondary), 0);
  EXPECT_EQ(statusOf(_ws), 5);
}

TEST_F(RQ3CAAVekSecondaryPartTest, TheFirstLevelAnalysisAttachesWhatTheWalkDoesNotReach) {
  // As the pre-analysis lists them: a secondary part below a secondary part
  // belongs to the same parent document.
  for (const auto& p : std::vector<std::pair<std::string, std::string>>{{"Holder.1", "Holder.CATProduct"},
                                                                        {"Holder.1/Clip.1", "Clip.CATPart"},
                                                                        {"Ghost.1", "Ghost.CATPart"}})
    detect(p.first, p.second);
  ASSERT_EQ(_ws->firstLevelAnalysisForSP(at(""), _ws), 0);
  for (const char* file : {"Holder.CATProduct", "Clip.CATPart"}) {
    SCOPED_TRACE(file);
    RQ3CAAVekDocument* document = sessionDocument(fullName(file));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(primariesOf(document), std::vector<VekComponent*>{documentOf(_ws)});
    int level = -9;
    document->getDocumentStructureLevel(&level);
    EXPECT_EQ(level, 1);
  }
  // The plain part and the broken icon get none.
  EXPECT_EQ(sessionDocument(fullName("Bolt.CATPart")), nullptr);
  EXPECT_EQ(sessionDocument(fullName("Ghost.CATPart")), nullptr);
  // Changed below it: the work space is modified by synchronisation.
  EXPECT_EQ(statusOf(_ws), 5);
  EXPECT_EQ(count(xmlJournal(), "set parent wsp as mod by synch"), 2);
  EXPECT_EQ(count(xmlJournal(), "There is (are) 5 child (children) found on current product Top"), 1);

  // Under an occurrence: modified by synchronisation too, new part or not.
  VekSession::removeInstance();
  _ws = assembly(_b->document(*_top));
  RQ3CAAVekAbsoluteOccurrence* sub = subOccurrence();
  ASSERT_NE(sub, nullptr);
  detect("Sub.1/Insert.1", "Insert.CATPart");
  ASSERT_EQ(_ws->firstLevelAnalysisForSP(at("Sub.1"), sub), 0);
  EXPECT_EQ(occurrenceStatus(sub), 5);
  EXPECT_EQ(count(xmlJournal(), "set parent abs as mod by synch"), 1);
  ASSERT_NE(sessionDocument(fullName("Insert.CATPart")), nullptr);

  // A product without children.
  EXPECT_EQ(_ws->firstLevelAnalysisForSP(at("Bolt.1"), _ws), 0);
  EXPECT_GE(count(xmlJournal(), "No children"), 1);
}

TEST_F(RQ3CAAVekSecondaryPartTest, AProductTakenAsASingleDocumentGetsItsFirstLevelSecondaryParts) {
  // A check-in analyses the secondary parts of the first level itself.
  VekSession::removeInstance();
  PROCManager* process = PROCManager::getInstance();
  process->setCommand(63);
  process->setProcessLifeCycleFactory();
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(
      session()->createNonAssemblyWorkSpace(_b->document(*_top), ws, 0, 0, CATListValCATUnicodeString()), 0)
      << systemLog();
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->getLinkedAbsoluteOccurrences(), nullptr);
  for (const char* file : {"Holder.CATProduct", "Clip.CATPart"}) {
    SCOPED_TRACE(file);
    RQ3CAAVekDocument* document = sessionDocument(fullName(file));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(primariesOf(document), std::vector<VekComponent*>{documentOf(ws)});
  }
  // Below a child that is no secondary part nothing is looked at.
  for (const char* file : {"Insert.CATPart", "Tag.CATPart", "Bolt.CATPart", "Ghost.CATPart"})
    EXPECT_EQ(sessionDocument(fullName(file)), nullptr) << file;
  // Recorded in the work space's products as they were analysed.
  CATIProduct* holder = nullptr;
  ws->getCATIProduct("Holder.CATProduct", holder);
  EXPECT_NE(holder, nullptr);
}

TEST_F(RQ3CAAVekSecondaryPartTest, TheImportShowsThePartByItsFilePath) {
  PROCManager::getInstance()->setCommand(9);
  unsigned char secondary = 0;
  ASSERT_EQ(attach("Sub.1/Insert.1", "Insert.CATPart", _ws, secondary), 0);
  RQ3CAAVekDocument* document = sessionDocument(fullName("Insert.CATPart"));
  ASSERT_NE(document, nullptr);
  // Not imported (not in a DLName folder): the file-path attribute.
  CATUnicodeString expected;
  RQ3CAAToolsCommon().createOEMFilePathAttribute(fullName("Insert.CATPart").c_str(), "Insert.CATPart",
                                                 expected);
  EXPECT_NE(text(expected), "Insert.CATPart");
  EXPECT_EQ(textOf(document, "spfilenametodisplay"), text(expected));
  EXPECT_EQ(textOf(document, "ShortFileName"), "Insert.CATPart");
}

}  // namespace
