// The file dialog of the documentation command: the host's file dialog,
// child of CATIA's main window, in which the user chooses the documentation's
// "index.html". A good choice is remembered for the installation and opened
// (RQ3CAACmdDocumentationFactory.h), and the dialog destroys itself; another
// file shows message 11184 and the dialog stays. A Cancel destroys it too.
//
//   auto* browser = new RQ3CAACmdDocumentationFileBrowser();
//   browser->SetDirectory(installationFolder);
//   browser->showFileOpenDialog(rememberingFolder);  // goes on by itself
//
// The dialog outlives the command's run: what it shows then, it shows within
// a short run of its own (RQ3CAACmdBaseCommand::init). Host user-interface
// thread only.
#pragma once

#include "CATDlgFile.h"
#include "CATString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATCommand;
class CATNotification;

class RQ3CAACmdDocumentationFileBrowser : public CATDlgFile {
  CATDeclareClass;

 public:
  // Style 512; the title of key "RQ3CAAIHMDocumenationFileBrowser.Title" of the
  // catalogue "RQ3CAAIHMDocumenationFileBrowser" (empty when missing).
  RQ3CAACmdDocumentationFileBrowser();
  ~RQ3CAACmdDocumentationFileBrowser() override;

  // Remembers the folder, sets the one filter "HTML File (index.html)" and
  // shows the dialog.
  void showFileOpenDialog(const CATUnicodeString& rememberingFolder);
  void createFileDialog(int style, const CATUnicodeString& description, const CATString& pattern);
  // The OK callback: 0 when the choice was an existing file named
  // "index.html" (any case), then remembered and opened; 1 after message 11184.
  int openFileOk();
  // Writes the documentation folder as the one line of the remembering
  // folder's "documentation", the folder made first when missing; message
  // 11183 when that cannot be done. 0 or E_FAIL.
  HRESULT saveDocumentationPath(const CATUnicodeString& documentationFolder,
                                const CATUnicodeString& rememberingFolder);

 private:
  void onOk(CATCommand* sender, CATNotification* notification, void* data);
  void onCancel(CATCommand* sender, CATNotification* notification, void* data);

  CATUnicodeString _remembering_folder;
};
