// Where the journal takes no records (level "NO") the build leaves out the
// look-ups it would only repeat for their records: the model it makes, what
// it refuses and what it reports must be those of a build at level "YES".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JNLManager.h"
#include "RQ3CAAVekLinkedDocumentsWorld.h"

namespace {

// Builds each assembly twice, with the journal open at "YES" and then at "NO", and demands the
// same outcome. buildAt clears what an earlier build left, opens the journal, has the given
// function make the documents, runs the build and gathers its results into an Outcome;
// expectSameAtBothLevels compares two of these field by field. The session, the message lists and
// the managers are shared by both builds, so the clearing has to come before the documents are
// made. That is why a case is passed as a function and not as a finished model.
class RQ3CAAVekJournalLevelTest : public RQ3CAAVekLinkedDocumentsWorld {
 protected:
  // What a build of the assembly made and said.
  struct Outcome {
    long rc = 0;
    std::string description;  // the save's "desc.xml" of the model, comparable
    std::vector<std::string> refused, duplicates;
    std::vector<std::string> reports;  // the error handler's records of the build
    bool stopped = false;
  };

  // The assembly made afresh, then built with the journal open at the level.
  Outcome buildAt(const char* level,
                  const std::function<catmodel::DocumentSpec&(catmodel::SessionBuilder&)>& make) {
    // Message lists gather entries until they are read or cleaned, and the session keeps its
    // model. Without these calls the second build would start on the first one's documents and
    // report its messages as well.
    VekSession::removeInstance();
    RQ3CAAIHMMessageDialog::clean();
    RQ3CAAToolsDummyPart::kill();
    catmodel::reset();
    host();
    // The level is given when the journal is opened, so it has to be closed and opened again to
    // change it.
    JNLManager::getInstance()->close();
    JNLManager::getInstance()->open(0, level, "win_b64", "test", "V5R28SP2", false);
    saveCommand(5);
    // The flag sits in a shared manager: a first build that stopped would otherwise make the
    // second one appear stopped too.
    PROCManager::getInstance()->set_stop_process(false);
    // Taken before the documents are made, this marks where the records of this build begin.
    const std::string logBefore = systemLog();
    // Both builds use the same directory, so paths in the descriptions and reports can be compared
    // as they are.
    catmodel::SessionBuilder b(cad());
    catmodel::DocumentSpec& top = make(b);
    b.open(top).build();
    Outcome out;
    RQ3CAAVekWorkSpace* ws = buildAssembly(b, top, out.rc);
    // Read straight after the build, so that writing the description below cannot influence it.
    out.stopped = PROCManager::getInstance()->get_stop_process();
    // The description the first phase of the save writes of the model.
    PROCManager::getInstance()->setAsPhasePhase1();
    // A build without a work space leaves the description empty; the comparison then expects a
    // refused document to account for it.
    if (ws) out.description = comparable(written());
    out.refused = dynamicList(11206);
    out.duplicates = dynamicList(11205);
    const std::string log = systemLog();
    // Normally the old log is a prefix of the new one and is cut off: "a\n" before and "a\nb\n"
    // after leave "b\n". If the log no longer begins with the old text, it was started anew, and
    // all of it is searched.
    std::string added = log.size() >= logBefore.size() && log.compare(0, logBefore.size(), logBefore) == 0
                            ? log.substr(logBefore.size())
                            : log;
    // A last line without a line feed is still taken. For "x\ny" the first pass ends at 1 and the
    // next starts at 2; that one ends at the size, 3, so the following start, 4, closes the loop.
    for (size_t at = 0, end; at < added.size(); at = end + 1) {
      end = added.find('\n', at);
      if (end == std::string::npos) end = added.size();
      const std::string line = added.substr(at, end - at);
      // Only the error records are kept for the comparison, in the order in which they were
      // written.
      if (line.find(" - Error : ") != std::string::npos) out.reports.push_back(line);
    }
    return out;
  }

  void expectSameAtBothLevels(const std::function<catmodel::DocumentSpec&(catmodel::SessionBuilder&)>& make) {
    // The build at "YES" is the reference: a difference points to a look-up that level "NO" left
    // out although its result was needed.
    const Outcome yes = buildAt("YES", make);
    const Outcome no = buildAt("NO", make);
    EXPECT_EQ(no.rc, yes.rc);
    EXPECT_EQ(no.stopped, yes.stopped);
    EXPECT_EQ(no.refused, yes.refused);
    EXPECT_EQ(no.duplicates, yes.duplicates);
    EXPECT_EQ(no.reports, yes.reports);
    EXPECT_EQ(no.description, yes.description);
    // Each build's model is described, or refused.
    EXPECT_TRUE(!yes.description.empty() || !yes.refused.empty());
  }
};

}  // namespace

TEST_F(RQ3CAAVekJournalLevelTest, TheBuildMakesAndRefusesTheSameAtEveryLevel) {
  // Makes the load type entry of a side file. The cases that use it capture it by reference, which
  // holds because they run before this function returns.
  auto withLoad = [](const char* type) { return "<LoadType>\n" + std::string(type) + "\n</LoadType>\n"; };
  struct Case {
    const char* what;
    // The lambdas state their reference result explicitly; a deduced return type would give a copy
    // of the document instead of the one in the builder.
    std::function<catmodel::DocumentSpec&(catmodel::SessionBuilder&)> make;
  };
  const Case cases[] = {
      {"products in products, changed, unchanged and new",
       [](catmodel::SessionBuilder& b) -> catmodel::DocumentSpec& {
         // Bolt is placed twice, directly below Sub and in its component Frame, so one document is
         // met on two levels. Pin and Nut are marked neither changed nor unchanged and stand for
         // the new ones.
         auto& bolt = unchanged(b.part("Bolt.CATPart"));
         auto& pin = b.part("Pin.CATPart");
         auto& sub = changed(b.product("Sub.CATProduct"));
         sub.instance(bolt, "Bolt.1");
         sub.instance(pin, "Pin.1");
         sub.component("Frame", "Frame").instance(bolt, "Bolt.2");
         auto& drive = unchanged(b.product("Drive.CATProduct"));
         drive.instance(unchanged(b.part("Gear.CATPart")), "Gear.1");
         auto& top = changed(b.product("Top.CATProduct"));
         top.instance(sub, "Sub.1");
         top.instance(drive, "Drive.1");
         top.instance(unchanged(b.part("Cover.CATPart")), "Cover.1").visualisation();
         top.instance(b.part("Nut.CATPart"), "Nut.1");
         return top;
       }},
      {"a product below loaded for consultation",
       [&](catmodel::SessionBuilder& b) -> catmodel::DocumentSpec& {
         // The consulted product lies two levels below Top and has a part of its own, so the case
         // covers what hangs below it too.
         auto& inner = changed(b.product("Inner.CATProduct"), withLoad("consult"));
         inner.instance(b.part("Leaf.CATPart"), "Leaf.1");
         auto& sub = changed(b.product("Sub.CATProduct"));
         sub.instance(inner, "Inner.1");
         auto& top = changed(b.product("Top.CATProduct"));
         top.instance(sub, "Sub.1");
         return top;
       }},
      {"a product shown by a cgr of its own and a part for a life cycle",
       [&](catmodel::SessionBuilder& b) -> catmodel::DocumentSpec& {
         // The side file is written out in full here, as this document does not go through the
         // helpers that mark one changed or unchanged.
         auto& shell =
             b.cgr("Shell.cgr")
                 .sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-S\n</ItemRevUID>\n" +
                           withLoad("Cgr"));
         auto& sub = changed(b.product("Sub.CATProduct"));
         // The component has no document of its own; its default representation is what leads to
         // the cgr file.
         auto& component = sub.root().newComponent("Shell");
         component.shapeRep("Default", shell).defaultRep("Default");
         sub.instance(component, "Shell.1");
         auto& top = changed(b.product("Top.CATProduct"));
         top.instance(sub, "Sub.1");
         top.instance(changed(b.part("Bolt.CATPart"), withLoad("LFC")), "Bolt.1");
         return top;
       }},
      {"ignore nodes and secondary parts by their descriptions",
       [](catmodel::SessionBuilder& b) -> catmodel::DocumentSpec& {
         auto& sub = changed(b.product("Sub.CATProduct"));
         // An ignored node occurs both here and directly below Top, so both levels of the walk
         // meet one. Kept.1 has a description of two lines, with the identifier on the first.
         sub.instance(b.part("Insert.CATPart"), "Insert.1").description("SecondaryPart");
         sub.instance(b.part("Skipped.CATPart"), "Skipped.1").description("IgnoreNode");
         sub.instance(changed(b.part("Kept.CATPart")), "Kept.1").description("TAVO_ID_occ-7\nnotes");
         auto& top = changed(b.product("Top.CATProduct"));
         top.instance(sub, "Sub.1");
         top.instance(b.part("Spare.CATPart"), "Spare.1").description("IgnoreNode");
         return top;
       }},
      {"a part that cannot be loaded below a product",
       [](catmodel::SessionBuilder& b) -> catmodel::DocumentSpec& {
         auto& sub = changed(b.product("Sub.CATProduct"));
         sub.instance(b.part("Lost.CATPart"), "Lost.1");
         // The empty content takes the place of the part's file, which makes it fail to load.
         // Cover and Nut come after it to show how the build goes on past a lost sibling.
         b.file("Lost.CATPart", "");
         sub.instance(unchanged(b.part("Cover.CATPart")), "Cover.1").visualisation();
         sub.instance(b.part("Nut.CATPart"), "Nut.1");
         auto& top = changed(b.product("Top.CATProduct"));
         top.instance(sub, "Sub.1");
         return top;
       }},
      {"siblings placed below a product and below a component in it",
       [](catmodel::SessionBuilder& b) -> catmodel::DocumentSpec& {
         // Sub is placed twice, so its four bolts give eight occurrences, each at a place of its
         // own. Bolt.3 adds up 30, Frame's 100 and Sub.1's (1, 2, 3) to (1, 2, 133), and below
         // Sub.2 it comes to (4, 5, 136). A position mixed up between siblings would show in the
         // description.
         auto& bolt = changed(b.part("Bolt.CATPart"));
         auto& sub = changed(b.product("Sub.CATProduct"));
         sub.instance(bolt, "Bolt.1").translated(10, 0, 0);
         sub.instance(bolt, "Bolt.2").translated(0, 20, 0);
         auto& frame = sub.root().newComponent("Frame");
         sub.instance(frame, "Frame.1").translated(0, 0, 100);
         frame.instance(bolt, "Bolt.3").translated(0, 0, 30);
         frame.instance(bolt, "Bolt.4").translated(40, 0, 0);
         auto& top = changed(b.product("Top.CATProduct"));
         top.instance(sub, "Sub.1").translated(1, 2, 3);
         top.instance(sub, "Sub.2").translated(4, 5, 6);
         return top;
       }},
      {"a part met again and again, first shown in visualisation, then lost",
       [](catmodel::SessionBuilder& b) -> catmodel::DocumentSpec& {
         auto& bolt = unchanged(b.part("Bolt.CATPart"));
         auto& lost = b.part("Lost.CATPart");
         b.file("Lost.CATPart", "");
         auto& sub = changed(b.product("Sub.CATProduct"));
         sub.instance(bolt, "Bolt.3");
         sub.instance(lost, "Lost.2");
         // The order of these instances is the point of the case: Bolt comes first in
         // visualisation, then normally, then inside Sub, then in visualisation again, with Lost
         // met once before Sub and once within it.
         auto& top = changed(b.product("Top.CATProduct"));
         top.instance(bolt, "Bolt.1").visualisation();
         top.instance(lost, "Lost.1");
         top.instance(bolt, "Bolt.2");
         top.instance(sub, "Sub.1");
         top.instance(bolt, "Bolt.4").visualisation();
         return top;
       }},
      {"a part driven by a design table, whose document has no identity",
       [](catmodel::SessionBuilder& b) -> catmodel::DocumentSpec& {
         auto& bracket = changed(b.part("Bracket.CATPart")).withoutDescriptor();
         // The parameter is published before the table is made, as the table's column A drives it
         // by name. The first row of the table file holds the column name, which leaves two
         // configurations, 1 and 2.
         bracket.partFeature().publish("A", "Integer", "0");
         bracket.table("Sizes", b.tableFile("sizes.txt", {{"A"}, {"1"}, {"2"}})).drives("A", "A");
         auto& top = changed(b.product("Top.CATProduct"));
         top.instance(bracket, "Bracket.1");
         return top;
       }},
  };
  // Every case runs both builds, and the trace names the case when one of the shared comparisons
  // fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectSameAtBothLevels(c.make);
  }
}
