#include "RQ3CAAToolsSpreadsheet.h"

#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "UTILFile.h"
#include "WinCRT.h"
#include "WinError.h"

const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteCLASS_NAME("RQ3CAAToolsSpreadsheet::");
const int RQ3CAAToolsSpreadsheet::_CteMENU_GEO_COMPUTE_OPTION_INDEX = 4;
const int RQ3CAAToolsSpreadsheet::_CteMENU_MGTHIDESHOW_OPTION_INDEX = 10;
const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteBALISE_MENU_START("<menu>");
const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteBALISE_MENU_END("</menu>");

namespace {

// The next line (at most 511 bytes, line end removed); false at the end of the file.
bool nextLine(FILE* stream, CATUnicodeString& line) {
  char buffer[512];
  UTILFile::readLine(buffer, stream);
  if (buffer[0] == '\0' && feof(stream)) return false;
  line = buffer;
  return true;
}

}  // namespace

HRESULT RQ3CAAToolsSpreadsheet::getOptionValueFromImportSprdSht(int index, CATUnicodeString& value) {
  const CATUnicodeString context = _CteCLASS_NAME + "getOptionValueFromImportSprdSht";
  JNLManager::getInstance()->writeFunctionBegin(context.CastToCharPtr());
  value = "";

  HRESULT rc = S_OK;
  const CATUnicodeString path = ENVManager::getInstance()->getSpreadSheetPath();
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) {
    EMHManager::getInstance()->writeMsg(context, 501, path);
    rc = E_FAIL;
  } else {
    CATUnicodeString first;
    CATListValCATUnicodeString options;
    if (!nextLine(stream, first) || first != _CteBALISE_MENU_START) {
      EMHManager::getInstance()->writeMsg(context, 9112, CATUnicodeString());
      rc = E_FAIL;
    } else if (FAILED(readBaliseInfos(stream, _CteBALISE_MENU_END, options))) {
      EMHManager::getInstance()->writeMsg(context, 9004, "readBaliseInfos");
      rc = E_FAIL;
    } else if (index < 1 || index > options.Size()) {
      EMHManager::getInstance()->writeMsg(context, 9101, "i_option");
      rc = E_FAIL;
    } else {
      value = options[index];
    }
    fclose(stream);
  }
  JNLManager::getInstance()->writeFunctionEnd(context.CastToCharPtr(), rc);
  return rc;
}

HRESULT RQ3CAAToolsSpreadsheet::readBaliseInfos(FILE* stream, const CATUnicodeString& closingTag,
                                                CATListValCATUnicodeString& lines) {
  lines.RemoveAll();
  CATUnicodeString line;
  while (nextLine(stream, line)) {
    if (line == closingTag) return S_OK;
    lines.Append(line);
  }
  lines.RemoveAll();
  return E_FAIL;
}
