// The small text files that the system and the companion exchange through the
// temporary directory: the selection files of a highlight or state-details
// request, the list of the documents in session, the import list, the display
// of the companion's log files, and the start of the web-client window.
#include <cstdio>
#include <vector>

#include "CATDocument.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATListOfCATFrmWindow.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAASideFileFormat.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"
#include "UTILThreads.h"
#include "WinBase.h"
#include "WinCRT.h"
#include "WinError.h"

using rq3tools::journal;

namespace {

// Reads and writes line-based text files in the temporary and import directories, and starts
// programs and windows that show information to the user. Both selection readers follow one path:
// readContext takes the head of the file, readBlocks gathers the lines of each block,
// readSelectionBalise splits them into values, and deleteSelectionFile decides whether the file
// stays. The two session writers share one path and one commit step, so each replaces the list of
// the other. The log displays queue the lines of a question first and then let displayLogFile ask
// it.
const CATUnicodeString kContext("<Context>");
const CATUnicodeString kContextEnd("</Context>");
const CATUnicodeString kSelection("<selection>");
const CATUnicodeString kSelectionEnd("</selection>");
const CATUnicodeString kPartNumber("<partnumber>");
const CATUnicodeString kPartNumberEnd("</partnumber>");
const CATUnicodeString kFileName("<filename>");
const CATUnicodeString kFileNameEnd("</filename>");
const CATUnicodeString kDisplayBatch("displayLogFile.bat");
const CATUnicodeString kBackupList("backupList");
const CATUnicodeString kCheckEnvLog("catia_check_env.log");
// Number under which the callers of displayLogFile queue their message lines; displayLogFile shows
// the question with the same number, so both sides must use this constant.
const int kLogQuestionList = 11230;
const int kWebClientErrorList = 11236;
// The one answer on which displayLogFile goes on.
const int kYes = 3;

// A line of a file read with the line reader; `end` tells whether the read
// met the end of the file (its text then ends the file without a line end).
struct Line {
  CATUnicodeString text;
  bool end = false;
};

// The end flag is taken after the read, so a last line without a line end comes back with its text
// and with end set. Callers have to choose whether to use that text.
Line readLine(FILE* stream) {
  Line line;
  UTILFile::readLine(stream, line.text);
  line.end = feof(stream) != 0;
  return line;
}

// The context lines of a selection file; false (journalled) when they are wrong.
bool readContext(FILE* stream, bool optional, CATListValCATUnicodeString* contexts,
                 CATUnicodeString* context) {
  // Expects three lines: opening tag, value, closing tag, compared exactly. An empty value is not
  // appended to contexts, but it is stored in context; either pointer may be null.
  const Line first = readLine(stream);
  if (first.text != kContext) {
    if (optional) return true;  // the line is dropped: the blocks follow
    journal()->writeMsg("ERROR : There is no balise context.");
    return false;
  }
  const Line value = readLine(stream);
  if (contexts && !value.text.IsNull()) contexts->Append(value.text);
  if (context) *context = value.text;
  if (readLine(stream).text != kContextEnd) {
    journal()->writeMsg("ERROR : There is no close balise context.");
    return false;
  }
  return true;
}

// The selection blocks after the context part; the first `taken` part numbers
// and file names of each block are appended. A block that has fewer is
// skipped with an error record when `whole` is set, else completed with empty
// texts; either way the two lists stay aligned.
HRESULT readBlocks(RQ3CAAToolsCommon& tools, FILE* stream, int taken, bool whole,
                   CATListValCATUnicodeString& partNumbers, CATListValCATUnicodeString& fileNames) {
  // A file that ends with its context part is accepted as a request without blocks.
  if (feof(stream)) return S_OK;
  while (true) {
    Line line;
    do {
      line = readLine(stream);
      // Meeting the end between two blocks is the normal finish. Text on an unterminated last line
      // is not looked at here.
      if (line.end) {
        journal()->writeMsg("End of file reached.");
        return S_OK;
      }
    } while (line.text.IsNull());
    if (line.text != kSelection) {
      journal()->writeMsg("ERROR : File format is wrong (no balise selection).");
      return E_FAIL;
    }
    // The opening tag is stored too; readSelectionBalise passes over lines that are neither a part
    // number tag nor a file name tag.
    TYPVectorCATUnicodeString block;
    block.push_back(line.text);
    while (true) {
      line = readLine(stream);
      // Tested before the closing tag, so the line that closes a block needs a line end even when
      // it is the last one of the file. Blocks appended earlier stay in the lists after this
      // failure.
      if (line.end) {
        journal()->writeMsg("ERROR : The selection balise is wrong.");
        return E_FAIL;
      }
      if (line.text == kSelectionEnd) break;
      block.push_back(line.text);
    }
    TYPVectorCATUnicodeString parts, files;
    if (FAILED(tools.readSelectionBalise(block, &parts, &files))) {
      journal()->writeMsg("ERROR : readSelectionBalise is failed.");
      return E_FAIL;
    }
    // With taken at 3, a block of 3 part numbers and 2 file names is skipped if whole is set, and
    // reading goes on with the next block. Values beyond the first taken ones are ignored.
    if (whole && (parts.size() < taken || files.size() < taken)) {
      journal()->writeMsg(
          "ERROR : A selection balise holds %d partnumber and %d filename instead of %d: skipped.",
          static_cast<int>(parts.size()), static_cast<int>(files.size()), taken);
      EMHManager::getInstance()->writeMsg(RQ3CAAToolsCommon::_CteCLASS_NAME + "readHighlightFile", 9001,
                                          "selection balise");
    } else {
      // Each round appends one entry to both lists. With taken at 1, a block holding just the part
      // number P1 gives P1 and an empty file name.
      for (int k = 0; k < taken; ++k) {
        partNumbers.Append(k < parts.size() ? parts[k] : CATUnicodeString());
        fileNames.Append(k < files.size() ? files[k] : CATUnicodeString());
      }
    }
    if (feof(stream)) return S_OK;
  }
}

// A selection file is kept when the process asks for it, for the state-details
// update and in debug mode; otherwise it is gone once read.
void deleteSelectionFile(ENVManager* env, const CATUnicodeString& path) {
  // The caller must have checked env. Without a PROCManager, debug mode alone decides whether the
  // file is kept.
  PROCManager* process = PROCManager::getInstance();
  const bool keep = (process && (!process->manageDocumentsOfStatusWindowFileDeletion() ||
                                 process->isCommandStateDetailsUpdate())) ||
                    env->isDebugModeEnable();
  if (!keep) UTILFile::deleteFile(path);
}

// The list file written anew, whole or not at all: it takes the place of an
// old one only once complete.
CATUnicodeString sessionListPath(ENVManager* env) {
  return env->getTempDirectory() + _CteCAD_FILES_IN_SESSION_TXT;
}

// The session list takes its final place here, so both writers must call this after their last
// printf and treat its failure as their own.
HRESULT commitSessionList(UTILExchangeFile& file, const EMHOperation& trace) {
  if (SUCCEEDED(file.commit())) return S_OK;
  trace.fail(9003, file.failure());
  return E_FAIL;
}

}  // namespace

// ---- Selection files -----------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::readHighlightFile(bool anyHighlight, CATListValCATUnicodeString& contexts,
                                             CATListValCATUnicodeString& partNumbers,
                                             CATListValCATUnicodeString& fileNames) {
  // The running command decides how many pairs a block must hold: 3 for the two item revision and
  // CATIAQV commands, which win over anyHighlight, and 1 if only that flag is set. With neither,
  // the file is not even opened. The lists are appended to, not emptied.
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "readHighlightFile", EMHOperation::kNoResult);
  PROCManager* process = PROCManager::getInstance();
  int taken = 0;
  if (process && (process->isCommandHighlightItemRevision() || process->isCommandHighlightInCATIAQV()))
    taken = 3;  // three documents stand for one object
  else if (anyHighlight)
    taken = 1;
  if (taken == 0) {
    journal()->writeMsg("wrong command for highlight.");
    return trace.end(E_FAIL);
  }
  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.fail(9002, "p_env", E_FAIL);
  const CATUnicodeString path = env->getTempDirectory() + _CteHIGHLIGHT_V01_TXT;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) {
    journal()->writeMsg("There is no file.");
    return trace.end(E_FAIL);
  }
  HRESULT rc = readContext(stream, true, &contexts, nullptr) ? S_OK : E_FAIL;
  if (SUCCEEDED(rc)) rc = readBlocks(*this, stream, taken, true, partNumbers, fileNames);
  // Closed before the deletion, since Windows does not delete a file that is still open in this
  // way. The deletion also follows a failed read, so a wrong file is not met again by the next
  // request unless it is kept.
  fclose(stream);
  deleteSelectionFile(env, path);
  return trace.end(rc);
}

// Differs from readHighlightFile in its rules: the context part is required, one pair is taken
// from each block, and a missing part number or file name becomes an empty text instead of
// dropping the block. The two lists are appended to.
HRESULT RQ3CAAToolsCommon::readListOfElements(CATUnicodeString& context,
                                              CATListValCATUnicodeString& partNumbers,
                                              CATListValCATUnicodeString& fileNames) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "readListOfElements", EMHOperation::kNoResult);
  context = CATUnicodeString();
  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.fail(9002, "p_env", E_FAIL);
  const CATUnicodeString path = env->getTempDirectory() + _CteDOCUMENTS_OF_STATUS_WINDOW_XML;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) {
    journal()->writeMsg("There is no file.");
    return trace.end(E_FAIL);
  }
  HRESULT rc = readContext(stream, false, nullptr, &context) ? S_OK : E_FAIL;
  if (SUCCEEDED(rc)) rc = readBlocks(*this, stream, 1, false, partNumbers, fileNames);
  fclose(stream);
  deleteSelectionFile(env, path);
  return trace.end(rc);
}

// Splits the lines of one block into part numbers and file names, each value being framed by its
// own two tag lines. The two results are emptied first and do not have to be of equal size;
// readBlocks deals with the difference.
HRESULT RQ3CAAToolsCommon::readSelectionBalise(const TYPVectorCATUnicodeString& lines,
                                               TYPVectorCATUnicodeString* partNumbers,
                                               TYPVectorCATUnicodeString* fileNames) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "readSelectionBalise", EMHOperation::kNoResult);
  if (!partNumbers || !fileNames) return trace.end(E_FAIL);
  partNumbers->clear();
  fileNames->clear();
  const int size = lines.size();
  // The index moves by 1 over other lines and by 3 over a tag, its value and its closing tag. With
  // the selection tag at 0, a part number tag at 1 and a file name tag at 4, i goes 0, 1, 4, 7.
  for (int i = 0; i < size;) {
    TYPVectorCATUnicodeString* values = nullptr;
    const CATUnicodeString* closing = nullptr;
    if (lines[i] == kPartNumber) {
      values = partNumbers;
      closing = &kPartNumberEnd;
    } else if (lines[i] == kFileName) {
      values = fileNames;
      closing = &kFileNameEnd;
    }
    if (!values) {
      ++i;
      continue;
    }
    // The value, then the closing tag (in any letter case).
    if (i + 2 >= size || lines[i + 2].Compare(*closing) == 0) {
      journal()->writeMsg("ERROR : There is no end balise.");
      return trace.end(E_FAIL);
    }
    values->push_back(lines[i + 1]);
    i += 3;
  }
  // Looks at the first value of each kind only. One of the two being filled is enough; a block
  // where both are missing or empty identifies no document and is refused.
  const bool noPartNumber = partNumbers->size() == 0 || (*partNumbers)[0].IsNull();
  const bool noFileName = fileNames->size() == 0 || (*fileNames)[0].IsNull();
  if (noPartNumber && noFileName) {
    journal()->writeMsg("ERROR : filename and partnumber are empty.");
    return trace.end(E_FAIL);
  }
  return trace.end(S_OK);
}

// ---- The documents in session ------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::writeCADFilesInSessionFile() {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "writeCADFilesInSessionFile",
                     EMHOperation::kNoResult);
  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.fail(9002, "p_env", E_FAIL);
  UTILExchangeFile stream(sessionListPath(env));
  CATListPtrCATDocument documents;
  HRESULT rc = getDocumentsInSession(documents, CATUnicodeString());
  if (FAILED(rc)) {
    // The commit below still takes place, with no line written, so names from an earlier session
    // list are not passed on as current ones.
    trace.fail(9003, "RQ3CAAToolsCommon::getDocumentsInSession(...)");
  } else {
    for (int i = 1; i <= documents.Size(); ++i) {
      if (!documents[i]) continue;
      CATUnicodeString directory, fileName;
      UTILFile::splitPathAndFileName(documents[i]->StorageName(), directory, fileName);
      stream.printf("%s\n", fileName.CastToCharPtr());
    }
  }
  if (FAILED(commitSessionList(stream, trace))) return trace.end(E_FAIL);
  return trace.end(rc);
}

// Lists the documents that have a window in the current layout, where writeCADFilesInSessionFile
// goes by the documents themselves. Web client windows are left out.
HRESULT RQ3CAAToolsCommon::writeCADFilesInSessionFileForStateDetails() {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "writeCADFilesInSessionFileForStateDetails",
                     EMHOperation::kNoResult);
  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.fail(9002, "p_env", E_FAIL);
  // Without a layout there is no list to give: an old one would describe another session.
  const CATUnicodeString path = sessionListPath(env);
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) {
    if (UTILFile::existingFile(path)) UTILFile::deleteFile(path);
    trace.fail(9003, "CATFrmLayout::GetCurrentLayout");
    return trace.end(E_FAIL);
  }
  UTILExchangeFile stream(path);
  QVManager* webClient = QVManager::getInstance();
  const CATListPtrCATFrmWindow windows = layout->GetWindowList();
  for (int i = 1; i <= windows.Size(); ++i) {
    // Stays 0 when there is no web client manager, and the window is then handled as a document
    // window.
    unsigned char isWebClient = 0;
    if (webClient) webClient->isAnQVWindow(windows[i], isWebClient);
    if (isWebClient) continue;
    CATUnicodeString fileName;
    // A window that gives no document name is passed over without affecting the result.
    if (SUCCEEDED(getDocumentNameFromWindow(windows[i], fileName)))
      stream.printf("%s\n", fileName.CastToCharPtr());
  }
  return trace.end(commitSessionList(stream, trace));
}

// ---- The import list -------------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::readDataFile(CATListValCATUnicodeString& lines) {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "readDataFile", EMHOperation::kNoResult);
  lines.RemoveAll();
  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.fail(9003, "p_env", S_OK);
  const CATUnicodeString path = env->getImportPath() + _CteDATA_TXT;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) return trace.fail(9002, " p_data_file", E_FAIL);
  Line line;
  // The line is appended before the end is tested, so a last line without a line end is kept. An
  // empty file therefore gives one entry, not an empty list.
  do {
    line = readLine(stream);
    lines.Append(line.text);
  } while (!line.end);
  fclose(stream);
  return trace.end(S_OK);
}

// ---- The companion's log files ---------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::displayLogFile(const CATUnicodeString& fullFileName) {
  // Asks the user first, and any answer other than kYes ends with S_OK and nothing started. The
  // caller must have queued the lines of the question under kLogQuestionList beforehand.
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "displayLogFile", EMHOperation::kNoResult);
  if (RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(kLogQuestionList, false) != kYes)
    return trace.end(S_OK);
  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.fail(9002, "p_env", E_FAIL);
  CATUnicodeString bin;
  // This code is what the method returns at the end; a process that fails to start is journalled
  // and does not change it.
  const HRESULT rc = env->getBinPath(bin);
  const CATUnicodeString program =
      bin + env->getKLIXOperatingSystem() + UTILFile::getPathSeparator() + kDisplayBatch;

  // The file name is one argument whatever it holds (blanks, quotes, shell
  // characters): the command line is made from the argument vector, and the
  // program inherits no handle of the host.
  CATListValCATUnicodeString arguments;
  arguments.Append(program);
  arguments.Append(fullFileName);
  const CATUnicodeString commandLine = UTILThreads::commandLineOf(arguments);
  journal()->writeMsg("Execute cmd : %s.", commandLine.CastToCharPtr());

  const char* ansi = commandLine.CastToCharPtr();
  // Asks for the needed size first. The length of -1 makes the count include the terminating zero,
  // so a command line of 10 single-byte characters gives 11.
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
  // CreateProcessW may write into the command line, so it needs a buffer of its own that can be
  // changed. At least one zero element is made, which leaves a valid empty text if the conversion
  // fails.
  std::vector<WCHAR> wide(static_cast<size_t>(length > 0 ? length : 1), 0);
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide.data(), length);
  STARTUPINFOW startup{};
  // Windows reads the size from this field to know the structure it was given; the other fields
  // stay zero.
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // No application name is given, so Windows takes the program from the first part of the command
  // line. This is why the program is the first entry of the arguments.
  if (CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE,
                     CREATE_NO_WINDOW | CREATE_DEFAULT_ERROR_MODE | DETACHED_PROCESS, nullptr, nullptr,
                     &startup, &started)) {
    journal()->writeMsg("Call to CreateProcess success");
    // Closing the two handles does not end the started process; it runs on alone and nothing here
    // waits for it. Left open, they would remain with the host until it ends.
    if (!CloseHandle(started.hProcess))
      journal()->writeMsg("Unable to close handle 1 %d", static_cast<int>(GetLastError()));
    if (!CloseHandle(started.hThread))
      journal()->writeMsg("Unable to close handle 2 %d", static_cast<int>(GetLastError()));
  } else {
    journal()->writeMsg("Call to CreateProcess failure %d", static_cast<int>(GetLastError()));
  }
  return trace.end(rc);
}

// Returns S_OK in all cases: a missing file means there is nothing to show, and the result of
// displayLogFile is not passed on.
HRESULT RQ3CAAToolsCommon::displayBackupListFile() {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "displayBackupListFile", EMHOperation::kNoResult);
  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.end(S_OK);
  const CATUnicodeString path = env->getTempDirectory() + kBackupList;
  if (UTILFile::existingFile(path)) {
    // The two lines are queued only once the file is known to exist, so that they are followed at
    // once by the question that shows them.
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kLogQuestionList, 11529);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kLogQuestionList, 11530);
    displayLogFile(path);
  }
  return trace.end(S_OK);
}

// Like displayBackupListFile, but shows a copy of the log and returns S_OK whatever happens.
HRESULT RQ3CAAToolsCommon::displayCatiaCheckEnvLogFile() {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "displayCatiaCheckEnvLogFile",
                     EMHOperation::kNoResult);
  ENVManager* env = ENVManager::getInstance();
  if (!env) return trace.end(S_OK);
  const CATUnicodeString path = env->getTempDirectory() + kCheckEnvLog;
  if (UTILFile::existingFile(path)) {
    // The extension is added to the full name, so catia_check_env.log is copied to
    // catia_check_env.log.txt. If the copy fails, no question is asked; the copy is not removed
    // here.
    const CATUnicodeString copy = path + ".txt";
    if (SUCCEEDED(UTILFile::copyFile(path, copy))) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kLogQuestionList, 11527);
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kLogQuestionList, 11528);
      displayLogFile(copy);
    }
  }
  return trace.end(S_OK);
}

// ---- The web client ----------------------------------------------------------------------------

HRESULT RQ3CAAToolsCommon::startQuillView() {
  EMHOperation trace(RQ3CAAToolsCommon::_CteCLASS_NAME, "startQuillView", EMHOperation::kNoResult);
  QVManager* webClient = QVManager::getInstance();
  if (!webClient) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kWebClientErrorList, 11548);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kWebClientErrorList, 20039);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kWebClientErrorList, false);
    return trace.end(E_FAIL);
  }
  if (!webClient->isOpen()) {
    const HRESULT rc = webClient->openWindow();
    // A failed opening is recorded, and its code still goes back to the caller unchanged.
    if (FAILED(rc)) trace.fail(9003, "QVManager::openWindow()");
    return trace.end(rc);
  }
  return trace.end(webClient->toFront());
}
