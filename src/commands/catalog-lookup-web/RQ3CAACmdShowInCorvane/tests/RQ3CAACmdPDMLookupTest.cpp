// The three PDM lookup commands against the stand-in companion: each one's
// request with the lock it took (given back only when nothing was asked), the
// active document looked up through its side file, the selected products
// resolved to their items (a secondary part through its primary product, an
// item revision with a blank from after it) and written to "documents.txt",
// and what stops them. (The refusal in the web-client window is tested with
// the web-client commands.)
//
// The session:
//   Top.CATProduct
//     Bracket.1, Bracket.2  Bracket.CATPart   IR-B
//     Old.1                 Old.CATPart       "OLD IR-O"
//     Holder.1              Holder.CATProduct IR-H
//       Insert.1            Insert.CATPart    "SecondaryPart", no item revision
//     Loose.1               Loose.CATPart     no side file
//   Plan.CATDrawing IR-D, Plain.CATPart (no side file), Look.CATMaterial
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CATCSO.h"
#include "CATEventLoop.h"
#include "CATFrmEditor.h"
#include "CATFrmWindow.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "RQ3CAACmdDisplayProperties.h"
#include "RQ3CAACmdImpactAnalysis.h"
#include "RQ3CAACmdShowInCorvane.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"

namespace {

std::string identity(const std::string& itemRev, const std::string& dataset) {
  std::string text = "<DatFileVersion>\n1\n</DatFileVersion>\n";
  if (!itemRev.empty()) text += "<ItemRevUID>\n" + itemRev + "\n";
  return text + "<DatasetUID>\n" + dataset + "\n<NamedRefUID>\nNR-" + dataset + "\n";
}

struct Command {
  const char* header;
  const char* id;
  const char* word;
};
const Command kCommands[] = {
    {"Mav2ShowInCorvane", "74", "ShowInCorvaneCommand"},
    {"Mav2DisplayProperties", "99", "DisplayPropertiesInLoaderFromCATIACommand"},
    {"Mav2ImpactAnalysis", "98", "ImpactAnalysisFromCATIACommand"},
};

class RQ3CAACmdPDMLookupTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdShowInCorvaneTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message("RQ3CAAIHMMessageDialog", "11102", "The process is stopped.")
        .message("RQ3CAAIHMMessageDialog", "11120", "%1 is not known to the PDM.")
        .message("RQ3CAAIHMMessageDialog", "11121", "Nothing selected is known to the PDM.")
        .message("RQ3CAAIHMMessageDialog", "11133", "Nothing is selected.")
        .message("RQ3CAAIHMMessageDialog", "11138", "Not in this window.")
        .message("RQ3CAAIHMMessageDialog", "11141", "Load it from the PDM first.")
        .message("RQ3CAAIHMMessageDialog", "11142", "Only documents of the PDM are looked up.")
        .message("RQ3CAAIHMMessageDialog", "11178", "A selected product is not known to the PDM.")
        .message("RQ3CAAIHMMessageDialog", "20001", "This kind of document is not looked up.");
  }
  void SetUp() override {
    CommandTest::SetUp();
    useLibrary(RQ3CAACmdDisplayPropertiesTable());
    useLibrary(RQ3CAACmdImpactAnalysisTable());
    answerBusyAndLock();

    catmodel::SessionBuilder& b = session();
    catmodel::DocumentSpec& bracket = b.part("Bracket.CATPart").sideFile(identity("IR-B", "DS-B"));
    catmodel::DocumentSpec& holder = b.product("Holder.CATProduct").sideFile(identity("IR-H", "DS-H"));
    holder.instance(b.part("Insert.CATPart").sideFile(identity("", "DS-I")), "Insert.1")
        .description("SecondaryPart");
    catmodel::DocumentSpec& top = b.product("Top.CATProduct");
    top.instance(bracket, "Bracket.1");
    top.instance(bracket, "Bracket.2");
    top.instance(b.part("Old.CATPart").sideFile(identity("OLD IR-O", "DS-O")), "Old.1");
    top.instance(holder, "Holder.1");
    top.instance(b.part("Loose.CATPart"), "Loose.1");
    b.document("Plan.CATDrawing", "CATDrawing").sideFile(identity("IR-D", "DS-D")).sheet("Sheet.1");
    b.part("Plain.CATPart");
    b.document("Look.CATMaterial", "CATMaterial");
    buildSession();
  }
  void TearDown() override {
    tearDownCommandLayer();
    CommandTest::TearDown();
  }

  // The document active, the instances selected in it, the command run.
  void run(const std::string& active, const std::vector<const char*>& selected, const char* header) {
    closeWindows();
    companion().clearRecord();
    rq3test::writeFile(tempFile("documents.txt"), "left from before\n");
    CATFrmWindow* window = open(active);
    ASSERT_NE(window, nullptr);
    for (const char* instance : selected) {
      CATPathElement* path = catmodel::pathTo(window->GetEditor()->GetDocument(), instance);
      ASSERT_NE(path, nullptr) << instance;
      window->GetEditor()->GetCSO()->AddElement(path);
      path->Release();
    }
    ASSERT_TRUE(start(header));
  }
  // The requests, without the busy checks of the start-up, once the one-way
  // ones have come (n of them) and nothing more did.
  std::vector<companion::Request> requests(size_t n) const {
    waitForCompanionRequests(n);
    catloop::runFor(20);
    return companionRequests();
  }
  static std::vector<std::string> words(const std::vector<companion::Request>& requests) {
    std::vector<std::string> out;
    for (const companion::Request& r : requests) out.push_back(r.word);
    return out;
  }
  // "documents.txt" with its line breaks as "\n".
  std::string documents() const {
    std::string text = rq3test::readFile(tempFile("documents.txt"));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  }
  std::string doc(const std::string& file, const std::string& itemRev, const std::string& dataset) const {
    return "<doc>\n<filename>\n" + cad() + "/" + file + "\n</filename>\n<revuid>\n" + itemRev +
           "\n</revuid>\n<dstuid>\n" + dataset + "\n</dstuid>\n<namedrefuid>\nNR-" + dataset +
           "\n</namedrefuid>\n</doc>\n";
  }
};

// Each command sends its request with the lock it took, which the companion
// gives back once it has answered: the command does not unlock.
TEST_F(RQ3CAACmdPDMLookupTest, EachCommandAsksWithItsLockAndLeavesItToTheCompanion) {
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.header);
    run("Bracket.CATPart", {}, c.header);
    const std::vector<companion::Request> seen = requests(2);
    ASSERT_EQ(words(seen), (std::vector<std::string>{"LockSocketServerCommand", c.word}));
    EXPECT_EQ(seen[0].param("lock_command"), c.id);
    EXPECT_EQ(seen[1].params.size(), 1u);
    EXPECT_EQ(seen[1].param("process_id"), seen[0].param("process_id"));
    EXPECT_EQ(documents(), doc("Bracket.CATPart", "IR-B", "DS-B"));
  }
}

TEST_F(RQ3CAACmdPDMLookupTest, TheActiveDocumentIsLookedUpThroughItsSideFile) {
  struct Case {
    const char* active;
    std::string documents;  // "" when nothing is asked
    std::string shown;      // the box, "" for none
  };
  const std::string plain = cad() + "/Plain.CATPart";
  const Case cases[] = {
      {"Bracket.CATPart", doc("Bracket.CATPart", "IR-B", "DS-B"), ""},
      {"Plan.CATDrawing", doc("Plan.CATDrawing", "IR-D", "DS-D"), ""},
      {"Plain.CATPart", "", plain + " is not known to the PDM.\nLoad it from the PDM first.\n"},
      {"Look.CATMaterial", "", "This kind of document is not looked up."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    const size_t boxes = shown().size();
    run(c.active, {}, "Mav2ShowInCorvane");
    const bool asked = !c.documents.empty();
    const std::vector<companion::Request> seen = requests(2);
    EXPECT_EQ(words(seen),
              (std::vector<std::string>{"LockSocketServerCommand",
                                        asked ? "ShowInCorvaneCommand" : "UnlockSocketServerCommand"}));
    EXPECT_EQ(documents(), asked ? c.documents : "left from before\n");
    ASSERT_EQ(shown().size(), boxes + (c.shown.empty() ? 0 : 1));
    if (!c.shown.empty()) {
      EXPECT_EQ(shown().back(), c.shown);
    }
  }
}

// A product document works on the selection: each document once, a secondary
// part through its primary product, the part of an item revision after its
// blank; what is not known is told and left out.
TEST_F(RQ3CAACmdPDMLookupTest, TheSelectedProductsAreResolvedToTheirItems) {
  const char* const unknown =
      "A selected product is not known to the PDM.\nOnly documents of the PDM are looked up.\n";
  struct Case {
    const char* what;
    std::vector<const char*> selected;
    std::string documents;  // "" when nothing is asked
    std::string shown;      // the box, "" for none
  };
  const Case cases[] = {
      {"two instances of one document",
       {"Bracket.1", "Bracket.2"},
       doc("Bracket.CATPart", "IR-B", "DS-B"),
       ""},
      {"a secondary part, an item revision with a blank and one unknown",
       {"Holder.1/Insert.1", "Loose.1", "Old.1"},
       doc("Holder.CATProduct", "IR-H", "DS-H") + doc("Old.CATPart", "IR-O", "DS-O"),
       unknown},
      {"nothing known",
       {"Loose.1"},
       "",
       "Nothing selected is known to the PDM.\nOnly documents of the PDM are looked up.\n"},
      {"nothing selected", {}, "", "Nothing is selected."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t boxes = shown().size();
    run("Top.CATProduct", c.selected, "Mav2DisplayProperties");
    const bool asked = !c.documents.empty();
    const std::vector<companion::Request> seen = requests(2);
    EXPECT_EQ(words(seen), (std::vector<std::string>{"LockSocketServerCommand",
                                                     asked ? "DisplayPropertiesInLoaderFromCATIACommand"
                                                           : "UnlockSocketServerCommand"}));
    EXPECT_EQ(documents(), asked ? c.documents : "left from before\n");
    ASSERT_EQ(shown().size(), boxes + (c.shown.empty() ? 0 : 1));
    if (!c.shown.empty()) {
      EXPECT_EQ(shown().back(), c.shown);
    }
  }
}

// The companion reads "documents.txt" when the request comes: without the
// whole file nothing is asked, and the list that stood there stays.
TEST_F(RQ3CAACmdPDMLookupTest, ADocumentsFileThatCannotBeWrittenAsksNothing) {
  // The file is written beside its place first: a folder there stops it.
  std::filesystem::create_directories(tempFile("documents.txt.partial"));
  run("Bracket.CATPart", {}, "Mav2ImpactAnalysis");
  EXPECT_EQ(words(requests(2)),
            (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
  EXPECT_EQ(documents(), "left from before\n");
}

// With the hosted web client as the PDM client its window opens first; when
// it cannot, the item is not asked for.
TEST_F(RQ3CAACmdPDMLookupTest, WithoutTheWebClientWindowNothingIsShownInThePDMClient) {
  // The companion's answer to the next two locks names the hosted web client.
  writePreferences();
  companion().clearRules();
  companion().on("LockSocketServerCommand").times(2).file("results", ":ok\r\nQV\r\n").reply("locked");
  answerBusyAndLock();
  run("Bracket.CATPart", {}, "Mav2ShowInCorvane");
  EXPECT_EQ(words(requests(2)),
            (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
  // The other two do not need it.
  run("Bracket.CATPart", {}, "Mav2ImpactAnalysis");
  EXPECT_EQ(words(requests(2)),
            (std::vector<std::string>{"LockSocketServerCommand", "ImpactAnalysisFromCATIACommand"}));
}

}  // namespace
