// "multilink_desc": the two header lines, one record per link of each kind
// in its identifier or UID form, the gates of the configuration, and a file
// that cannot be written.
#include <gtest/gtest.h>

#include <string>

#include "SaveLinksTestWorld.h"
#include "UTILFile.h"
#include "VekLink.h"

namespace {

using savetest::Pdm;

const Pdm kDrawing{"D-100", "A", "IR-D", "DS-D", "1"};
const Pdm kBolt{"P-200", "B", "IR-B", "DS-B", "1"};
const Pdm kOldBracket{"P-300", "C", "IR-C", "DS-C", "0"};  // a side file naming items by identifier
const Pdm kTop{"A-400", "A", "IR-T", "DS-T", "1"};
const Pdm kPlain{"P-500", "A", "IR-P", "DS-P", "1"};

class RQ3CAACmdSaveMultiLinkTest : public savetest::SaveLinksWorld {
 protected:
  void gates(bool on) {
    for (const char* key :
         {"CATIA_search_mmlassy_links_on_save", "CATIA_manage_publications_on_save",
          "CATIA_search_external_ref_links_on_save", "CATIA_search_flattening_links_on_save"})
      setting(key, on);
  }
  // One document of each kind of link in one work space, a catalog work space
  // and a hidden one besides.
  void buildLinks() {
    RQ3CAAVekWorkSpace* ws = workSpace("Assembly", 1);
    RQ3CAAVekDocument* top = document(ws, "Top.CATProduct", kTop);
    RQ3CAAVekDocument* bolt = document(ws, "Bolt.CATPart", kBolt);
    RQ3CAAVekDocument* bracket = document(ws, "Bracket.CATPart", kOldBracket);
    RQ3CAAVekDocument* drawing = document(ws, "Plan.CATDrawing", kDrawing);
    RQ3CAAVekDocument* process = document(ws, "Line.CATProcess", {"M-1", "A", "IR-M", "DS-M", "1"});
    RQ3CAAVekDocument* analysis = document(ws, "Mesh.CATAnalysis", {"F-1", "A", "IR-F", "DS-F", "1"});
    RQ3CAAVekDocument* harness = document(ws, "Harness.CATProduct", {"H-1", "A", "IR-H", "DS-H", "1"});
    RQ3CAAVekDocument* cover = document(ws, "Cover.CATPart", {"P-600", "A", "IR-V", "DS-V", "1"});
    drawing->addDrawingItem(itemOf(bolt));
    drawing->addDrawingItem(itemOf(bracket));  // identifiers on both halves
    process->addProcessItem(itemOf(top));
    analysis->addAnalysisItem(itemOf(bolt));
    harness->addFlatteningItem(itemOf(cover));
    // Bolt uses Bracket's geometry twice (a document and a publication) and
    // was designed in Top's context beside Cover and a publication of it.
    bolt->addMMLItem(itemOf(bracket));
    bolt->addMMLDocument(bracket);
    RQ3CAAVekForm* face = publication(bracket, "Face", true, "");
    face->addSolidName("..!Sub.1!Bracket.1", "uuid-1");
    face->addSolidName("..!Sub.1!Bracket.2", "uuid-2");
    bolt->addMMLForm(face);
    bolt->addMMLAssyItem(itemOf(top));
    bolt->addMMLAssyDocument(top);
    bolt->addMMLAssyDocument(cover);
    RQ3CAAVekForm* edge = publication(cover, "Edge", true, "2024 03 05 10:42:07");
    edge->addSolidName("..!..!", "uuid-3");
    bolt->addMMLAssyItem(itemOf(cover));
    bolt->addMMLAssyForm(edge);
    publication(cover, "Hole", false, "");
    publication(bracket, "Rim", true, "");  // no time stamp: "ERROR"
    // Links the work space builder and the assembly links left on the documents.
    bolt->addDynamicProperty("ListOfMissingLinkedDoc", "Gone.CATPart", "MML", 0);
    drawing->addDynamicProperty("ListOfMissingLinkedDoc", "Lost.CATProduct", "DWGLink", 0);
    cover->addDynamicProperty("unresolvedlinkeddoc", "Elsewhere.CATProduct", "UNRESOLVED", 0);
    bracket->addStringProperty("alreadyexistingmmlassyfromcache", "Known.CATProduct");

    RQ3CAAVekWorkSpace* catalog = workSpace("Parts.catalog", 2, true, 8);
    RQ3CAAVekDocument* entry = document(catalog, "Entry.CATPart", kPlain);
    entry->addStringProperty("alreadyexistingmmlassyfromcache", "Any.CATProduct");
    RQ3CAAVekWorkSpace* hidden = workSpace("Hidden.CATDrawing", 0, false);
    document(hidden, "Hidden.CATDrawing", kPlain)->addDrawingItem(itemOf(bolt));
  }
  static int records(const std::string& file, const std::string& kind) {
    return count(file, "\r\n0\r\n" + kind + "\r\n<Publications>") +
           count(file, "\r\n1\r\n" + kind + "\r\n<Publications>");
  }
};

TEST_F(RQ3CAACmdSaveMultiLinkTest, WithoutVisibleWorkSpaceTheFileHoldsOnlyItsTwoHeaderLines) {
  RQ3CAAVekWorkSpace* hidden = workSpace("Hidden.CATPart", 0, false);
  document(hidden, "Hidden.CATPart", kPlain)
      ->addStringProperty("alreadyexistingmmlassyfromcache", "X.CATProduct");
  rq3test::writeFile(tempFile("multilink_desc"), "an older save's links\r\n");
  EXPECT_EQ(utility()->createMultiLinkDesc(), S_OK);
  EXPECT_EQ(sideFile("multilink_desc"), "%T\r\n%N\r\n");
  EXPECT_FALSE(UTILFile::existingFile(tempFile("multilink_desc.partial").c_str()));
}

TEST_F(RQ3CAACmdSaveMultiLinkTest, OneRecordOfEachKindWordInItsForm) {
  gates(true);
  buildLinks();
  EXPECT_EQ(utility()->createMultiLinkDesc(), S_OK);
  const std::string file = sideFile("multilink_desc");
  expectGolden(file, "multilink_each_kind.txt");
  for (const char* kind : {"DWGLink", "MFGLink", "AnalysisLink", "EHFLink", "Publications", "UNRESOLVED"})
    EXPECT_GE(records(file, kind), 1) << kind;
  // Records are 24 lines but for the lists between the tags.
  EXPECT_EQ(count(file, "<Multilink>\r\n"), count(file, "</Multilink>\r\n"));
  // The catalog's work space and the hidden one give nothing.
  EXPECT_EQ(count(file, "Any.CATProduct"), 0);
  EXPECT_EQ(count(file, "Hidden"), 0);
  // A context product beside another part is written; its solid names lose "..!".
  EXPECT_EQ(count(file, "\r\nTop.CATProduct\r\nDS-T\r\n"), 2);  // MFGLink and MMLAssy
  EXPECT_EQ(count(file, "..!"), 0);
}

TEST_F(RQ3CAACmdSaveMultiLinkTest, TheGatesLeaveTheLinkRecordsThatDoNotDependOnThem) {
  gates(false);
  buildLinks();
  EXPECT_EQ(utility()->createMultiLinkDesc(), S_OK);
  const std::string off = sideFile("multilink_desc");
  EXPECT_EQ(records(off, "DWGLink"), 2);
  EXPECT_EQ(records(off, "MFGLink"), 1);
  EXPECT_EQ(records(off, "AnalysisLink"), 1);
  EXPECT_EQ(records(off, "EHFLink"), 1);
  // Existing context only, no assembly links, no publications, no lists.
  EXPECT_EQ(records(off, "MMLAssy"), 1);
  EXPECT_EQ(records(off, "Publications"), 0);
  EXPECT_EQ(records(off, "UNRESOLVED"), 0);
  EXPECT_EQ(count(off, "\r\n1\r\nMML\r\n"), 0);
  // Without publications Bracket is written once for Bolt, through its
  // document link; with them once per link (document and form).
  EXPECT_EQ(records(off, "MML"), 1);
  setting("CATIA_manage_publications_on_save", true);
  EXPECT_EQ(utility()->createMultiLinkDesc(), S_OK);
  EXPECT_EQ(records(sideFile("multilink_desc"), "MML"), 2);
}

TEST_F(RQ3CAACmdSaveMultiLinkTest, AContextProductAloneIsNotWritten) {
  gates(true);
  RQ3CAAVekWorkSpace* ws = workSpace("Assembly", 1);
  RQ3CAAVekDocument* top = document(ws, "Top.CATProduct", kTop);
  RQ3CAAVekDocument* bolt = document(ws, "Bolt.CATPart", kBolt);
  bolt->addMMLAssyItem(itemOf(top));
  bolt->addMMLAssyDocument(top);
  EXPECT_EQ(utility()->createMultiLinkDesc(), S_OK);
  EXPECT_EQ(records(sideFile("multilink_desc"), "MMLAssy"), 0);
  EXPECT_EQ(
      count(xmlJournal(), "Context not written because there is no pointed CATPart or existing publication"),
      1);
  // A form link is enough when publications are not managed.
  setting("CATIA_manage_publications_on_save", false);
  RQ3CAAVekDocument* cover = document(ws, "Cover.CATPart", kPlain);
  RQ3CAAVekForm* hidden = publication(cover, "Edge", false, "");
  bolt->addMMLAssyForm(hidden);
  EXPECT_EQ(utility()->createMultiLinkDesc(), S_OK);
  EXPECT_EQ(records(sideFile("multilink_desc"), "MMLAssy"), 2);  // Top and Cover's publication document
}

TEST_F(RQ3CAACmdSaveMultiLinkTest, AFileThatCannotBeWrittenLeavesNoOlderOne) {
  buildLinks();
  rq3test::writeFile(tempFile("multilink_desc"), "an older save's links\r\n");
  // The temporary file's place is taken by a folder.
  ASSERT_EQ(mkdir(tempFile("multilink_desc.partial").c_str(), 0755), 0);
  EXPECT_EQ(utility()->createMultiLinkDesc(), E_FAIL);
  EXPECT_FALSE(UTILFile::existingFile(tempFile("multilink_desc").c_str()));
  EXPECT_EQ(errors("createMultiLinkDesc", 4105), 1);
}

}  // namespace
