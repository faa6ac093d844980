#include "RQ3CAACmdDocumentationFactory.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "EMHOperation.h"
#include "ENVManager.h"
#include "RQ3CAACmdDocumentationFileBrowser.h"
#include "UTILFile.h"
#include "WinBase.h"
#include "WinCRT.h"
#include "WinUser.h"
#include "shellapi.h"

const CATUnicodeString RQ3CAACmdDocumentationFactory::_CteCLASS_NAME("RQ3CAACmdDocumentationFactory::");

namespace {

const char* const kIndex = "index.html";
const char* const kRememberedFile = "documentation";

// The text without its trailing separators.
CATUnicodeString withoutTrailingSeparator(const CATUnicodeString& text) {
  CATUnicodeString out;
  UTILFile::deleteSeparatorsAtEndOfPath(text, out);
  return out;
}

// The folder's index when it is there; empty otherwise.
CATUnicodeString indexIn(const CATUnicodeString& folder) {
  if (folder.IsNull()) return CATUnicodeString();
  const CATUnicodeString index = withoutTrailingSeparator(folder) + "\\" + kIndex;
  return UTILFile::existingFile(index) ? index : CATUnicodeString();
}

// The first line of the remembered-path file; empty when there is none.
CATUnicodeString rememberedFolder(const CATUnicodeString& file) {
  if (!UTILFile::existingFile(file)) return CATUnicodeString();
  FILE* stream = win_fopen(file.CastToCharPtr(), "r");
  if (!stream) return CATUnicodeString();
  char line[512] = {0};
  UTILFile::readLine(line, stream);
  fclose(stream);
  return CATUnicodeString(line);
}

}  // namespace

RQ3CAACmdDocumentationFactory::RQ3CAACmdDocumentationFactory() = default;
RQ3CAACmdDocumentationFactory::~RQ3CAACmdDocumentationFactory() = default;

HRESULT RQ3CAACmdDocumentationFactory::startDocumentationProcess(int) {
  EMHOperation op(_CteCLASS_NAME, "startDocumentationProcess");
  _index_path = CATUnicodeString();
  if (_p_environment) _index_path = indexIn(_p_environment->getDocDir());
  const CATUnicodeString remembering = rememberingFolder(_p_environment);
  if (_index_path.IsNull() && !remembering.IsNull())
    _index_path = indexIn(rememberedFolder(remembering + kRememberedFile));
  if (_index_path.IsNull()) {
    // The dialog goes on by itself once the run has ended.
    auto* browser = new RQ3CAACmdDocumentationFileBrowser();
    if (_p_environment) browser->SetDirectory(_p_environment->getKLIXV5Directory());
    browser->showFileOpenDialog(remembering);
  } else {
    openDocumentation(_index_path);
  }
  // The worker's model session goes with it: nothing was asked of it.
  releaseProcess();
  return op.end(0);
}

CATUnicodeString RQ3CAACmdDocumentationFactory::documentationAddress(const CATUnicodeString& indexPath) {
  CATUnicodeString path = indexPath;
  // "%" first: the escapes made after it are not escaped again.
  path.ReplaceAll("%", "%25");
  path.ReplaceAll(" ", "%20");
  path.ReplaceAll("#", "%23");
  path.ReplaceAll("^", "%5E");
  return CATUnicodeString("file:///") + path;
}

HRESULT RQ3CAACmdDocumentationFactory::openDocumentation(const CATUnicodeString& indexPath) {
  const CATUnicodeString address = documentationAddress(indexPath);
  const char* text = address.CastToCharPtr();
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 0) return E_FAIL;
  std::vector<WCHAR> wide(static_cast<size_t>(length));
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length) != length) return E_FAIL;
  // One document handed to its program: no command interpreter reads it.
  const HINSTANCE rc = ShellExecuteW(nullptr, u"open", wide.data(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<intptr_t>(rc) > 32 ? 0 : E_FAIL;
}

CATUnicodeString RQ3CAACmdDocumentationFactory::rememberingFolder(ENVManager* environment) {
  if (!environment) return CATUnicodeString();
  const CATUnicodeString config = withoutTrailingSeparator(environment->getConfigDir());
  if (config.IsNull()) return CATUnicodeString();
  // The installation folder as one name: "C:\Klix\V5" is "C-_Klix_V5".
  CATUnicodeString installation = withoutTrailingSeparator(environment->getKLIXV5Directory());
  installation.ReplaceAll("\\", "_");
  installation.ReplaceAll("/", "_");
  installation.ReplaceAll(":", "-");
  return config + "\\.Klix\\" + installation + "\\";
}
