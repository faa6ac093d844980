/*
 * Reads the import spreadsheet, a text file whose tags each stand alone on a line, from the path
 * ENVManager gives. Two entry points open it on their own and share nothing between calls: one
 * returns a single option of the leading menu block, the other collects a main-body option per
 * CATPart document. Both want the menu tag as the very first line and leave it to readBaliseInfos
 * to gather the lines up to a closing tag. The stream only moves forward, so the menu has to be
 * consumed before the documents are searched.
 */
#include "RQ3CAAToolsSpreadsheet.h"

#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPMapCATUnicodeStringPVoidIterator.h"
#include "UTILFile.h"
#include "WinCRT.h"
#include "WinError.h"

const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteCLASS_NAME("RQ3CAAToolsSpreadsheet::");
const int RQ3CAAToolsSpreadsheet::_CteMENU_GEO_COMPUTE_OPTION_INDEX = 4;
// Counted from 1, like the list it indexes: the ninth line after the opening menu tag.
const int RQ3CAAToolsSpreadsheet::_CteMENU_MAIN_BODY_OPTION_INDEX = 9;
const int RQ3CAAToolsSpreadsheet::_CteMENU_MGTHIDESHOW_OPTION_INDEX = 10;
const int RQ3CAAToolsSpreadsheet::_CteOPTS_MAIN_BODY_INDEX = 1;
const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteBALISE_MENU_START("<menu>");
const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteBALISE_MENU_END("</menu>");
const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteBALISE_DOC_START("<doc>");
const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteBALISE_OPTS_START("<opts>");
const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteBALISE_OPTS_END("</opts>");
const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteBALISE_MAIN_BODY_ONLY_START("<main_body_only>");
const CATUnicodeString RQ3CAAToolsSpreadsheet::_CteBALISE_MAIN_BODY_ONLY_END("</main_body_only>");

namespace {

// The next whole line (line end removed); false at the end of the file.
bool nextLine(FILE* stream, CATUnicodeString& line) {
  CATUnicodeString read;
  UTILFile::readLine(stream, read);
  // An empty read is the end only when feof agrees, so a blank line comes back as an empty line
  // and the options after it keep their positions.
  if (read.IsNull() && feof(stream)) return false;
  line = read;
  return true;
}

// Reads forward to the line equal to the tag; false at the end of the file.
bool skipTo(FILE* stream, const CATUnicodeString& tag) {
  CATUnicodeString line;
  // The matching line is consumed too: the next read gives the line after the tag.
  while (nextLine(stream, line))
    if (line == tag) return true;
  return false;
}

// The map holds its strings as void pointers, so they are cast back to the type they were created
// with before they are deleted.
void deleteValues(TYPMapCATUnicodeStringPVoid& map) {
  for (TYPMapCATUnicodeStringPVoidIterator it = map.beginIterator(); !it.end(); it.next())
    delete static_cast<CATUnicodeString*>(it.getObject());
  map.clear();
}

}  // namespace

// index counts from 1: with three option lines, 1 to 3 are accepted while 0 and 4 fail. The whole
// menu is read before the index is checked, so a missing closing tag fails even for an early
// option. On failure value stays empty.
HRESULT RQ3CAAToolsSpreadsheet::getOptionValueFromImportSprdSht(int index, CATUnicodeString& value) {
  EMHOperation op(_CteCLASS_NAME, "getOptionValueFromImportSprdSht");
  value = "";

  HRESULT rc = S_OK;
  const CATUnicodeString path = ENVManager::getInstance()->getSpreadSheetPath();
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) {
    op.fail(501, path);
    rc = E_FAIL;
  } else {
    CATUnicodeString first;
    CATListValCATUnicodeString options;
    if (!nextLine(stream, first) || first != _CteBALISE_MENU_START) {
      op.fail(9112);
      rc = E_FAIL;
    } else if (FAILED(readBaliseInfos(stream, _CteBALISE_MENU_END, options))) {
      op.fail(9004, "readBaliseInfos");
      rc = E_FAIL;
    } else if (index < 1 || index > options.Size()) {
      op.fail(9101, "i_option");
      rc = E_FAIL;
    } else {
      value = options[index];
    }
    fclose(stream);
  }
  return op.end(rc);
}

HRESULT RQ3CAAToolsSpreadsheet::readBaliseInfos(FILE* stream, const CATUnicodeString& closingTag,
                                                CATListValCATUnicodeString& lines) {
  lines.RemoveAll();
  CATUnicodeString line;
  while (nextLine(stream, line)) {
    if (line == closingTag) return S_OK;
    lines.Append(line);
  }
  // A block cut off by the end of the file leaves no partial lines: the caller gets the whole
  // block or an empty list.
  lines.RemoveAll();
  return E_FAIL;
}

// On return the map holds heap strings under the CATPart names, to be deleted by whoever empties
// it. Running out of tags ends the search with rc still a success and the entries found so far
// kept; only a bad menu or an unclosed option block fails, and then the map is empty.
HRESULT RQ3CAAToolsSpreadsheet::getCATPartMainBodyOption(TYPMapCATUnicodeStringPVoid& mainBodyOptions) {
  EMHOperation op(_CteCLASS_NAME, "getCATPartMainBodyOption");
  JNLManager* journal = JNLManager::getInstance();
  mainBodyOptions.clear();
  ENVManager* env = ENVManager::getInstance();
  const CATUnicodeString importDirectory = env ? env->getImportPath() : CATUnicodeString();
  const CATUnicodeString path = env ? env->getSpreadSheetPath() : CATUnicodeString();
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) {
    journal->writeMsg("Cannot open file %s", path.CastToCharPtr());
    return op.end(E_FAIL);
  }

  HRESULT rc = S_OK;
  CATUnicodeString line;
  CATListValCATUnicodeString menu;
  if (!nextLine(stream, line) || line != _CteBALISE_MENU_START) {
    journal->writeMsg("Invalid spreadsheet format");
    rc = E_FAIL;
  } else {
    rc = readBaliseInfos(stream, _CteBALISE_MENU_END, menu);
  }
  // A menu of eight lines, or one that could not be read, gives an empty default; with nine or
  // more the ninth is taken.
  const CATUnicodeString byDefault = menu.Size() >= _CteMENU_MAIN_BODY_OPTION_INDEX
                                         ? menu[_CteMENU_MAIN_BODY_OPTION_INDEX]
                                         : CATUnicodeString();

  // The searches go forward whatever lies between: a block without its options
  // takes those of the next block that has them.
  CATUnicodeString name;
  // rc comes first, so a bad menu keeps the loop from starting. The line right after the document
  // tag is taken as the name.
  while (SUCCEEDED(rc) && skipTo(stream, _CteBALISE_DOC_START) && nextLine(stream, name)) {
    // The first block read for a name wins; a repeated name goes straight on to the next document
    // tag.
    if (!UTILFile::isACATPart(name) || mainBodyOptions.find(name, CATUnicodeString())) continue;
    if (!skipTo(stream, _CteBALISE_OPTS_START)) break;
    if (!skipTo(stream, _CteBALISE_MAIN_BODY_ONLY_START)) {
      journal->writeMsg("There is non balise main_body_only for [%s]",
                        (importDirectory + name).CastToCharPtr());
      break;
    }
    CATListValCATUnicodeString block;
    rc = readBaliseInfos(stream, _CteBALISE_MAIN_BODY_ONLY_END, block);
    if (FAILED(rc)) {
      journal->writeMsg("Invalid spreadsheet format");
      deleteValues(mainBodyOptions);
      break;
    }
    // A block with no line (size 0, below index 1) takes the menu default; otherwise its first
    // line is used, even a blank one.
    auto* value = new CATUnicodeString(
        block.Size() >= _CteOPTS_MAIN_BODY_INDEX ? block[_CteOPTS_MAIN_BODY_INDEX] : byDefault);
    // A refused insert leaves the string with no holder, so it is deleted here.
    if (!mainBodyOptions.insert(name, value, "CATUnicodeString")) delete value;
  }
  fclose(stream);
  return op.end(rc);
}
