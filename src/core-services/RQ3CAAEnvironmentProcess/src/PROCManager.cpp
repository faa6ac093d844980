/*
 * Keeps one process-wide record of the running command and answers questions about it from fixed
 * lists of numbers. Two numbers carry most of it: the command identifier, and the process kind,
 * derived from it by a setter. Either setProcessFromCommand looks the kind up, or setCommand
 * stores the identifier first and a family setter then picks the kind that fits it. The rules read
 * these two numbers, and a few also ask the configuration manager for an option. Setters return 0
 * even for a command they reject, so a rejection shows as kind 0 and, for most, an error record.
 */
#include "PROCManager.h"

#include <initializer_list>
#include <string>

#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "UTILFile.h"

namespace {

// The base of nearly all rules below. Many of them negate it to say "all but these", and such a
// rule answers true for command or kind 0 as long as 0 is not in its list.
bool in(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value) return true;
  return false;
}

// The text is passed as an argument and not as the format, so a percent sign in it is printed as
// it is.
void journal(const char* text) { JNLManager::getInstance()->writeMsg("%s", text); }

// Error records of this library.
const int kCodeInstanceCreated = 6003;
const int kCodeWrongFamily = 6105;
// Written for an identifier found in neither command table, with that identifier as the text.
const int kCodeUnknownCommand = 6106;

// The commands of the hosted web client and their kinds; 0 for any other.
int kindOfWebClientCommand(int id) {
  // Each row is {command, kind}, so 83 gives 50. No row may hold kind 0, which the caller reads as
  // "not in this table". The table is asked before the switch in setFromCommandTable, so an
  // identifier entered in both would never reach the switch.
  static const int table[][2] = {{83, 50}, {88, 62}, {89, 61},  {91, 64},  {92, 65},  {93, 66},  {94, 67},
                                 {98, 68}, {99, 69}, {107, 76}, {109, 78}, {110, 79}, {112, 81}, {115, 83}};
  for (const auto& row : table)
    if (row[0] == id) return row[1];
  return 0;
}

}  // namespace

// The prefix of the operation names in error records: with "getInstance" added it gives
// "PROCManager::getInstance".
const CATUnicodeString PROCManager::_CteCLASS_NAME("PROCManager::");
// Null while no state exists. Only createInstance and destroyInstance change it.
PROCManager* PROCManager::_p_instance = nullptr;

// ---------------------------------------------------------------- life cycle

PROCManager::PROCManager() { initClassVariables(); }

PROCManager::~PROCManager() { initClassVariables(); }

// The constructor has no initialiser list, so a new number or flag must be set here or it starts
// with an indeterminate value. The load type and mode are not touched, as they start as empty
// texts by themselves.
void PROCManager::initClassVariables() {
  _command = 0;
  _process = 0;
  _phase = 0;
  _lock_identifier = 0;
  _stop_process = false;
  _save_all_drawings_in_session = false;
}

// Leaves the save-all-drawings flag alone; destroyInstance clears it with the call that follows.
void PROCManager::release() {
  _command = 0;
  _process = 0;
  _phase = 0;
  _lock_identifier = 0;
  _stop_process = false;
}

// An existing state is returned as it is, with its command, kind and lock. To start afresh,
// destroyInstance has to come first.
PROCManager* PROCManager::createInstance() {
  if (!_p_instance) _p_instance = new PROCManager();
  return _p_instance;
}

namespace {

// Someone asks outside a command's life: the configuration comes first. Kept
// out of getInstance, asked on every check of the process, so that one stays a
// load and a test.
[[gnu::noinline, gnu::cold]] PROCManager* createOnFirstAsk() {
  // The state is still missing during these two calls, so code they reach that asks getInstance
  // would enter this path again.
  ENVManager::createInstance();
  EMHManager::getInstance()->writeMsg(PROCManager::_CteCLASS_NAME + "getInstance", kCodeInstanceCreated,
                                      CATUnicodeString("PROCManager"));
  return PROCManager::createInstance();
}

}  // namespace

// The result is never null, so callers use it without a test.
PROCManager* PROCManager::getInstance() {
  if (_p_instance) return _p_instance;
  return createOnFirstAsk();
}

// Does nothing when there is no state, so a second call is harmless. Pointers obtained earlier are
// invalid afterwards; clearing the static pointer lets the next createInstance build a new state.
void PROCManager::destroyInstance() {
  if (!_p_instance) return;
  _p_instance->release();
  _p_instance->initClassVariables();
  delete _p_instance;
  _p_instance = nullptr;
}

// ---------------------------------------------------------------- accessors

int PROCManager::get_command() { return _command; }

// Stores the identifier only; kind, phase and stop flag keep their earlier values. The family
// setters read this identifier, so it must be set before them: setCommand(6), then
// setProcessSaveFactory(true, 1), gives kind 3.
int PROCManager::setCommand(int id) {
  JNLManager::getInstance()->writeMsg("Set command as %d", id);
  _command = id;
  return 0;
}

int PROCManager::get_process() { return _process; }
int PROCManager::get_phase() { return _phase; }

// The value is not checked against a range. With 0 to 3 exactly one of the phase questions is
// true; with 4, for instance, all of them are false.
int PROCManager::set_phase(int phase) {
  _phase = phase;
  return 0;
}

int PROCManager::setAsPhasePhase1() { return set_phase(1); }
int PROCManager::setAsPhasePhase2() { return set_phase(2); }
int PROCManager::setAsPhasePhase3() { return set_phase(3); }

long PROCManager::getLockIdentifier() { return _lock_identifier; }

// The identifier outlasts setProcessFromCommand and releaseProcess. Apart from this setter, only
// the destruction of the state puts it back to 0.
int PROCManager::setLockIdentifier(long id) {
  _lock_identifier = id;
  return 0;
}

bool PROCManager::get_stop_process() { return _stop_process; }

// A request also ends with setProcessFromCommand and releaseProcess, so it does not carry over to
// the next process. The family setters leave it as it is.
int PROCManager::set_stop_process(bool stop) {
  _stop_process = stop;
  return 0;
}

bool PROCManager::getToSaveAllDrawingsInSession() { return _save_all_drawings_in_session; }
void PROCManager::setToSaveAllDrawingsInSession(bool flag) { _save_all_drawings_in_session = flag; }

// Must come before isLoadAsReferenceAssyConfigProcess is asked, since that rule reads the mode
// stored here.
int PROCManager::setLoadTypeAndMode(CATUnicodeString type, CATUnicodeString mode) {
  _load_type = type;
  _load_mode = mode;
  return 0;
}

// ---------------------------------------------------------------- process kinds

int PROCManager::setAs(const char* text, int command, int kind) {
  // A null text changes the state without a journal line, as setAsProcessShowInCorvane does.
  if (text) journal(text);
  _command = command;
  _process = kind;
  return 0;
}

// This setter and the similar ones below overwrite the stored command with their own, here command
// 12 with kind 6. The family setters further down do the reverse: they take the stored command as
// given and derive the kind from it.
int PROCManager::setAsProcessCreateSpreadSheet() {
  return setAs("Set processus as CreateSpreadsheet", 12, 6);
}
int PROCManager::setAsProcessAddCATShape() { return setAs("Set processus as Add CATShape", 32, 16); }
int PROCManager::setAsProcessSynchronizeActiveShapes() {
  return setAs("Set processus as Synchronize Active Shapes", 33, 15);
}
int PROCManager::setAsProcessUpdateStatus() { return setAs("Set processus as Update Status", 34, 17); }
int PROCManager::setAsProcessStateDetails() { return setAs("Set processus as State Details", 36, 12); }
int PROCManager::setAsProcessStateDetailsUpdate() {
  return setAs("Set processus as State Details Update", 37, 13);
}
int PROCManager::setAsProcessBrowserMML() { return setAs("Set processus as BMML", 38, 14); }
int PROCManager::setAsProcessDocumentation() { return setAs("Set processus as Documentation", 60, 31); }
int PROCManager::setAsProcessCheckin() { return setAs("Set processus as Checkin", 63, 10); }
int PROCManager::setAsProcessCheckout() { return setAs("Set processus as Checkout", 64, 11); }
int PROCManager::setAsProcessLoadAllDocumentsInCatalog() {
  return setAs("Set processus as LoadAllDocumentsInCatalog", 100, 70);
}
int PROCManager::setAsProcessRefreshDocumentInCatalog() {
  return setAs("Set processus as RefreshDocumentInCatalog", 101, 71);
}
int PROCManager::setAsProcessShowInCorvane() { return setAs(nullptr, 74, 43); }
// Command 13 has two kinds: 8 from this setter, and 9 when setProcessSaveFactory is called with
// the same command stored.
int PROCManager::setAsProcessBRRLoad() { return setAs("Set processus as BRRLoad", 13, 8); }
// Command 41 has to be set through this method. It stands in neither command table, so
// setProcessFromCommand(41) would clear the state and report the identifier as unknown.
int PROCManager::setAsProcessSpreadsheetEditor() {
  return setAs("Set processus as SpreadsheetEditor", 41, 19);
}

int PROCManager::setProcessFromCommand(int id) {
  static const char* const kName = "PROCManager::setProcessFromCommand";
  JNLManager::getInstance()->writeFunctionBegin(kName, "");
  // Cleared before the tables are asked, so a pending stop request is dropped for an unknown
  // identifier too.
  _stop_process = false;
  if (const int webClientKind = kindOfWebClientCommand(id)) {
    // Commands of the hosted web client: the kind only, the command stays as set.
    _process = webClientKind;
  } else {
    setFromCommandTable(id);
  }
  // Both paths end with 0, so the caller learns of an unknown identifier from isProcessUnknown,
  // not from the result. For a web client command, isCommandUnknown stays true as well unless
  // setCommand was called before.
  JNLManager::getInstance()->writeReturn("%d", 0);
  JNLManager::getInstance()->writeFunctionEnd(kName, -1);
  return 0;
}

// Each setter called here writes the identifier back as the command, so these commands need no
// setCommand first. Phase and save-all-drawings flag change only in the default branch. Commands
// served by family setters alone, such as 5 or 56, have no case and end there too.
void PROCManager::setFromCommandTable(int id) {
  switch (id) {
    case 12:
      setAsProcessCreateSpreadSheet();
      break;
    case 32:
      setAsProcessAddCATShape();
      break;
    case 33:
      setAsProcessSynchronizeActiveShapes();
      break;
    case 34:
      setAsProcessUpdateStatus();
      break;
    case 36:
      setAsProcessStateDetails();
      break;
    case 37:
      setAsProcessStateDetailsUpdate();
      break;
    case 38:
      setAsProcessBrowserMML();
      break;
    case 60:
      setAsProcessDocumentation();
      break;
    case 63:
      setAsProcessCheckin();
      break;
    case 64:
      setAsProcessCheckout();
      break;
    case 74:
      setAsProcessShowInCorvane();
      break;
    case 100:
      setAsProcessLoadAllDocumentsInCatalog();
      break;
    case 101:
      setAsProcessRefreshDocumentInCatalog();
      break;
    default:
      // The lock identifier stays: the command's end must unlock the lock it took.
      _command = 0;
      _process = 0;
      _phase = 0;
      _save_all_drawings_in_session = false;
      // The record takes the identifier from the argument, as the stored command is already 0.
      EMHManager::getInstance()->writeMsg(_CteCLASS_NAME + "setProcessFromCommand", kCodeUnknownCommand,
                                          CATUnicodeString(std::to_string(id).c_str()));
      break;
  }
}

// Only the kind is cleared; command, phase, lock and stop flag stay, so the right family setter
// can still be called afterwards. The 0 returned is the same as on success, and isProcessUnknown
// tells the two apart.
int PROCManager::wrongFamily(const char* operation, const char* label) {
  _process = 0;
  EMHManager::getInstance()->writeMsg(_CteCLASS_NAME + operation, kCodeWrongFamily, CATUnicodeString(label));
  return 0;
}

// The selection matters for command 6 alone and the level for command 7 alone; the other commands
// ignore both. A command outside the switch loses its kind through wrongFamily.
int PROCManager::setProcessSaveFactory(bool selection, EnumAnalysisLevel level) {
  switch (_command) {
    case 5:
      _process = 1;
      break;
    case 6:
      _process = selection ? 3 : 2;
      break;
    case 7:
      // Only level 1 gives the first-level kind 4; levels 0, 2 or -1 all give 5.
      _process = level == 1 ? 4 : 5;
      break;
    case 9:
      _process = 7;
      break;
    case 13:
      _process = 9;
      break;
    default:
      return wrongFamily("setProcessSaveFactory", "Save");
  }
  return 0;
}

// Commands 51, 53, 54 and 55 also belong to other families, so their kind depends on the setter
// called last. Command 51 becomes 35 here, 11 in setProcessLifeCycleFactory and 13 in
// setProcessStateDetailsFactory.
int PROCManager::setProcessHighlightFactory() {
  if (in(_command, {51, 52, 54, 55}))
    _process = 35;
  else if (in(_command, {53, 59}))
    _process = 36;
  else if (in(_command, {90, 108}))
    _process = 77;
  else
    return wrongFamily("setProcessHighlightFactory", "Highlight");
  return 0;
}

// Gives the same kinds as the direct setters, 10 for command 63 and 11 for 64, but also lets
// command 51 run as kind 11 while keeping its own identifier.
int PROCManager::setProcessLifeCycleFactory() {
  if (in(_command, {51, 64}))
    _process = 11;
  else if (_command == 63)
    _process = 10;
  else
    return wrongFamily("setProcessLifeCycleFactory", "Life Cycle");
  return 0;
}

// Commands 36 and 37 get the same kinds here as from setProcessFromCommand; 51, 53, 54 and 55 get
// a state details kind only through this method.
int PROCManager::setProcessStateDetailsFactory() {
  if (in(_command, {36, 53}))
    _process = 12;
  else if (in(_command, {37, 51, 54, 55}))
    _process = 13;
  else
    return wrongFamily("setProcessStateDetailsFactory", "State Details");
  return 0;
}

// Defines a family setter that accepts a single command. The method's name is turned into text for
// the error record, so it follows a renaming. With command 56, setProcessPurgeFactory sets kind
// 74; with any other it sets kind 0 and reports the label "Purge".
#define RQ3_PROC_ONE_COMMAND_SETTER(Operation, Command, Kind, Label)  \
  int PROCManager::Operation() {                                      \
    if (_command != (Command)) return wrongFamily(#Operation, Label); \
    _process = (Kind);                                                \
    return 0;                                                         \
  }

// The numbers are the command required and the kind given. Command 47 appears twice, with kinds 58
// and 57, so for that command only the kind tells which of the two setters was used.
RQ3_PROC_ONE_COMMAND_SETTER(setProcessLoadFactory, 1, 18, "Load")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessLoadOptions, 84, 53, "LoadOptions")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessFinalLoadFactory, 79, 46, "Final Load")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessPurgeFactory, 56, 74, "Purge")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessAboutIntegration, 39, 42, "AboutIntegration")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessCatalogBrowser, 106, 75, "Catalog Browser")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessCheckInQV, 47, 58, "CheckInQV")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessCheckOutQV, 47, 57, "CheckOutQV")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessCopyInQVHosted, 85, 54, "CopyInQVHosted")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessCreateCATPartDataset, 42, 59, "CreateCATPartDataset")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessCreateCATProductDataset, 43, 60, "CreateCATProductDataset")
RQ3_PROC_ONE_COMMAND_SETTER(setProcessUserSettings, 67, 41, "UserSettings")

#undef RQ3_PROC_ONE_COMMAND_SETTER

int PROCManager::setProcessCatiaOptionsFactory() {
  // Any command but 0 is accepted and stays stored. Kind 73 is what later lets commands 54 and 55
  // pass in isCADFilesInSessionFileManaged and isCatiaOptionsFileManaged.
  if (_command == 0) return wrongFamily("setProcessCatiaOptionsFactory", "Catia Options");
  _process = 73;
  return 0;
}

int PROCManager::setProcessStartCorvane() {
  // A command other than 8 clears the kind, but unlike in the family setters nothing is reported.
  _process = _command == 8 ? 63 : 0;
  return 0;
}

int PROCManager::setReloadCatalogBrowserProcess() {
  // For any other command the earlier kind stays in place and nothing is reported.
  if (_command == 116) _process = 84;
  return 0;
}

// The command questions keep their answers after this, while isProcessUnknown and isPhaseUnknown
// become true. The save-all-drawings flag and the load mode also stay.
int PROCManager::releaseProcess() {
  static const char* const kName = "PROCManager::releaseProcess";
  JNLManager::getInstance()->writeFunctionBegin(kName, "");
  _process = 0;
  _phase = 0;
  _stop_process = false;
  JNLManager::getInstance()->writeFunctionEnd(kName, -1);
  return 0;
}

// ---------------------------------------------------------------- rules over the command

bool PROCManager::isCommandUnknown() { return _command == 0; }
// The questions from here on look at the command alone, so they can be asked as soon as it is set,
// before any kind is chosen.
bool PROCManager::isCommandSave() { return _command == 5; }
bool PROCManager::isCommandSaveAs() { return _command == 6; }
bool PROCManager::isCommandSaveSelected() { return _command == 7; }
bool PROCManager::isCommandImport() { return _command == 9; }
// Answers through the command question instead of repeating the number, so a change to
// isCommandImport changes this rule as well. Other rules below lean on each other in the same way.
bool PROCManager::manageGeometryStatusOnImport() { return isCommandImport(); }
bool PROCManager::isCommandCreateSpreadsheet() { return _command == 12; }
bool PROCManager::isCommandBRR() { return _command == 13; }
bool PROCManager::manageGeometryStatusOnBRR() { return isCommandBRR(); }
bool PROCManager::isCommandRefresh() { return _command == 19; }
bool PROCManager::isCommandAddCATShape() { return _command == 32; }
bool PROCManager::isCommandSynchronizeActiveShapes() { return _command == 33; }
bool PROCManager::isCommandUpdateStatus() { return _command == 34; }
bool PROCManager::isCommandStateDetails() { return _command == 36; }
bool PROCManager::isCommandStateDetailsUpdate() { return _command == 37; }
bool PROCManager::isCommandBrowserMML() { return _command == 38; }
bool PROCManager::isCommandSpreadsheetEditor() { return _command == 41; }
bool PROCManager::isCommandReplaceByRevision() { return _command == 44; }
bool PROCManager::isCommandMultiProcCheckOutSD() { return _command == 51; }
bool PROCManager::isCommandHighlightSelected() { return _command == 52; }
bool PROCManager::isCommandMultiProcHighlightParentSD() { return _command == 53; }
bool PROCManager::isCommandMultiProcRefreshSD() { return _command == 54; }
bool PROCManager::isCommandMultiProcReplaceByRevisionSD() { return _command == 55; }
bool PROCManager::isCommandPurge() { return _command == 56; }
bool PROCManager::isCommandHighlightParent() { return _command == 59; }
bool PROCManager::isCommandDocumentation() { return _command == 60; }
bool PROCManager::isCommandCheckin() { return _command == 63; }
bool PROCManager::isCommandCheckout() { return _command == 64; }
bool PROCManager::isCommandDisconnectGateway() { return _command == 66; }
bool PROCManager::isCommandShowInCorvane() { return _command == 74; }
bool PROCManager::isCommandFinalLoad() { return _command == 79; }
bool PROCManager::manageDescForEmptyVek() { return isCommandFinalLoad(); }
bool PROCManager::isCommandCopyInQVHosted() { return _command == 85; }
bool PROCManager::isCommandCatiaOptions() { return _command == 87; }
bool PROCManager::isCommandHighlightInCATIAQV() { return _command == 90; }
bool PROCManager::isCommandLoadAllDocumentsInCatalog() { return _command == 100; }
bool PROCManager::isCommandRefreshDocumentInCatalog() { return _command == 101; }
bool PROCManager::isCommandHighlightItemRevision() { return _command == 108; }
bool PROCManager::isCommandLoad() { return in(_command, {1, 28, 68, 69, 75, 76}); }
bool PROCManager::isCommandToSaveAllDrawingsInSession() { return in(_command, {5, 6}); }
// The five rules below it return this answer, so adding a command here adds it to all of them. A
// command meant for only one of them needs a list of its own.
bool PROCManager::manageAnalysisLinkedDoc() { return in(_command, {5, 6, 7}); }
bool PROCManager::manageDWGLinkedDoc() { return manageAnalysisLinkedDoc(); }
bool PROCManager::manageMFGLinkedDoc() { return manageAnalysisLinkedDoc(); }
bool PROCManager::manageDescPhase1Serialization() { return manageAnalysisLinkedDoc(); }
bool PROCManager::manageDescPhase2Deserialization() { return manageAnalysisLinkedDoc(); }
bool PROCManager::manageGeometryStatusOnSave() { return manageAnalysisLinkedDoc(); }
bool PROCManager::manageDesignTableMAJAsNew() { return in(_command, {6, 7}); }
bool PROCManager::manageDocumentSave() { return in(_command, {5, 6, 7, 13}); }
bool PROCManager::manageExternalFiles() { return in(_command, {5, 6, 7, 9}); }
bool PROCManager::manageFlatteningLinks() { return in(_command, {5, 6, 9, 12}); }
bool PROCManager::manageDWGLinks() { return in(_command, {9, 12}); }
bool PROCManager::manageOEMProperties() { return manageDWGLinks(); }
bool PROCManager::manageCatalogLinkedDoc() { return in(_command, {6, 9, 12, 13, 36, 37}); }
bool PROCManager::manageLinkedDocumentQuestionAsYes() { return in(_command, {7, 9, 12}); }
bool PROCManager::manageLinksAsNotToDelete() { return in(_command, {7, 13}); }
bool PROCManager::manageRunFromCatia() { return in(_command, {79, 83, 88, 89}); }
// Contains all the commands of manageRunFromCatia, and 37, 87 and 116 besides.
bool PROCManager::manageRunFromCor() { return in(_command, {37, 79, 83, 87, 88, 89, 116}); }
bool PROCManager::canExecuteWithoutCor() { return in(_command, {56, 83, 88, 89}); }
// Not the opposite of manageOEMProperties: command 5, for example, is in neither list and gets
// false from both.
bool PROCManager::ignoreOEMProperties() {
  return in(_command, {1, 2, 3, 4, 28, 40, 44, 46, 57, 58, 68, 69, 75, 77, 79, 80, 81, 82});
}
// The negated rules from here on name the exceptions, so a new command gets true until it is
// listed. Command 0 gets true as well, except in manageUpdateLoadOptionFied, which lists it.
bool PROCManager::isCatalogStagingManaged() { return !in(_command, {10, 13}); }
bool PROCManager::isBackupListFileManaged() { return !in(_command, {79, 80, 81, 82}); }
bool PROCManager::manageCatalog() { return !in(_command, {5, 7}); }
bool PROCManager::manageDeleteEnv() { return !in(_command, {9, 13}); }
bool PROCManager::isNeedKlixPreferences() { return !in(_command, {8, 56, 66, 83, 87, 88, 89, 107}); }
// Has its own list and is not the negation of canExecuteWithoutCor: command 56 gets true from
// both.
bool PROCManager::needCorOrLockToBeExecuted() { return !in(_command, {37, 101, 107, 112, 113, 118}); }
bool PROCManager::manageUpdateLoadOptionFied() { return !in(_command, {0, 8, 66, 83, 84, 87, 88, 89}); }

// ---------------------------------------------------------------- rules on an identifier passed

bool PROCManager::isHighlightInCatiaCommand(int id) { return in(id, {49, 90}); }

// Works on the argument and not on the stored command, so it can be asked before the command is
// set. Identifier 60 gives false; 5, or one not known at all, gives true.
bool PROCManager::isJournalingManaged(int id) {
  return !in(id, {60, 83, 87, 88, 89, 91, 93, 106, 107, 109, 110, 112, 113, 116, 118});
}

// ---------------------------------------------------------------- rules over the process kind

bool PROCManager::isProcessUnknown() { return _process == 0; }
// From here on the kind alone decides. It stays 0 until a setter has chosen one and returns to 0
// after a rejected command or releaseProcess; the questions for a particular kind are then all
// false.
bool PROCManager::isProcessSave() { return _process == 1; }
bool PROCManager::isProcessSaveAs() { return _process == 2; }
bool PROCManager::isProcessSaveAsSelected() { return _process == 3; }
bool PROCManager::isProcessSaveSelectedFirstLevel() { return _process == 4; }
bool PROCManager::isProcessSaveSelectedAllLevel() { return _process == 5; }
bool PROCManager::isProcessCreateSpreadsheet() { return _process == 6; }
bool PROCManager::isProcessImport() { return _process == 7; }
bool PROCManager::isProcessBRRLoad() { return _process == 8; }
bool PROCManager::isProcessBRRSave() { return _process == 9; }
bool PROCManager::isProcessCheckin() { return _process == 10; }
bool PROCManager::isProcessCheckout() { return _process == 11; }
bool PROCManager::isProcessLifeCycleFactory() { return in(_process, {10, 11}); }
bool PROCManager::manageLinksForLifeCycle() { return isProcessLifeCycleFactory(); }
bool PROCManager::isProcessStateDetails() { return _process == 12; }
bool PROCManager::manageInvisibleBrokenIcon() { return isProcessStateDetails(); }
bool PROCManager::manageResultFileDeletion() { return isProcessStateDetails(); }
bool PROCManager::isProcessStateDetailsUpdate() { return _process == 13; }
bool PROCManager::isProcessStateDetailsFactory() { return in(_process, {12, 13}); }
bool PROCManager::manageLinksForStateDetails() { return isProcessStateDetailsFactory(); }
bool PROCManager::isProcessBrowserMML() { return _process == 14; }
bool PROCManager::isProcessSynchronizeActiveShapes() { return _process == 15; }
bool PROCManager::isProcessAddCATShape() { return _process == 16; }
bool PROCManager::isProcessUpdateStatus() { return _process == 17; }
bool PROCManager::isProcessSpreadsheetEditor() { return _process == 19; }
bool PROCManager::isProcessDocumentation() { return _process == 31; }
bool PROCManager::isProcessHighlightSelected() { return _process == 35; }
bool PROCManager::isProcessHighlightParent() { return _process == 36; }
bool PROCManager::isProcessShowInCorvane() { return _process == 43; }
bool PROCManager::isProcessCatiaOptions() { return _process == 73; }
bool PROCManager::isProcessHighlightItemRevision() { return _process == 77; }
// Of the kinds 1 to 9 it leaves out 6 and 8, the spreadsheet and the load half of command 13.
bool PROCManager::manageElectricalParameters() { return in(_process, {1, 2, 3, 4, 5, 7, 9}); }
bool PROCManager::manageScenes() { return in(_process, {1, 2, 7}); }
bool PROCManager::manageSPAnalysisFirstLevel() { return in(_process, {10, 11, 12, 13}); }
// The exact opposite of manageSPAnalysisFirstLevel, but with its own copy of the list, so the two
// have to be changed together. Kind 0 gives true here.
bool PROCManager::manageSaveDocLocaly() { return !in(_process, {10, 11, 12, 13}); }
bool PROCManager::manageMML() { return !in(_process, {10, 11, 12, 13, 15, 17}); }
// False for kinds 1 and 4 only: a save of command 7 passes with all levels, kind 5, and not with
// the first level alone.
bool PROCManager::manageHideShow() { return !in(_process, {1, 4}); }
bool PROCManager::manageFlexibility() { return _process != 4; }

// ---------------------------------------------------------------- rules over both, or with an option

namespace {
// Relies on the two life cycle kinds, 10 and 11, and the two state details kinds, 12 and 13, being
// consecutive. A further kind of either family outside this range has to be added here by hand.
bool lifeCycleOrStateDetails(int kind) { return kind >= 10 && kind <= 13; }
}  // namespace

// Command 6 passes with either of its kinds. Kind 5 adds command 7, but only when its level was
// not 1.
bool PROCManager::manageAbsoluteMAJAsNew() { return _command == 6 || _process == 5; }
// Kinds 2 and 3 belong to command 6, which therefore passes only once setProcessSaveFactory has
// run, while command 7 passes as soon as it is stored.
bool PROCManager::manageForceSaveManager() { return in(_process, {2, 3}) || _command == 7; }
// The two sevens differ: command 7 is a selected save, kind 7 the import that
// setProcessSaveFactory sets for command 9.
bool PROCManager::manageInstanceDescriptionInVek() { return in(_command, {5, 6, 7}) || _process == 7; }
bool PROCManager::manageSelection() { return _process == 3 || _command == 7; }

bool PROCManager::manageDummyPart() {
  // The second list brings in commands shared between families according to their current kind:
  // command 51 passes with kind 11 or 13, but not with the highlight kind 35.
  return in(_command, {5, 6, 9, 12, 13, 38}) || in(_process, {11, 12, 13});
}

bool PROCManager::manageMMLAssy() { return !(in(_command, {7, 13}) || _process == 15); }

bool PROCManager::manageRestoreAllWorkModes() {
  // The exact opposite of manageSavableStatusForNonSave below; a change to one condition belongs
  // in the other too.
  return !(_command == 34 || lifeCycleOrStateDetails(_process));
}

bool PROCManager::manageSavableStatusForNonSave() {
  return _command == 34 || lifeCycleOrStateDetails(_process);
}

bool PROCManager::manageDocumentsOfStatusWindowFileDeletion() {
  // False only when both parts match: kind 35 with command 51 or 54. Command 55 can have the same
  // kind and still gets true.
  return !(_process == 35 && in(_command, {51, 54}));
}

bool PROCManager::isCADFilesInSessionFileManaged() {
  // Commands 54 and 55 count only after setProcessCatiaOptionsFactory has given them kind 73; with
  // a highlight or state details kind they do not.
  return in(_command, {1, 2, 3, 4, 14, 19, 28, 44, 48, 57, 58, 68, 69, 75, 76, 86}) ||
         (in(_command, {54, 55}) && _process == 73);
}

bool PROCManager::isCatiaOptionsFileManaged() {
  return in(_command, {1,  2,  3,  4,  5,  6,  7,  9,  10, 13, 14, 19, 28, 29, 40, 44, 45,  46,
                       48, 49, 51, 57, 58, 64, 68, 69, 71, 72, 73, 75, 76, 86, 87, 90, 100, 101}) ||
         (in(_command, {54, 55}) && _process == 73);
}

bool PROCManager::isOpenCatProductsFileManaged() {
  if (in(_command, {1, 2, 14, 19, 28, 44, 57, 58, 68, 69, 75, 76, 86})) return true;
  // For commands 3 and 4 the answer is the reverse of the load improvement option. The commands
  // above have already returned true without a look at the configuration.
  if (in(_command, {3, 4})) return !ENVManager::getInstance()->loadImprovement();
  return (_command == 54 && _process == 38) || (_command == 55 && _process == 39);
}

bool PROCManager::isSilentImportProcess() {
  // The command is tested first, so the configuration manager is asked only for commands 9 and 12.
  return in(_command, {9, 12}) && ENVManager::getInstance()->isSilentImport();
}

bool PROCManager::applyStatusOnSave() {
  return in(_command, {5, 6}) && ENVManager::getInstance()->isManageCatiaStatusInCatiaTree();
}

bool PROCManager::manageCATIAIcons() {
  // Command 34 passes whatever the option says. Commands 5 and 6 and the kinds 10 to 13 also need
  // the option to be on.
  if (_command == 34) return true;
  return (in(_command, {5, 6}) || lifeCycleOrStateDetails(_process)) &&
         ENVManager::getInstance()->isManageCatiaStatusInCatiaTree();
}

bool PROCManager::manageStructureAnalysis() {
  // Command 5 is always refused and 13 depends on an option; every other command passes, 0
  // included.
  if (_command == 5) return false;
  if (_command == 13) return ENVManager::getInstance()->isLusCommandWithSaveAllOption();
  return true;
}

bool PROCManager::isLoadAsReferenceAssyConfigProcess() {
  return _command == 79 && _load_mode.Compare(CATUnicodeString("assyconfig")) >= 1;
}

bool PROCManager::manageActiveShapeRep(CATUnicodeString file_name) {
  // The file name matters for command 7 alone, where only parts and products pass. For any other
  // command the answer is true without a look at the name.
  if (_command != 7) return true;
  return UTILFile::isACATPart(file_name) || UTILFile::isACATProduct(file_name);
}

// ---------------------------------------------------------------- phase

bool PROCManager::isPhaseUnknown() { return _phase == 0; }
// The phase is separate from the kind: the family setters leave it as it is, while releaseProcess
// and an unknown command put it back to 0.
bool PROCManager::isPhasePhase1() { return _phase == 1; }
bool PROCManager::isPhasePhase2() { return _phase == 2; }
bool PROCManager::isPhasePhase3() { return _phase == 3; }
