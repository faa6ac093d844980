// The worker of the import-spreadsheet editing command: the spreadsheet
// checked against the data file, then the companion's spreadsheet editor.
#include "RQ3CAACmdEditImportSpreadsheetFactory.h"

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "SpreadsheetOperation.h"
#include "UTILFile.h"
#include "WinCRT.h"

using namespace rq3sprdsht;

// The entry point brackets the checks: it sets the process kind, runs checkFilesAndOpenEditor,
// then releases the process and shows the error list on every path. The checks go from the
// cheapest to the dearest, configuration, spreadsheet, data file, then names, and the first that
// fails ends them before the companion is asked for anything. Messages put in the list stay unseen
// until the entry point shows it, while a file that cannot be opened is told at once. A stopped
// check still gives S_OK; E_FAIL is kept for a process kind that cannot be set and for a cancelled
// editing.
const CATUnicodeString RQ3CAACmdEditImportSpreadsheetFactory::_CteCLASS_NAME(
    "RQ3CAACmdEditImportSpreadsheetFactory::");

namespace {

const char* const kMenuLine = "<menu>";

// Closes the file it holds when it goes.
struct OpenFile {
  // May be null after a failed open, which the destructor accepts. A copy would close the same
  // stream twice, so each holder stays a local of the function that opened it.
  FILE* stream = nullptr;
  ~OpenFile() {
    if (stream) std::fclose(stream);
  }
};

// The check stops: the message goes to the error list, the reason to the journal.
HRESULT stopWith(int message, const char* reason) {
  // Only queued here: startEditImportSpreadsheetProcess shows the list once the process is
  // released.
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListErrors, message);
  journal()->writeMsg("%s", reason);
  return S_OK;
}

// A file that exists but cannot be read stops the process.
HRESULT notOpened(const char* reason) {
  RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
  journal()->writeMsg("%s", reason);
  return S_OK;
}

}  // namespace

RQ3CAACmdEditImportSpreadsheetFactory::RQ3CAACmdEditImportSpreadsheetFactory() = default;

// The base is built afresh rather than copied from the other worker, so no process state passes
// between the two.
RQ3CAACmdEditImportSpreadsheetFactory::RQ3CAACmdEditImportSpreadsheetFactory(
    const RQ3CAACmdEditImportSpreadsheetFactory&)
    : RQ3CAACmdFactory() {}

RQ3CAACmdEditImportSpreadsheetFactory& RQ3CAACmdEditImportSpreadsheetFactory::operator=(
    const RQ3CAACmdEditImportSpreadsheetFactory&) {
  return *this;
}

RQ3CAACmdEditImportSpreadsheetFactory::~RQ3CAACmdEditImportSpreadsheetFactory() = default;

HRESULT RQ3CAACmdEditImportSpreadsheetFactory::initClassVariables() { return 0; }

HRESULT RQ3CAACmdEditImportSpreadsheetFactory::startEditImportSpreadsheetProcess(int) {
  EMHOperation op(_CteCLASS_NAME, "startEditImportSpreadsheetProcess", EMHOperation::kReturnRecord);
  HRESULT rc = E_FAIL;
  if (PROCManager::getInstance()->setAsProcessSpreadsheetEditor() < 0) {
    op.fail(kErrFailed, "PROCManager::setProcessFromCommand");
  } else {
    if (FAILED(initiateProcess())) op.fail(kErrFailed, "initiateProcess");
    rc = checkFilesAndOpenEditor();
  }
  // Reached from both branches, so the release also follows a process kind that could not be set.
  releaseProcess();
  if (SOCKManagerForProgressBar::isInstantiated())
    SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(true);
  RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListErrors, false);
  return op.end(rc);
}

HRESULT RQ3CAACmdEditImportSpreadsheetFactory::checkFilesAndOpenEditor() {
  EMHOperation op(_CteCLASS_NAME, "checkFilesAndOpenEditor", EMHOperation::kUntraced);
  if (!_p_environment->manageMandatoryAttributesOnImport())
    return stopWith(kMsgNotConfigured, "This command is not available in the current configuration");

  const CATUnicodeString spreadsheet = _p_environment->getSpreadSheetPath();
  if (spreadsheet.IsNull() || !UTILFile::existingFile(spreadsheet))
    return stopWith(kMsgNoSpreadsheet, "The spreadsheet file does not exist");
  // Stays open until the function returns. The later name lookup is given the path, not this
  // stream, so having read the first line here does not affect it.
  OpenFile sheet{win_fopen(spreadsheet.CastToCharPtr(), "r")};
  if (!sheet.stream) return notOpened("Cannot open the spreadsheet file");
  char first[512];
  UTILFile::readLine(first, sheet.stream);
  // The whole line must match: "<menu>" followed by a blank is refused.
  if (CATUnicodeString(first) != kMenuLine)
    return stopWith(kMsgNotAMenu, "The spreadsheet format is not compatible with this command");

  const CATUnicodeString dataPath = _p_environment->getDataPath();
  if (dataPath.IsNull() || !UTILFile::existingFile(dataPath))
    return stopWith(kMsgNoDataFile, "The data file does not exist");
  OpenFile data{win_fopen(dataPath.CastToCharPtr(), "r")};
  if (!data.stream) return notOpened("Cannot open the data file");
  CATUnicodeString missing;
  // The line that could not be split is already in the journal; the run ends without the editor
  // and without a message in the list.
  if (!findMissingNames(data.stream, spreadsheet, missing)) return S_OK;
  if (!missing.IsNull()) {
    // The heading must be queued before the names, since the list shows its messages in the order
    // they were added.
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListErrors, kMsgNotReferenced);
    RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListErrors, missing, false);
    journal()->writeMsg("Part or Product not referenced in the sprdsht");
    return S_OK;
  }

  journal()->writeMsg("run SpreadsheetEditor...");
  if (_p_socket) _p_socket->runSprdshtEditor();
  // A cancellation is learnt from the result status, not from the request itself, so this test has
  // to come after it.
  if (_tools.getResultStatus() == RESULT_STATUS_CANCELLED) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return E_FAIL;
  }
  // The text is a format string, so the doubled sign writes a single "%".
  journal()->writeMsg("run SpreadsheetEditor...100%%");
  return S_OK;
}

// With a spreadsheet listing only Bracket.CATPart, the line "C:\work\Bolt.CATPart" is cut to
// "Bolt.CATPart", is not found, and makes missing "Bolt.CATPart "; a later "Nut.CATPart" extends
// it to "Bolt.CATPart Nut.CATPart ". An unknown name that occurs twice is added twice. When the
// result is false, missing may hold only part of the names.
bool RQ3CAACmdEditImportSpreadsheetFactory::findMissingNames(FILE* data, const CATUnicodeString& spreadsheet,
                                                             CATUnicodeString& missing) {
  CATUnicodeString line;
  // Whole lines: a long path must not come back as pieces taken for names.
  while (UTILFile::readLine(data, line)) {
    // A blank line names no file.
    if (line.IsNull()) continue;
    CATUnicodeString folder, name;
    if (FAILED(UTILFile::splitPathAndFileName(line, folder, name))) {
      journal()->writeMsg("UTILFile::splitPathAndFileName failed : %s", line.CastToCharPtr());
      return false;
    }
    if (!UTILFile::existingLineInFile(spreadsheet, name)) missing += name + " ";
  }
  return true;
}
