// The files the companion reads in the temporary directory before a request:
// "catia_options.txt", "OpenCatProducts" and "CADFilesInSession.txt". Each is
// written whole or not at all (UTILExchangeFile); a file that could not be
// written fails its writer, so that the request that hands it over is not sent.
#include <cstdio>

#include "CATDocument.h"
#include "CATListOfCATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "CMDOperation.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdFactory.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekSession.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILExchangeFile.h"

using rq3cmd::journal;
using rq3cmd::kErrCallFailed;
using rq3cmd::kErrFileNotOpened;

namespace {

// Each text in the host's narrow form, followed by a line break.
void line(UTILExchangeFile& file, const CATUnicodeString& text) { file.printf("%s\n", text.CastToCharPtr()); }
// The text is passed as an argument and not as the format, so a percent sign in a path is written
// as it stands.
void line(UTILExchangeFile& file, const char* text) { file.printf("%s\n", text); }
// Any non-zero value is written as 1.
void flag(UTILExchangeFile& file, unsigned char value) { file.printf("%d\n", value ? 1 : 0); }

// The value right after the first occurrence of the tag; false without the tag.
bool valueOf(const CATListValCATUnicodeString& lines, const char* tag, CATUnicodeString& value) {
  for (int i = 1; i <= lines.Size(); ++i) {
    if (lines[i] != tag) continue;
    // A tag at the very end has no value after it: the result is still true, but the value is
    // empty. In "<ItemId>", "42", "<ItemRevId>", the first tag gives 42 and the last an empty
    // text, so callers must test for empty.
    value = i < lines.Size() ? lines[i + 1] : CATUnicodeString();
    return true;
  }
  return false;
}

}  // namespace

HRESULT RQ3CAACmdFactory::writeCatiaOptionsFile() {
  EMHOperation trace(_CteCLASS_NAME, "writeCatiaOptionsFile");
  // The options are the session's: without it there is nothing true to write.
  if (!_p_session) return trace.end(E_FAIL);
  // Preset to 0, so an option the session does not fill in is written as off.
  unsigned char cache = 0, checkTimeStamp = 0, gmtTimeStamp = 0, upperCase = 0;
  _p_session->getCacheActivated(cache);
  _p_session->getCheckTimeStamp(checkTimeStamp);
  _p_session->getGMTTimeStamp(gmtTimeStamp);
  _p_session->getCATIAUpperCaseValue(upperCase);
  const CATUnicodeString temp = _p_environment->getTempDirectory();
  if (temp.IsNull()) {
    journal()->writeMsg("Can not create or open catia_option.txt file");
    return trace.end(E_FAIL);
  }
  UTILExchangeFile file(temp + _CteCATIA_OPTIONS_TXT);
  if (file.failed()) {
    journal()->writeMsg("Can not create or open catia_option.txt file");
    return trace.end(E_FAIL);
  }
  HRESULT rc = 0;
  line(file, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>");
  line(file, "<Options>");
  line(file, "<BatchMode>");
  line(file, RQ3CAAIHMMessageDialog::isSilentMode() ? "Vrai" : "Faux");
  line(file, "</BatchMode>");
  line(file, "<CATIACacheOption>");
  // These lines carry no tags of their own, so their order is the format. With the cache on they
  // are 1, the two time stamp flags, the local directory and then each release directory; with it
  // off, just 0 and the local directory.
  if (cache) {
    line(file, "1");
    flag(file, checkTimeStamp);
    flag(file, gmtTimeStamp);
    line(file, _p_environment->getLocalCacheDirectory());
    TYPVectorCATUnicodeString releases;
    // A failure leaves out the release directories but does not stop the writing: the file is
    // completed and committed, and the failure is returned at the end.
    rc = _p_environment->getReleaseCacheDirectories(releases);
    if (SUCCEEDED(rc))
      for (int i = 0; i < releases.size(); ++i) line(file, releases[i]);
  } else {
    line(file, "0");
    line(file, _p_environment->getLocalCacheDirectory());
  }
  line(file, "</CATIACacheOption>");
  line(file, "<CATIAEnvironment>");
  line(file, _p_environment->getCatiaReleaseNumber());
  line(file, "</CATIAEnvironment>");
  line(file, "<UpperCaseValue>");
  flag(file, upperCase);
  line(file, "</UpperCaseValue>");
  line(file, "<PNManualInput>");
  flag(file, _p_environment->get_catia_pn_manual_input());
  line(file, "</PNManualInput>");
  line(file, "<ExportSheetsDxf>");
  line(file, "1");
  line(file, "</ExportSheetsDxf>");
  line(file, "</Options>");
  // The file counts as written only once this succeeds, so it must follow the last line.
  if (FAILED(file.commit())) {
    journal()->writeMsg("catia_options.txt cannot be written whole (%s)", file.failure());
    trace.fail(kErrCallFailed, file.failure());
    return trace.end(E_FAIL);
  }
  return trace.end(rc);
}

HRESULT RQ3CAACmdFactory::writeOpenCatProductsFile() {
  EMHOperation trace(_CteCLASS_NAME, "writeOpenCatProductsFile");
  const CATUnicodeString temp = _p_environment->getTempDirectory();
  // Without a temporary directory an empty path is passed on; the bare file name would point into
  // the current directory.
  UTILExchangeFile file(temp.IsNull() ? temp : temp + _CteOPEN_CAT_PRODUCTS);
  if (file.failed()) return trace.fail(kErrFileNotOpened, "p_file_opencatproducts", E_FAIL);
  // Written even when no product follows, so the file is never empty.
  line(file, "end_of_selected_lines");
  HRESULT rc = 0;
  if (_p_environment->isLoadWithProdOpenedInCatia()) {
    CATListPtrCATDocument products;
    // After a failure the file is still committed with its first line alone, and the failure is
    // returned.
    rc = _tools.getDocumentsInSession(products, "CATProduct");
    if (FAILED(rc)) {
      trace.fail(kErrCallFailed, "getDocumentsInSession");
    } else {
      for (int i = 1; i <= products.Size(); ++i) {
        CATDocument* document = products[i];
        if (!document) continue;
        const CATUnicodeString storage = document->StorageName();
        CATUnicodeString uuid;
        _tools.getDocUUID(document, uuid);
        CATListValCATUnicodeString tags;
        // A product whose data cannot be read is journaled and left out; the others are still
        // written.
        if (FAILED(_tools.readDatTools(storage, uuid, tags))) {
          journal()->writeMsg("readDatTools returns failed for :  %s ", storage.CastToCharPtr());
          continue;
        }
        CATUnicodeString itemRevUid, itemId, itemRevId;
        // Both forms of a record take three lines: two blank lines and the revision UID, or a
        // blank line, the item id and the revision id. The UID wins when its tag is present.
        if (valueOf(tags, "<ItemRevUID>", itemRevUid)) {
          line(file, "");
          line(file, "");
          line(file, itemRevUid);
        } else if (valueOf(tags, "<ItemId>", itemId) && valueOf(tags, "<ItemRevId>", itemRevId) &&
                   !itemId.IsNull() && !itemRevId.IsNull()) {
          line(file, "");
          line(file, itemId);
          line(file, itemRevId);
        }
      }
    }
  }
  // A failed commit replaces any earlier result, since no file has then been delivered.
  if (FAILED(file.commit())) return trace.fail(kErrCallFailed, file.failure(), E_FAIL);
  return trace.end(rc);
}

// Writes the files the current command manages, in a fixed order, and stops at the first failure;
// files written before it stay in place. A file the command does not manage is only journaled and
// does not count as a failure.
HRESULT RQ3CAACmdFactory::writeCommunicationFilesForCorvane() {
  EMHOperation trace(_CteCLASS_NAME, "writeCommunicationFilesForCorvane");
  PROCManager* process = PROCManager::getInstance();
  HRESULT rc = 0;
  if (process->isCatiaOptionsFileManaged()) {
    if (FAILED(writeCatiaOptionsFile())) return trace.fail(kErrCallFailed, "writeCatiaOptionsFile", E_FAIL);
  } else {
    journal()->writeMsg("catia_options.txt file is not managed in current command");
  }
  if (process->isCADFilesInSessionFileManaged()) {
    if (FAILED(_tools.writeCADFilesInSessionFile()))
      return trace.fail(kErrCallFailed, "writeCADFilesInSessionFile", E_FAIL);
  } else {
    journal()->writeMsg("CADFilesInSession.txt file is not managed in current command");
  }
  if (process->isOpenCatProductsFileManaged()) {
    // The one step whose success code is passed on; the other two are only tested for failure.
    rc = writeOpenCatProductsFile();
    if (FAILED(rc)) return trace.fail(kErrCallFailed, "writeOpenCatProductsFile", E_FAIL);
  } else {
    journal()->writeMsg("OpenCatProducts file is not managed in current command");
  }
  return trace.end(rc);
}
