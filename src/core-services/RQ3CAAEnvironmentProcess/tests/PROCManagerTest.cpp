/*
 * Exercises the single PROCManager instance, which holds a command number, a process kind, a
 * phase, a lock identifier and two flags, against tables of expected results. Setters are run on a
 * prepared state and then checked through the getters, the system log and the XML journal; yes/no
 * rules are checked after a test peer has written the command and kind directly. Most rule tables
 * list just the numbers that give true, and the loops walk a whole range, so an unlisted number
 * must give false. Log and journal text accumulates within a test, so counts cover all calls made
 * so far in it. Rules that depend on a configuration option also need the ENVManager instance
 * rebuilt before the option is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PROCManager.h"
#include "PROCTestWorld.h"

namespace {

// Upper end, inclusive, of the command numbers walked by the loops. A table entry above it would
// never be tried, so raise it together with any new higher command; the allBut tables grow with
// it.
const int kLastCommand = 121;
// Upper end, inclusive, of the kinds walked by the kind rules. It lies above the highest kind the
// tables here expect, 84, so the numbers past that are checked as well.
const int kLastKind = 90;
// Any non-zero value serves here, since a new state holds 0 and a lost lock identifier must show
// up as a difference.
const long kLock = 1700000000;

// Adds nothing to the base fixture; it gives the tests their suite name, while state(), fresh(),
// count() and the two log readers are inherited.
class PROCManagerTest : public PROCTestWorld {};

// Builds the complement of a set within 0 to last, both ends included, for rules that are true
// nearly everywhere. For example allBut({4}, 90) yields 90 numbers: the 91 from 0 to 90 without 4.
// A number added to the range later counts as true unless it is excluded.
std::set<int> allBut(std::set<int> excluded, int last) {
  std::set<int> out;
  for (int i = 0; i <= last; ++i)
    if (!excluded.count(i)) out.insert(i);
  return out;
}

// ---------------------------------------------------------------- life cycle

TEST_F(PROCManagerTest, ANewStateHoldsNothing) {
  // The fixture must hand out the registered instance itself, otherwise the setters called through
  // state() and the code that uses getInstance() would work on different objects.
  PROCManager* s = state();
  EXPECT_EQ(s, PROCManager::getInstance());
  EXPECT_EQ(0, s->get_command());
  EXPECT_EQ(0, s->get_process());
  EXPECT_EQ(0, s->get_phase());
  EXPECT_EQ(0, s->getLockIdentifier());
  EXPECT_FALSE(s->get_stop_process());
  EXPECT_FALSE(s->getToSaveAllDrawingsInSession());
  // Unknown is the number 0 for command, kind and phase alike, so these three agree with the zeros
  // read above.
  EXPECT_TRUE(s->isCommandUnknown());
  EXPECT_TRUE(s->isProcessUnknown());
  EXPECT_TRUE(s->isPhaseUnknown());
}

// Covers the fallback of getInstance(): with no instance present it reports error 6003, creates
// one and returns it, rather than returning null.
TEST_F(PROCManagerTest, GetInstanceWithoutStateReportsAndCreatesOne) {
  PROCManager::destroyInstance();
  // The environment is removed too, so that the later check proves getInstance() leads to an
  // initialised environment and does not merely find the one already there.
  ENVManager::destroyInstance();
  PROCManager* s = PROCManager::getInstance();
  ASSERT_NE(nullptr, s);
  // createInstance() on an existing instance returns that same instance, so calling it twice does
  // not discard the state.
  EXPECT_EQ(s, PROCManager::createInstance());
  EXPECT_EQ(0, s->get_command());
  EXPECT_TRUE(ENVManager::getInstance()->isEnvInitilized());
  // Exactly one report is expected: the first getInstance() finds nothing, while the later
  // createInstance() call must not add another.
  EXPECT_EQ(1, count(systemLog(), "PROCManager::getInstance: 6003 - Error : Instance created : PROCManager"));
}

// Fills the state, destroys it and reads a new one. The values are compared rather than the two
// pointers, because the allocator may place the new object at the old address.
TEST_F(PROCManagerTest, DestroyedStateKeepsNothingForTheNextCommand) {
  state()->setCommand(5);
  state()->setLockIdentifier(kLock);
  state()->set_stop_process(true);
  state()->setProcessSaveFactory(false, 1);
  PROCManager::destroyInstance();
  PROCManager* next = PROCManager::createInstance();
  EXPECT_EQ(0, next->get_command());
  EXPECT_EQ(0, next->get_process());
  EXPECT_EQ(0, next->getLockIdentifier());
  EXPECT_FALSE(next->get_stop_process());
}

TEST_F(PROCManagerTest, AccessorsAndJournalOfTheCommand) {
  PROCManager* s = state();
  EXPECT_EQ(0, s->setCommand(87));
  EXPECT_EQ(87, s->get_command());
  EXPECT_NE(std::string::npos, xmlJournal().find("<msg> Set command as 87 </msg>"));

  // A negative identifier is stored as given; the setter neither rejects it nor turns it into 0.
  EXPECT_EQ(0, s->setLockIdentifier(-2));
  EXPECT_EQ(-2, s->getLockIdentifier());
  EXPECT_EQ(0, s->set_stop_process(true));
  EXPECT_TRUE(s->get_stop_process());
  s->setToSaveAllDrawingsInSession(true);
  EXPECT_TRUE(s->getToSaveAllDrawingsInSession());

  // Pairs each phase setter with the query that must answer true after it. The lambdas capture s
  // by reference, which is fine because they do not outlive the test. Phase 0 has no named setter
  // here, so it goes through set_phase(0).
  const std::vector<std::pair<std::function<int()>, std::function<bool()>>> phases = {
      {[&] { return s->setAsPhasePhase1(); }, [&] { return s->isPhasePhase1(); }},
      {[&] { return s->setAsPhasePhase2(); }, [&] { return s->isPhasePhase2(); }},
      {[&] { return s->setAsPhasePhase3(); }, [&] { return s->isPhasePhase3(); }},
      {[&] { return s->set_phase(0); }, [&] { return s->isPhaseUnknown(); }},
  };
  // The phases are set one after another on the same state, and after each one all four queries
  // are asked. This proves that a setter replaces the previous phase: after phase 2, just the
  // query at index 1 may be true.
  for (size_t i = 0; i < phases.size(); ++i) {
    EXPECT_EQ(0, phases[i].first());
    for (size_t j = 0; j < phases.size(); ++j) EXPECT_EQ(i == j, phases[j].second()) << i << " " << j;
  }
}

// Releasing ends the process but not the command: kind, phase and the stop flag return to their
// initial values, while command, lock identifier and the drawings flag survive.
TEST_F(PROCManagerTest, ReleaseProcessKeepsCommandLockAndFlags) {
  PROCManager* s = state();
  s->setCommand(5);
  s->setLockIdentifier(kLock);
  // With command 5 this gives kind 1, so the zero read after the release is a real change and not
  // the initial value.
  s->setProcessSaveFactory(false, 1);
  s->setAsPhasePhase2();
  s->set_stop_process(true);
  s->setToSaveAllDrawingsInSession(true);
  EXPECT_EQ(0, s->releaseProcess());
  EXPECT_EQ(0, s->get_process());
  EXPECT_EQ(0, s->get_phase());
  // The stop flag belongs to the process being released, unlike the drawings flag checked below,
  // which stays true.
  EXPECT_FALSE(s->get_stop_process());
  EXPECT_TRUE(s->isCommandSave());
  EXPECT_EQ(kLock, s->getLockIdentifier());
  EXPECT_TRUE(s->getToSaveAllDrawingsInSession());
  std::string xml = xmlJournal();
  // Both the entry and the exit mark are looked for, so an early return that skips the closing
  // mark would be noticed.
  EXPECT_NE(std::string::npos, xml.find("<function id=\"PROCManager::releaseProcess\">"));
  EXPECT_NE(std::string::npos, xml.find("exit function id=\"PROCManager::releaseProcess\""));
}

// ---------------------------------------------------------------- setProcessFromCommand

struct FromCommandRow {
  int command;  // -1: the command set before stays
  // The value get_process() must return afterwards; it is numbered independently of the command,
  // for example command 12 gives kind 6.
  int kind;
  // Text of the journal message. When null, the test makes no claim about a message for that
  // identifier.
  const char* journal;
};

// Expected effect of setProcessFromCommand(), keyed by the identifier passed in. The row's command
// is what the state must hold afterwards, so identifier 12 leaves command 12 and kind 6, whereas
// identifier 83 leaves the earlier command in place and sets kind 50. An identifier without a row
// is expected to be reported as unknown. The table is static, so the returned reference stays
// valid between calls.
const std::map<int, FromCommandRow>& fromCommandTable() {
  static const std::map<int, FromCommandRow> table = {
      {12, {12, 6, "Set processus as CreateSpreadsheet"}},
      {32, {32, 16, "Set processus as Add CATShape"}},
      {33, {33, 15, "Set processus as Synchronize Active Shapes"}},
      {34, {34, 17, "Set processus as Update Status"}},
      {36, {36, 12, "Set processus as State Details"}},
      {37, {37, 13, "Set processus as State Details Update"}},
      {38, {38, 14, "Set processus as BMML"}},
      {60, {60, 31, "Set processus as Documentation"}},
      {63, {63, 10, "Set processus as Checkin"}},
      {64, {64, 11, "Set processus as Checkout"}},
      {74, {74, 43, nullptr}},
      {100, {100, 70, "Set processus as LoadAllDocumentsInCatalog"}},
      {101, {101, 71, "Set processus as RefreshDocumentInCatalog"}},
      {83, {-1, 50, nullptr}},
      {88, {-1, 62, nullptr}},
      {89, {-1, 61, nullptr}},
      {91, {-1, 64, nullptr}},
      {92, {-1, 65, nullptr}},
      {93, {-1, 66, nullptr}},
      {94, {-1, 67, nullptr}},
      {98, {-1, 68, nullptr}},
      {99, {-1, 69, nullptr}},
      {107, {-1, 76, nullptr}},
      {109, {-1, 78, nullptr}},
      {110, {-1, 79, nullptr}},
      {112, {-1, 81, nullptr}},
      {115, {-1, 83, nullptr}},
  };
  return table;
}

// Runs each identifier on a fresh state whose fields are all filled beforehand, so that what is
// kept, cleared or replaced can be told apart. Known identifiers keep phase and drawings flag;
// unknown ones clear them together with command and kind. Both clear the stop flag and keep the
// lock.
TEST_F(PROCManagerTest, ProcessFromCommandFollowsTheCommandTable) {
  // Using 5 separates the three possible outcomes: a row with its own command replaces it, a row
  // with -1 leaves 5, and an unknown identifier resets it to 0. That includes identifier 5 itself,
  // which has no row and so ends at 0.
  const int before = 5;  // a command the table does not know
  int unknown = 0;
  // Starts one below and ends one above the command range, so both out-of-range sides go through
  // the unknown branch. That makes 124 calls, from -1 to 122.
  for (int id = -1; id <= kLastCommand + 1; ++id) {
    PROCManager* s = fresh();
    s->setCommand(before);
    s->setLockIdentifier(kLock);
    s->setAsPhasePhase2();
    s->set_stop_process(true);
    s->setToSaveAllDrawingsInSession(true);
    EXPECT_EQ(0, s->setProcessFromCommand(id));
    EXPECT_FALSE(s->get_stop_process()) << id;
    // The lock stays whatever the identifier: the command's end unlocks with it.
    EXPECT_EQ(kLock, s->getLockIdentifier()) << id;

    auto row = fromCommandTable().find(id);
    if (row == fromCommandTable().end()) {
      // Counted here so the total of reports can be compared after the loop. With 27 rows in the
      // table and 124 identifiers, it ends at 97.
      ++unknown;
      EXPECT_EQ(0, s->get_command()) << id;
      EXPECT_EQ(0, s->get_process()) << id;
      EXPECT_EQ(0, s->get_phase()) << id;
      EXPECT_FALSE(s->getToSaveAllDrawingsInSession()) << id;
      // The trailing line end is part of the searched text, otherwise the report for 1 would also
      // be found inside those for 10 or 118.
      EXPECT_EQ(1, count(systemLog(),
                         "PROCManager::setProcessFromCommand: 6106 - Error : Unknown command identifier : " +
                             std::to_string(id) + "\r\n"))
          << id;
    } else {
      EXPECT_EQ(row->second.command < 0 ? before : row->second.command, s->get_command()) << id;
      EXPECT_EQ(row->second.kind, s->get_process()) << id;
      EXPECT_EQ(2, s->get_phase()) << id;
      EXPECT_TRUE(s->getToSaveAllDrawingsInSession()) << id;
    }
  }
  // The per-identifier checks look only at unknown numbers; this total also proves that no known
  // identifier was reported.
  EXPECT_EQ(unknown, count(systemLog(), ": 6106 - "));

  // Read once after the loop, because the journal still holds the entries of all the states used
  // in it.
  const std::string xml = xmlJournal();
  for (const auto& [id, row] : fromCommandTable()) {
    if (row.journal) {
      // One occurrence is right since each identifier was passed once; a second one would mean
      // that another identifier wrote the same message.
      EXPECT_EQ(1, count(xml, std::string("<msg> ") + row.journal + " </msg>")) << id;
    }
  }
  // kLastCommand + 3 is the number of loop passes: 0 to 121 makes 122, plus -1 and 122 gives 124.
  EXPECT_EQ(kLastCommand + 3, count(xml, "<function id=\"PROCManager::setProcessFromCommand\">"));
  // The same number of zero returns over the whole journal means that unknown identifiers return 0
  // as well, and that the preparing setters write no such line.
  EXPECT_EQ(kLastCommand + 3, count(xml, "<return> 0 </return>"));
}

// Identifier 83 sets the kind but not the command, so a caller has to call setCommand(83) first;
// the command read here comes from that call.
TEST_F(PROCManagerTest, WebClientCommandKeepsTheCommandItWasSetWith) {
  state()->setCommand(83);
  state()->setProcessFromCommand(83);
  EXPECT_EQ(83, state()->get_command());
  EXPECT_EQ(50, state()->get_process());
}

// This setter needs no earlier setCommand(), as it writes both numbers itself. Identifier 41 has
// no row in the table above, so setProcessFromCommand(41) would not lead to this state.
TEST_F(PROCManagerTest, SpreadsheetEditorSetsCommandAndKind) {
  EXPECT_EQ(0, state()->setAsProcessSpreadsheetEditor());
  EXPECT_EQ(41, state()->get_command());
  EXPECT_EQ(19, state()->get_process());
  EXPECT_TRUE(state()->isCommandSpreadsheetEditor());
  EXPECT_TRUE(state()->isProcessSpreadsheetEditor());
  EXPECT_NE(std::string::npos, xmlJournal().find("<msg> Set processus as SpreadsheetEditor </msg>"));
}

// ---------------------------------------------------------------- family setters

struct FamilyRow {
  // Method name as it appears in the log, used both to find its reports and to label failures.
  const char* operation;
  // Pointer to member, so that one loop can call each setter on whatever state is current.
  int (PROCManager::*setter)();
  std::map<int, int> kinds;  // command -> kind
  const char* label;         // null: reports nothing
  // Tells what happens for a command outside the table: true means the earlier kind stays, false
  // means it falls back to 0.
  bool keepsKindOutside;
};

// A family setter reads the current command and derives the kind from it. The same command may
// give different kinds in different families: 51 gives 35 for highlighting, 11 for the life cycle
// and 13 for state details, so the caller's choice of setter matters as much as the command.
TEST_F(PROCManagerTest, FamilySettersFollowTheirTables) {
  std::map<int, int> catiaOptions;
  // Starts at 1 because this family accepts every command in the range except 0, which therefore
  // causes its single report.
  for (int id = 1; id <= kLastCommand; ++id) catiaOptions[id] = 73;
  const std::vector<FamilyRow> families = {
      {"setProcessHighlightFactory",
       &PROCManager::setProcessHighlightFactory,
       {{51, 35}, {52, 35}, {54, 35}, {55, 35}, {53, 36}, {59, 36}, {90, 77}, {108, 77}},
       "Highlight",
       false},
      {"setProcessLifeCycleFactory",
       &PROCManager::setProcessLifeCycleFactory,
       {{51, 11}, {64, 11}, {63, 10}},
       "Life Cycle",
       false},
      {"setProcessStateDetailsFactory",
       &PROCManager::setProcessStateDetailsFactory,
       {{36, 12}, {53, 12}, {37, 13}, {51, 13}, {54, 13}, {55, 13}},
       "State Details",
       false},
      {"setProcessLoadFactory", &PROCManager::setProcessLoadFactory, {{1, 18}}, "Load", false},
      {"setProcessLoadOptions", &PROCManager::setProcessLoadOptions, {{84, 53}}, "LoadOptions", false},
      {"setProcessFinalLoadFactory",
       &PROCManager::setProcessFinalLoadFactory,
       {{79, 46}},
       "Final Load",
       false},
      {"setProcessPurgeFactory", &PROCManager::setProcessPurgeFactory, {{56, 74}}, "Purge", false},
      {"setProcessCatiaOptionsFactory", &PROCManager::setProcessCatiaOptionsFactory, catiaOptions,
       "Catia Options", false},
      {"setProcessAboutIntegration",
       &PROCManager::setProcessAboutIntegration,
       {{39, 42}},
       "AboutIntegration",
       false},
      {"setProcessCatalogBrowser",
       &PROCManager::setProcessCatalogBrowser,
       {{106, 75}},
       "Catalog Browser",
       false},
      {"setProcessCheckInQV", &PROCManager::setProcessCheckInQV, {{47, 58}}, "CheckInQV", false},
      {"setProcessCheckOutQV", &PROCManager::setProcessCheckOutQV, {{47, 57}}, "CheckOutQV", false},
      {"setProcessCopyInQVHosted",
       &PROCManager::setProcessCopyInQVHosted,
       {{85, 54}},
       "CopyInQVHosted",
       false},
      {"setProcessCreateCATPartDataset",
       &PROCManager::setProcessCreateCATPartDataset,
       {{42, 59}},
       "CreateCATPartDataset",
       false},
      {"setProcessCreateCATProductDataset",
       &PROCManager::setProcessCreateCATProductDataset,
       {{43, 60}},
       "CreateCATProductDataset",
       false},
      {"setProcessUserSettings", &PROCManager::setProcessUserSettings, {{67, 41}}, "UserSettings", false},
      {"setProcessStartCorvane", &PROCManager::setProcessStartCorvane, {{8, 63}}, nullptr, false},
      {"setReloadCatalogBrowserProcess",
       &PROCManager::setReloadCatalogBrowserProcess,
       {{116, 84}},
       nullptr,
       true},
  };
  // The kind that identifier 88 produces. No family in the table yields 62, so a setter that
  // leaves the kind alone cannot be mistaken for one that sets it.
  const int kindBefore = 62;
  for (const FamilyRow& family : families) {
    // Earlier families have already written 6105 reports to the same log, so only the increase
    // from here on belongs to this family.
    const int reportsBefore = count(systemLog(), ": 6105 - ");
    int outside = 0;
    for (int id = 0; id <= kLastCommand; ++id) {
      PROCManager* s = fresh();
      s->setCommand(88);
      // Identifier 88 sets only the kind, which is then still in place after the setCommand(id)
      // below; this gives each pass a known earlier kind.
      s->setProcessFromCommand(88);  // some earlier kind
      // Stops the test at once if the preparation failed, since the later checks on a kept or
      // dropped kind would mean nothing.
      ASSERT_EQ(kindBefore, s->get_process());
      s->setCommand(id);
      EXPECT_EQ(0, (s->*family.setter)()) << family.operation << " " << id;
      auto kind = family.kinds.find(id);
      if (kind != family.kinds.end()) {
        EXPECT_EQ(kind->second, s->get_process()) << family.operation << " " << id;
      } else {
        ++outside;
        // Dropping to 0 prevents a stale kind from an earlier command being taken for the new one.
        // Just the reload setter keeps 62 here.
        EXPECT_EQ(family.keepsKindOutside ? kindBefore : 0, s->get_process())
            << family.operation << " " << id;
      }
      // The setter may change the kind but must leave the command alone, even when it refuses it.
      EXPECT_EQ(id, s->get_command()) << family.operation;
    }
    const std::string log = systemLog();
    // Families without a label refuse silently, so there is no text to search for; the total
    // further down covers them.
    if (family.label) {
      EXPECT_EQ(outside,
                count(log, std::string("PROCManager::") + family.operation +
                               ": 6105 - Error : Process not managed by the family " + family.label + "\r\n"))
          << family.operation;
    }
    // Compares the increase in all 6105 reports, so a report under a wrong name is caught too. For
    // the highlight family, 8 of the 122 commands are in the table and 114 reports are expected; a
    // family without a label must add none.
    EXPECT_EQ(family.label ? outside : 0, count(log, ": 6105 - ") - reportsBefore) << family.operation;
  }
}

// The save family also looks at its arguments, but only for some commands. Command 6 is split by
// the selection flag into kinds 2 and 3, command 7 by the level into 4 for level 1 and 5 for
// levels 0 and 2, and commands 5, 9 and 13 give the same kind for the arguments tried. Other
// commands are refused with kind 0.
TEST_F(PROCManagerTest, SaveFactoryByCommandSelectionAndLevel) {
  struct Case {
    int command;
    bool selection;
    EnumAnalysisLevel level;
    int kind;
  };
  // Each row reads command, selection, level, expected kind. The rows {7, false, 1, 4} and {7,
  // true, 1, 4} differ only in the selection and show that it has no effect for command 7.
  const Case cases[] = {
      {5, false, 1, 1},  {5, true, 2, 1},  {6, false, 1, 2}, {6, true, 1, 3},  {7, false, 1, 4},
      {7, false, 2, 5},  {7, true, 0, 5},  {7, true, 1, 4},  {9, false, 1, 7}, {9, true, 2, 7},
      {13, false, 1, 9}, {1, false, 1, 0}, {12, true, 1, 0}, {0, false, 1, 0},
  };
  int refused = 0;
  for (const Case& c : cases) {
    PROCManager* s = fresh();
    s->setCommand(c.command);
    EXPECT_EQ(0, s->setProcessSaveFactory(c.selection, c.level));
    EXPECT_EQ(c.kind, s->get_process()) << c.command << " " << c.selection << " " << c.level;
    // Kind 0 stands for a refusal, so this counts the reports expected in the log: three, for
    // commands 1, 12 and 0.
    if (c.kind == 0) ++refused;
  }
  EXPECT_EQ(
      refused,
      count(systemLog(),
            "PROCManager::setProcessSaveFactory: 6105 - Error : Process not managed by the family Save"));
}

// ---------------------------------------------------------------- rules over the command

struct CommandRule {
  const char* name;
  bool (PROCManager::*rule)();
  // Complete list of numbers for which the rule holds; leaving one out states that the rule is
  // false for it. The kind tests reuse this struct with kinds in place of commands.
  std::set<int> trueFor;
};

// Asks each rule about every command from 0 to 121 with the kind held at 0. For command 7,
// manageDesignTableMAJAsNew must be true while isCommandToSaveAllDrawingsInSession must be false,
// although both hold for command 6. Rules with equal sets still have their own rows, so changing
// one does not silently move the other.
TEST_F(PROCManagerTest, CommandRulesFollowTheirTables) {
  const std::vector<CommandRule> rules = {
      {"isCommandUnknown", &PROCManager::isCommandUnknown, {0}},
      {"isCommandSave", &PROCManager::isCommandSave, {5}},
      {"isCommandSaveAs", &PROCManager::isCommandSaveAs, {6}},
      {"isCommandSaveSelected", &PROCManager::isCommandSaveSelected, {7}},
      {"isCommandImport", &PROCManager::isCommandImport, {9}},
      {"manageGeometryStatusOnImport", &PROCManager::manageGeometryStatusOnImport, {9}},
      {"isCommandCreateSpreadsheet", &PROCManager::isCommandCreateSpreadsheet, {12}},
      {"isCommandBRR", &PROCManager::isCommandBRR, {13}},
      {"manageGeometryStatusOnBRR", &PROCManager::manageGeometryStatusOnBRR, {13}},
      {"isCommandRefresh", &PROCManager::isCommandRefresh, {19}},
      {"isCommandAddCATShape", &PROCManager::isCommandAddCATShape, {32}},
      {"isCommandSynchronizeActiveShapes", &PROCManager::isCommandSynchronizeActiveShapes, {33}},
      {"isCommandUpdateStatus", &PROCManager::isCommandUpdateStatus, {34}},
      {"isCommandStateDetails", &PROCManager::isCommandStateDetails, {36}},
      {"isCommandStateDetailsUpdate", &PROCManager::isCommandStateDetailsUpdate, {37}},
      {"isCommandBrowserMML", &PROCManager::isCommandBrowserMML, {38}},
      {"isCommandSpreadsheetEditor", &PROCManager::isCommandSpreadsheetEditor, {41}},
      {"isCommandReplaceByRevision", &PROCManager::isCommandReplaceByRevision, {44}},
      {"isCommandMultiProcCheckOutSD", &PROCManager::isCommandMultiProcCheckOutSD, {51}},
      {"isCommandHighlightSelected", &PROCManager::isCommandHighlightSelected, {52}},
      {"isCommandMultiProcHighlightParentSD", &PROCManager::isCommandMultiProcHighlightParentSD, {53}},
      {"isCommandMultiProcRefreshSD", &PROCManager::isCommandMultiProcRefreshSD, {54}},
      {"isCommandMultiProcReplaceByRevisionSD", &PROCManager::isCommandMultiProcReplaceByRevisionSD, {55}},
      {"isCommandPurge", &PROCManager::isCommandPurge, {56}},
      {"isCommandHighlightParent", &PROCManager::isCommandHighlightParent, {59}},
      {"isCommandDocumentation", &PROCManager::isCommandDocumentation, {60}},
      {"isCommandCheckin", &PROCManager::isCommandCheckin, {63}},
      {"isCommandCheckout", &PROCManager::isCommandCheckout, {64}},
      {"isCommandDisconnectGateway", &PROCManager::isCommandDisconnectGateway, {66}},
      {"isCommandShowInCorvane", &PROCManager::isCommandShowInCorvane, {74}},
      {"isCommandFinalLoad", &PROCManager::isCommandFinalLoad, {79}},
      {"manageDescForEmptyVek", &PROCManager::manageDescForEmptyVek, {79}},
      {"isCommandCopyInQVHosted", &PROCManager::isCommandCopyInQVHosted, {85}},
      {"isCommandCatiaOptions", &PROCManager::isCommandCatiaOptions, {87}},
      {"isCommandHighlightInCATIAQV", &PROCManager::isCommandHighlightInCATIAQV, {90}},
      {"isCommandLoadAllDocumentsInCatalog", &PROCManager::isCommandLoadAllDocumentsInCatalog, {100}},
      {"isCommandRefreshDocumentInCatalog", &PROCManager::isCommandRefreshDocumentInCatalog, {101}},
      {"isCommandHighlightItemRevision", &PROCManager::isCommandHighlightItemRevision, {108}},
      {"isCommandLoad", &PROCManager::isCommandLoad, {1, 28, 68, 69, 75, 76}},
      {"isCommandToSaveAllDrawingsInSession", &PROCManager::isCommandToSaveAllDrawingsInSession, {5, 6}},
      {"manageAnalysisLinkedDoc", &PROCManager::manageAnalysisLinkedDoc, {5, 6, 7}},
      {"manageDWGLinkedDoc", &PROCManager::manageDWGLinkedDoc, {5, 6, 7}},
      {"manageMFGLinkedDoc", &PROCManager::manageMFGLinkedDoc, {5, 6, 7}},
      {"manageDescPhase1Serialization", &PROCManager::manageDescPhase1Serialization, {5, 6, 7}},
      {"manageDescPhase2Deserialization", &PROCManager::manageDescPhase2Deserialization, {5, 6, 7}},
      {"manageGeometryStatusOnSave", &PROCManager::manageGeometryStatusOnSave, {5, 6, 7}},
      {"manageDesignTableMAJAsNew", &PROCManager::manageDesignTableMAJAsNew, {6, 7}},
      {"manageDocumentSave", &PROCManager::manageDocumentSave, {5, 6, 7, 13}},
      {"manageExternalFiles", &PROCManager::manageExternalFiles, {5, 6, 7, 9}},
      {"manageFlatteningLinks", &PROCManager::manageFlatteningLinks, {5, 6, 9, 12}},
      {"manageDWGLinks", &PROCManager::manageDWGLinks, {9, 12}},
      {"manageOEMProperties", &PROCManager::manageOEMProperties, {9, 12}},
      {"manageCatalogLinkedDoc", &PROCManager::manageCatalogLinkedDoc, {6, 9, 12, 13, 36, 37}},
      {"manageLinkedDocumentQuestionAsYes", &PROCManager::manageLinkedDocumentQuestionAsYes, {7, 9, 12}},
      {"manageLinksAsNotToDelete", &PROCManager::manageLinksAsNotToDelete, {7, 13}},
      {"manageRunFromCatia", &PROCManager::manageRunFromCatia, {79, 83, 88, 89}},
      {"manageRunFromCor", &PROCManager::manageRunFromCor, {37, 79, 83, 87, 88, 89, 116}},
      {"canExecuteWithoutCor", &PROCManager::canExecuteWithoutCor, {56, 83, 88, 89}},
      {"ignoreOEMProperties",
       &PROCManager::ignoreOEMProperties,
       {1, 2, 3, 4, 28, 40, 44, 46, 57, 58, 68, 69, 75, 77, 79, 80, 81, 82}},
      {"isCatalogStagingManaged", &PROCManager::isCatalogStagingManaged, allBut({10, 13}, kLastCommand)},
      {"isBackupListFileManaged", &PROCManager::isBackupListFileManaged,
       allBut({79, 80, 81, 82}, kLastCommand)},
      {"manageCatalog", &PROCManager::manageCatalog, allBut({5, 7}, kLastCommand)},
      {"manageDeleteEnv", &PROCManager::manageDeleteEnv, allBut({9, 13}, kLastCommand)},
      {"isNeedKlixPreferences", &PROCManager::isNeedKlixPreferences,
       allBut({8, 56, 66, 83, 87, 88, 89, 107}, kLastCommand)},
      {"needCorOrLockToBeExecuted", &PROCManager::needCorOrLockToBeExecuted,
       allBut({37, 101, 107, 112, 113, 118}, kLastCommand)},
      {"manageUpdateLoadOptionFied", &PROCManager::manageUpdateLoadOptionFied,
       allBut({0, 8, 66, 83, 84, 87, 88, 89}, kLastCommand)},
  };
  for (const CommandRule& r : rules)
    for (int id = 0; id <= kLastCommand; ++id) {
      // Writing the numbers through the peer avoids the setters, so a failure here points to the
      // rule and not to the way the state was reached.
      PROCManagerTestPeer::set(state(), id, 0);
      EXPECT_EQ(r.trueFor.count(id) == 1, (state()->*r.rule)()) << r.name << " for command " << id;
    }
}

// These two rules take the identifier as an argument. The state holds 90, which is itself a
// highlight command, so a rule that read the state instead would answer true for all identifiers
// and fail at 0.
TEST_F(PROCManagerTest, RulesOnAPassedIdentifier) {
  const std::set<int> highlight = {49, 90};
  // Commands that are not journalled; the rule is negative, so the comparison below expects true
  // for identifiers missing from this set.
  const std::set<int> noJournal = {60, 83, 87, 88, 89, 91, 93, 106, 107, 109, 110, 112, 113, 116, 118};
  PROCManagerTestPeer::set(state(), 90, 0);  // the state plays no part
  for (int id = 0; id <= kLastCommand; ++id) {
    EXPECT_EQ(highlight.count(id) == 1, state()->isHighlightInCatiaCommand(id)) << id;
    EXPECT_EQ(noJournal.count(id) == 0, state()->isJournalingManaged(id)) << id;
  }
}

// ---------------------------------------------------------------- rules over the kind

TEST_F(PROCManagerTest, KindRulesFollowTheirTables) {
  // Same scheme as for the commands, with the set holding kinds. For kind 12, both
  // isProcessStateDetails and the wider isProcessStateDetailsFactory hold, while manageMML, listed
  // by its exclusions, must be false.
  const std::vector<CommandRule> rules = {
      {"isProcessUnknown", &PROCManager::isProcessUnknown, {0}},
      {"isProcessSave", &PROCManager::isProcessSave, {1}},
      {"isProcessSaveAs", &PROCManager::isProcessSaveAs, {2}},
      {"isProcessSaveAsSelected", &PROCManager::isProcessSaveAsSelected, {3}},
      {"isProcessSaveSelectedFirstLevel", &PROCManager::isProcessSaveSelectedFirstLevel, {4}},
      {"isProcessSaveSelectedAllLevel", &PROCManager::isProcessSaveSelectedAllLevel, {5}},
      {"isProcessCreateSpreadsheet", &PROCManager::isProcessCreateSpreadsheet, {6}},
      {"isProcessImport", &PROCManager::isProcessImport, {7}},
      {"isProcessBRRLoad", &PROCManager::isProcessBRRLoad, {8}},
      {"isProcessBRRSave", &PROCManager::isProcessBRRSave, {9}},
      {"isProcessCheckin", &PROCManager::isProcessCheckin, {10}},
      {"isProcessCheckout", &PROCManager::isProcessCheckout, {11}},
      {"isProcessLifeCycleFactory", &PROCManager::isProcessLifeCycleFactory, {10, 11}},
      {"manageLinksForLifeCycle", &PROCManager::manageLinksForLifeCycle, {10, 11}},
      {"isProcessStateDetails", &PROCManager::isProcessStateDetails, {12}},
      {"manageInvisibleBrokenIcon", &PROCManager::manageInvisibleBrokenIcon, {12}},
      {"manageResultFileDeletion", &PROCManager::manageResultFileDeletion, {12}},
      {"isProcessStateDetailsUpdate", &PROCManager::isProcessStateDetailsUpdate, {13}},
      {"isProcessStateDetailsFactory", &PROCManager::isProcessStateDetailsFactory, {12, 13}},
      {"manageLinksForStateDetails", &PROCManager::manageLinksForStateDetails, {12, 13}},
      {"isProcessBrowserMML", &PROCManager::isProcessBrowserMML, {14}},
      {"isProcessSynchronizeActiveShapes", &PROCManager::isProcessSynchronizeActiveShapes, {15}},
      {"isProcessAddCATShape", &PROCManager::isProcessAddCATShape, {16}},
      {"isProcessUpdateStatus", &PROCManager::isProcessUpdateStatus, {17}},
      {"isProcessSpreadsheetEditor", &PROCManager::isProcessSpreadsheetEditor, {19}},
      {"isProcessDocumentation", &PROCManager::isProcessDocumentation, {31}},
      {"isProcessHighlightSelected", &PROCManager::isProcessHighlightSelected, {35}},
      {"isProcessHighlightParent", &PROCManager::isProcessHighlightParent, {36}},
      {"isProcessShowInCorvane", &PROCManager::isProcessShowInCorvane, {43}},
      {"isProcessCatiaOptions", &PROCManager::isProcessCatiaOptions, {73}},
      {"isProcessHighlightItemRevision", &PROCManager::isProcessHighlightItemRevision, {77}},
      {"manageElectricalParameters", &PROCManager::manageElectricalParameters, {1, 2, 3, 4, 5, 7, 9}},
      {"manageScenes", &PROCManager::manageScenes, {1, 2, 7}},
      {"manageSPAnalysisFirstLevel", &PROCManager::manageSPAnalysisFirstLevel, {10, 11, 12, 13}},
      {"manageSaveDocLocaly", &PROCManager::manageSaveDocLocaly, allBut({10, 11, 12, 13}, kLastKind)},
      {"manageMML", &PROCManager::manageMML, allBut({10, 11, 12, 13, 15, 17}, kLastKind)},
      {"manageHideShow", &PROCManager::manageHideShow, allBut({1, 4}, kLastKind)},
      {"manageFlexibility", &PROCManager::manageFlexibility, allBut({4}, kLastKind)},
  };
  for (const CommandRule& r : rules)
    for (int kind = 0; kind <= kLastKind; ++kind) {
      // The command stays at 0 throughout, so these tables describe the answer for an unknown
      // command only.
      PROCManagerTestPeer::set(state(), 0, kind);
      EXPECT_EQ(r.trueFor.count(kind) == 1, (state()->*r.rule)()) << r.name << " for kind " << kind;
    }
}

// ---------------------------------------------------------------- rules over both

struct BothRule {
  const char* name;
  bool (PROCManager::*rule)();
  // Computes the expected answer from a command and a kind, since a plain set of numbers cannot
  // express conditions that combine the two.
  std::function<bool(int command, int kind)> expected;
};

// Membership test that lets the expectations below be written as lists; the set is built anew on
// each call, which is acceptable at the number of pairs tried here.
bool oneOf(int v, std::set<int> values) { return values.count(v) == 1; }

TEST_F(PROCManagerTest, RulesOverCommandAndKind) {
  // The expectations restate each rule as a condition on c and k. Two of them are exact opposites,
  // manageRestoreAllWorkModes and manageSavableStatusForNonSave, both turning on command 34 or
  // kinds 10 to 13, so a change to one has to be weighed against the other.
  const std::vector<BothRule> rules = {
      {"manageAbsoluteMAJAsNew", &PROCManager::manageAbsoluteMAJAsNew,
       [](int c, int k) { return c == 6 || k == 5; }},
      {"manageForceSaveManager", &PROCManager::manageForceSaveManager,
       [](int c, int k) { return k == 2 || k == 3 || c == 7; }},
      {"manageInstanceDescriptionInVek", &PROCManager::manageInstanceDescriptionInVek,
       [](int c, int k) {
         return oneOf(c, {5, 6, 7}) || k == 7;
       }},
      {"manageSelection", &PROCManager::manageSelection, [](int c, int k) { return k == 3 || c == 7; }},
      {"manageDummyPart", &PROCManager::manageDummyPart,
       [](int c, int k) {
         return oneOf(c, {5, 6, 9, 12, 13, 38}) || oneOf(k, {11, 12, 13});
       }},
      {"manageMMLAssy", &PROCManager::manageMMLAssy,
       [](int c, int k) { return !(c == 7 || c == 13 || k == 15); }},
      {"manageRestoreAllWorkModes", &PROCManager::manageRestoreAllWorkModes,
       [](int c, int k) { return !(c == 34 || (k >= 10 && k <= 13)); }},
      {"manageSavableStatusForNonSave", &PROCManager::manageSavableStatusForNonSave,
       [](int c, int k) { return c == 34 || (k >= 10 && k <= 13); }},
      {"manageDocumentsOfStatusWindowFileDeletion", &PROCManager::manageDocumentsOfStatusWindowFileDeletion,
       [](int c, int k) { return !(k == 35 && (c == 51 || c == 54)); }},
      {"isCADFilesInSessionFileManaged", &PROCManager::isCADFilesInSessionFileManaged,
       [](int c, int k) {
         // Commands 54 and 55 count only together with kind 73: the pair 54 and 73 gives true, 54
         // and 35 gives false. The commands listed first give true with any kind.
         return oneOf(c, {1, 2, 3, 4, 14, 19, 28, 44, 48, 57, 58, 68, 69, 75, 76, 86}) ||
                (oneOf(c, {54, 55}) && k == 73);
       }},
      {"isCatiaOptionsFileManaged", &PROCManager::isCatiaOptionsFileManaged,
       [](int c, int k) {
         return oneOf(c, {1,  2,  3,  4,  5,  6,  7,  9,  10, 13, 14, 19, 28, 29, 40, 44, 45,  46,
                          48, 49, 51, 57, 58, 64, 68, 69, 71, 72, 73, 75, 76, 86, 87, 90, 100, 101}) ||
                (oneOf(c, {54, 55}) && k == 73);
       }},
      // With the load-improvement option off (no value in the configuration).
      {"isOpenCatProductsFileManaged", &PROCManager::isOpenCatProductsFileManaged,
       [](int c, int k) {
         // Here 54 and 55 each need their own kind, so 54 with 38 is true but 54 with 39 is false.
         return oneOf(c, {1, 2, 3, 4, 14, 19, 28, 44, 57, 58, 68, 69, 75, 76, 86}) || (c == 54 && k == 38) ||
                (c == 55 && k == 39);
       }},
  };
  // A selection rather than the full range, to keep the number of pairs down: 122 commands by 21
  // kinds is 2562 pairs per rule. It holds each kind named in the conditions above plus some
  // others that must make no difference. A condition on a new kind needs that kind added here, or
  // it goes untested.
  const std::set<int> kinds = {0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 17, 35, 36, 38, 39, 73, 77};
  for (const BothRule& r : rules)
    for (int c = 0; c <= kLastCommand; ++c)
      for (int k : kinds) {
        PROCManagerTestPeer::set(state(), c, k);
        EXPECT_EQ(r.expected(c, k), (state()->*r.rule)()) << r.name << " for command " << c << ", kind " << k;
      }
}

// Covers rules whose answer also depends on an option, each tried with the option absent and with
// a value given.
TEST_F(PROCManagerTest, RulesWithAConfigurationOption) {
  struct Case {
    const char* rule;
    bool (PROCManager::*fn)();
    const char* key;  // null: the configuration as it comes
    const char* value;
    int command;
    int kind;
    bool expected;
  };
  // Option names are kept in one place because the rows below repeat them; a mistyped name would
  // leave the option unset and test the default instead.
  const char* const kSilent = "CATIA_silenced_import";
  const char* const kStatus = "CATIA_manage_status_in_catia_tree";
  const char* const kLoadImprovement = "CATIA_load_improvement";
  const char* const kLus = "CATIA_LoadUpdateSave_modified_file_option";
  // The rows come in contrasting groups. Switching the tree status off turns applyStatusOnSave
  // false for command 5, yet manageCATIAIcons stays true for command 34. Load improvement set to
  // "1" excludes commands 3 and 4 but not 1, and "0" acts like no value. For command 13 with kind
  // 9, "all" in lower case is accepted, while "PARENTS" is not enough.
  const Case cases[] = {
      // Silent import: on by default.
      {"isSilentImportProcess", &PROCManager::isSilentImportProcess, nullptr, nullptr, 9, 0, true},
      {"isSilentImportProcess", &PROCManager::isSilentImportProcess, nullptr, nullptr, 12, 0, true},
      {"isSilentImportProcess", &PROCManager::isSilentImportProcess, nullptr, nullptr, 13, 0, false},
      {"isSilentImportProcess", &PROCManager::isSilentImportProcess, kSilent, "FALSE", 9, 0, false},
      // Status in the CATIA tree: on by default.
      {"applyStatusOnSave", &PROCManager::applyStatusOnSave, nullptr, nullptr, 5, 0, true},
      {"applyStatusOnSave", &PROCManager::applyStatusOnSave, nullptr, nullptr, 6, 0, true},
      {"applyStatusOnSave", &PROCManager::applyStatusOnSave, nullptr, nullptr, 7, 1, false},
      {"applyStatusOnSave", &PROCManager::applyStatusOnSave, kStatus, "FALSE", 5, 0, false},
      {"manageCATIAIcons", &PROCManager::manageCATIAIcons, kStatus, "FALSE", 34, 0, true},
      {"manageCATIAIcons", &PROCManager::manageCATIAIcons, kStatus, "FALSE", 5, 10, false},
      {"manageCATIAIcons", &PROCManager::manageCATIAIcons, nullptr, nullptr, 5, 0, true},
      {"manageCATIAIcons", &PROCManager::manageCATIAIcons, nullptr, nullptr, 47, 13, true},
      {"manageCATIAIcons", &PROCManager::manageCATIAIcons, nullptr, nullptr, 47, 14, false},
      {"manageCATIAIcons", &PROCManager::manageCATIAIcons, nullptr, nullptr, 7, 4, false},
      // Load improvement: off without a value.
      {"isOpenCatProductsFileManaged", &PROCManager::isOpenCatProductsFileManaged, kLoadImprovement, "1", 3,
       0, false},
      {"isOpenCatProductsFileManaged", &PROCManager::isOpenCatProductsFileManaged, kLoadImprovement, "1", 4,
       0, false},
      {"isOpenCatProductsFileManaged", &PROCManager::isOpenCatProductsFileManaged, kLoadImprovement, "1", 1,
       0, true},
      {"isOpenCatProductsFileManaged", &PROCManager::isOpenCatProductsFileManaged, kLoadImprovement, "0", 3,
       0, true},
      // Structure analysis of the background load-update-save: only with the "ALL" option.
      {"manageStructureAnalysis", &PROCManager::manageStructureAnalysis, nullptr, nullptr, 5, 1, false},
      {"manageStructureAnalysis", &PROCManager::manageStructureAnalysis, nullptr, nullptr, 13, 9, false},
      {"manageStructureAnalysis", &PROCManager::manageStructureAnalysis, kLus, "all", 13, 9, true},
      {"manageStructureAnalysis", &PROCManager::manageStructureAnalysis, kLus, "PARENTS", 13, 9, false},
      {"manageStructureAnalysis", &PROCManager::manageStructureAnalysis, nullptr, nullptr, 6, 2, true},
      {"manageStructureAnalysis", &PROCManager::manageStructureAnalysis, nullptr, nullptr, 0, 0, true},
  };
  for (const Case& c : cases) {
    // The environment is rebuilt for each case so that an option set for an earlier row does not
    // decide the next one. The value has to be written after createInstance(), as it would
    // otherwise go with the destroyed instance.
    ENVManager::destroyInstance();
    ENVManager::createInstance();
    if (c.key) ENVManagerTestPeer::text(c.key, c.value);
    PROCManagerTestPeer::set(state(), c.command, c.kind);
    // The conditional pieces leave the option out of the failure message when the row has none, as
    // key and value are null there.
    EXPECT_EQ(c.expected, (state()->*c.fn)())
        << c.rule << " for command " << c.command << ", kind " << c.kind << (c.key ? ", " : "")
        << (c.key ? c.key : "") << (c.key ? "=" : "") << (c.value ? c.value : "");
  }
}

TEST_F(PROCManagerTest, AssemblyConfigurationLoadIsTheFinalLoadInThatModeWhateverTheCase) {
  PROCManager* s = state();
  s->setCommand(79);
  // The mode is compared without regard to case, so all three spellings must be recognised for
  // command 79.
  for (const char* mode : {"assyconfig", "AssyConfig", "ASSYCONFIG"}) {
    s->setLoadTypeAndMode("reference", mode);
    EXPECT_TRUE(s->isLoadAsReferenceAssyConfigProcess()) << mode;
  }
  s->setLoadTypeAndMode("assyconfig", "reference");  // the type does not count
  EXPECT_FALSE(s->isLoadAsReferenceAssyConfigProcess());
  // One extra letter is enough to fail, which shows that the whole mode is compared and not just
  // its beginning.
  s->setLoadTypeAndMode("", "assyconfigs");
  EXPECT_FALSE(s->isLoadAsReferenceAssyConfigProcess());
  // Restores a matching mode so that the command is the only reason left for the false answer:
  // with command 1 the same mode does not count.
  s->setLoadTypeAndMode("", "assyconfig");
  s->setCommand(1);
  EXPECT_FALSE(s->isLoadAsReferenceAssyConfigProcess());
}

// With command 7 the file name's extension decides: parts and products pass in upper or lower
// case, with or without a folder in front. Other extensions and an empty name give false.
TEST_F(PROCManagerTest, ActiveShapeOfASelectedSaveOnlyForPartsAndProducts) {
  PROCManager* s = state();
  s->setCommand(7);
  EXPECT_TRUE(s->manageActiveShapeRep("C:\\work\\a.CATPart"));
  EXPECT_TRUE(s->manageActiveShapeRep("b.catproduct"));
  EXPECT_FALSE(s->manageActiveShapeRep("c.CATDrawing"));
  EXPECT_FALSE(s->manageActiveShapeRep("shape.cgr"));
  EXPECT_FALSE(s->manageActiveShapeRep(""));
  // The extension filter belongs to command 7; with command 5 the same shape.cgr that was refused
  // above is accepted.
  s->setCommand(5);
  EXPECT_TRUE(s->manageActiveShapeRep("shape.cgr"));
}

}  // namespace
