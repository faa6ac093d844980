/*
 * Asks the user for the documentation's index through a dialog that works by callbacks.
 * showFileOpenDialog stores the remembering folder, registers the callbacks and returns to its
 * caller; the rest happens when the user presses a button. OK checks the choice, saves its folder
 * and opens it, while a refused choice leaves the dialog up for another try. The object must
 * therefore be made with new, as it ends by requesting its own destruction.
 */
#include "RQ3CAACmdDocumentationFileBrowser.h"

#include "CATApplicationFrame.h"
#include "CATDlgDocument.h"
#include "CATMsgCatalog.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdDocumentationFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"

CATImplementClass(RQ3CAACmdDocumentationFileBrowser, Implementation, CATDlgFile, CATNull);

namespace {

const int kMsgNotTheIndex = 11184;
const int kMsgNotRemembered = 11183;
const char* const kIndex = "index.html";
const char* const kRememberedFile = "documentation";
const CATDlgStyle kStyle = 512;

// Null without an application frame; the dialog is then built without a parent.
CATDialog* mainWindow() {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  return frame ? frame->GetApplicationDocument() : nullptr;
}

// The dialog outlives the command's run: a message then comes within a run of its own.
void tell(int message) {
  // Only a run started here is released below: one already alive belongs to its command and must
  // go on. If init fails, the message is still shown and nothing is released.
  const bool ownRun = !RQ3CAACmdBaseCommand::isRunAlive() && SUCCEEDED(RQ3CAACmdBaseCommand::init());
  RQ3CAAIHMMessageDialog::showError(0, message);
  if (ownRun) RQ3CAACmdBaseCommand::release(1);
}

}  // namespace

RQ3CAACmdDocumentationFileBrowser::RQ3CAACmdDocumentationFileBrowser()
    : CATDlgFile(mainWindow(), "RQ3CAACmdDocumentationFileBrowser", kStyle) {
  SetTitle(CATMsgCatalog::BuildMessage("RQ3CAAIHMDocumenationFileBrowser",
                                       "RQ3CAAIHMDocumenationFileBrowser.Title"));
}

RQ3CAACmdDocumentationFileBrowser::~RQ3CAACmdDocumentationFileBrowser() = default;

void RQ3CAACmdDocumentationFileBrowser::showFileOpenDialog(const CATUnicodeString& rememberingFolder) {
  _remembering_folder = rememberingFolder;
  createFileDialog(kStyle, "HTML File (index.html)", kIndex);
  // The callbacks are registered before the dialog is shown, so no answer of the user can be
  // missed.
  AddAnalyseNotificationCB(this, GetDiaOKNotification(),
                           (CATCommandMethod)&RQ3CAACmdDocumentationFileBrowser::onOk, nullptr);
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(),
                           (CATCommandMethod)&RQ3CAACmdDocumentationFileBrowser::onCancel, nullptr);
  SetVisibility(CATDlgShow);
}

void RQ3CAACmdDocumentationFileBrowser::createFileDialog(int, const CATUnicodeString& description,
                                                         const CATString& pattern) {
  SetFilterStrings(&description, &pattern, 1);
}

int RQ3CAACmdDocumentationFileBrowser::openFileOk() {
  CATUnicodeString chosen;
  GetSelection(chosen);
  CATUnicodeString folder, name;
  UTILFile::splitPathAndFileName(chosen, folder, name);
  // Only the index itself: the folder remembered must hold the index the next run looks for.
  CATUnicodeString lower = name;
  lower.ToLower();
  // The directory test also refuses a folder that is itself named "index.html"; "INDEX.HTML"
  // passes, since the name was lowered first.
  if (!UTILFile::existingFile(chosen) || UTILFile::isAnExistingDirectory(chosen) || lower != kIndex) {
    tell(kMsgNotTheIndex);
    return 1;
  }
  // The result is not used: when the folder can't be remembered, the user gets message 11183 and
  // the chosen index is opened all the same.
  saveDocumentationPath(folder, _remembering_folder);
  RQ3CAACmdDocumentationFactory::openDocumentation(chosen);
  // Delayed because this runs inside the dialog's own callback, which still needs the object on
  // return.
  RequestDelayedDestruction();
  return 0;
}

HRESULT RQ3CAACmdDocumentationFileBrowser::saveDocumentationPath(const CATUnicodeString& documentationFolder,
                                                                 const CATUnicodeString& rememberingFolder) {
  // The folder made by the file system: no command interpreter reads its name.
  if (rememberingFolder.IsNull() || FAILED(UTILFile::createDirectories(rememberingFolder))) {
    tell(kMsgNotRemembered);
    return E_FAIL;
  }
  // The folder already ends with "\", so the file name is simply appended.
  UTILExchangeFile file(rememberingFolder + kRememberedFile);
  file.printf("%s\n", documentationFolder.CastToCharPtr());
  if (FAILED(file.commit())) {
    tell(kMsgNotRemembered);
    return E_FAIL;
  }
  return 0;
}

void RQ3CAACmdDocumentationFileBrowser::onOk(CATCommand*, CATNotification*, void*) { openFileOk(); }

void RQ3CAACmdDocumentationFileBrowser::onCancel(CATCommand*, CATNotification*, void*) {
  RequestDelayedDestruction();
}
