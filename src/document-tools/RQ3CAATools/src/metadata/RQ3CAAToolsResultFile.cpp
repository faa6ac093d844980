// The result file "results" that the companion writes in the temporary
// directory as its answer to a request (and that the system writes itself when
// a process of its own is cancelled or fails), the session identifier sent with
// the lock, and the check of the temporary directories.
#include <cstdio>

#include "CATLib.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "WinBase.h"
#include "WinCRT.h"
#include "WinError.h"

namespace {

const char* const kStatusOk = ":ok";
const char* const kStatusCancel = ":cancel";
const char* const kStatusUserCancel = ":user_cancel";
const char* const kHostedClient = "QV";

// One whole line (line end removed); `more` turns false once the end of the
// file was met.
CATUnicodeString readOneLine(FILE* stream, bool& more) {
  CATUnicodeString line;
  UTILFile::readLine(stream, line);
  more = feof(stream) == 0;
  return line;
}

EnumResultStatus statusOf(const CATUnicodeString& line) {
  if (line == kStatusCancel || line == kStatusUserCancel) return RESULT_STATUS_CANCELLED;
  if (line == kStatusOk) return RESULT_STATUS_OK;
  return RESULT_STATUS_ERROR;
}

// The session's identifier: one per process, made on first use.
CATUnicodeString& sessionUuid() {
  static CATUnicodeString uuid;
  return uuid;
}

}  // namespace

HRESULT RQ3CAAToolsCommon::createResultFile(CATUnicodeString text) {
  EMHOperation op(_CteCLASS_NAME, "createResultFile");
  ENVManager* env = ENVManager::getInstance();
  if (!env) return op.fail(9002, "p_env", E_FAIL);
  // Written whole under a name beside it, then put in its place in one step:
  // the next phase reads the old file or the new one, never half a line.
  UTILExchangeFile file(env->getTempDirectory() + _CteRESULTS);
  file.printf("%s\n", text.CastToCharPtr());
  if (FAILED(file.commit())) return op.fail(9003, file.failure(), E_FAIL);
  return op.end(S_OK);
}

EnumResultStatus RQ3CAAToolsCommon::getResultStatus() {
  EMHOperation op(_CteCLASS_NAME, "getResultStatus");
  JNLManager* journal = JNLManager::getInstance();
  EnumResultStatus status = RESULT_STATUS_ERROR;
  if (ENVManager* env = ENVManager::getInstance()) {
    const CATUnicodeString path = env->getTempDirectory() + _CteRESULTS;
    if (FILE* stream = win_fopen(path.CastToCharPtr(), "r")) {
      bool more = true;
      status = statusOf(readOneLine(stream, more));
      fclose(stream);
    } else {
      journal->writeMsg("Unable to open result file %s", path.CastToCharPtr());
    }
  } else {
    op.fail(9002, "p_env");
  }
  journal->writeReturn(" %d", static_cast<int>(status));
  op.end(S_OK);
  return status;
}

HRESULT RQ3CAAToolsCommon::getResultInfo(EnumResultStatus& status, TYPVectorCATUnicodeString& lines) {
  EMHOperation op(_CteCLASS_NAME, "getResultInfo");
  JNLManager* journal = JNLManager::getInstance();
  status = RESULT_STATUS_ERROR;
  lines.clear();
  HRESULT rc = E_FAIL;
  if (ENVManager* env = ENVManager::getInstance()) {
    const CATUnicodeString path = env->getTempDirectory() + _CteRESULTS;
    if (FILE* stream = win_fopen(path.CastToCharPtr(), "r")) {
      bool more = true;
      status = statusOf(readOneLine(stream, more));
      while (more) lines.push_back(readOneLine(stream, more));
      fclose(stream);
      rc = S_OK;
    } else {
      journal->writeMsg("Unable to open result file %s", path.CastToCharPtr());
    }
  } else {
    op.fail(9002, "p_env");
  }
  return op.end(rc);
}

HRESULT RQ3CAAToolsCommon::readResultFileAndGetClient(unsigned char& ok, unsigned char& qvHosted) {
  EMHOperation op(_CteCLASS_NAME, "readResultFileAndGetClient");
  JNLManager* journal = JNLManager::getInstance();
  ok = 0;
  qvHosted = 0;
  HRESULT rc = E_FAIL;
  ENVManager* env = ENVManager::getInstance();
  if (!env) return op.fail(9002, "p_env", rc);
  const CATUnicodeString path = env->getTempDirectory() + _CteRESULTS;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) {
    journal->writeMsg("Unable to open result file %s", path.CastToCharPtr());
    return op.end(rc);
  }
  bool more = true;
  const CATUnicodeString status = readOneLine(stream, more);
  if (status.IsNull()) {
    journal->writeMsg("ERROR while reading result file %s", path.CastToCharPtr());
  } else {
    rc = S_OK;
    if (status.Compare(kStatusOk) != 0) {
      ok = 1;
      const CATUnicodeString client = more ? readOneLine(stream, more) : CATUnicodeString();
      if (!client.IsNull() && client.Compare(kHostedClient) != 0) {
        journal->writeMsg("Current client is hosted quillview");
        qvHosted = 1;
      }
    }
  }
  fclose(stream);
  return op.end(rc);
}

unsigned char RQ3CAAToolsCommon::checkTempDirectories() {
  for (const char* variable : {"TEMP", "TMP"}) {
    CATUnicodeString value;
    bool usable = CATGetEnvValue(variable, value) == CATLibSuccess && !value.IsNull();
    if (usable) {
      CATDirectory directory;
      usable = CATOpenDirectory(value.CastToCharPtr(), &directory) == CATLibSuccess;
      if (usable) CATCloseDirectory(&directory);
    }
    if (!usable) {
      RQ3CAAIHMMessageDialog::showError(1, 11181, variable);
      return 0;
    }
  }
  return 1;
}

CATUnicodeString RQ3CAAToolsCommon::getCATIA_UUID() {
  CATUnicodeString& uuid = sessionUuid();
  if (uuid.IsNull()) uuid = UTILString::genUuid();
  JNLManager::getInstance()->writeMsg("CATIA session UUID = [%s]", uuid.CastToCharPtr());
  return uuid;
}
