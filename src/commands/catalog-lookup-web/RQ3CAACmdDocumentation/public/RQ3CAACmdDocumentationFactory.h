// The worker of the documentation command: it finds the documentation's
// "index.html" and opens it, or asks the user for it.
//
// The index is looked for in the folder of the configuration key
// "Klix_doc_dir", then in the folder remembered for this installation: the
// first line of the file "documentation" in the folder
//   <configuration folder>\.Klix\<installation folder made one name>
// (the installation folder's "\" and "/" made "_", its ":" made "-"). When
// neither holds it, the file dialog (RQ3CAACmdDocumentationFileBrowser.h)
// asks for it, remembers its folder and opens it; the run ends meanwhile.
//
// The index opens through the shell's open of a document (ShellExecuteW) as
// the address "file:///" and the path, "%", " ", "#" and "^" escaped: one
// argument that no command interpreter reads, so whatever the path holds
// ("&", "|", quotes) opens that file and nothing else.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdDocumentationFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdDocumentationFactory::"

  RQ3CAACmdDocumentationFactory();
  ~RQ3CAACmdDocumentationFactory();

  // The index found and opened, or the file dialog shown; the command
  // identifier is not used. 0 (also when the browser could not be started).
  HRESULT startDocumentationProcess(int command);

  // The address of the index: "file:///" and the path with "%" made "%25",
  // " " "%20", "#" "%23" and "^" "%5E" (the "%" first: a path holding "%20"
  // names that folder, not a blank).
  static CATUnicodeString documentationAddress(const CATUnicodeString& indexPath);
  // Hands that address to the shell's open of a document; E_FAIL when the
  // shell refused it.
  static HRESULT openDocumentation(const CATUnicodeString& indexPath);
  // The folder the documentation folder is remembered in for the installation
  // (configuration folder, ".Klix", the installation's name, each followed by
  // "\"); empty without configuration folder.
  static CATUnicodeString rememberingFolder(class ENVManager* environment);

 private:
  CATUnicodeString _index_path;  // the index found; empty before
};
