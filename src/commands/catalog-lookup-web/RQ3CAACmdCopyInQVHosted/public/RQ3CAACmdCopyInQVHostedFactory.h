// The worker of the copy into the hosted web client: the documents the user
// points at (the selected products of a product or process document, or the
// active part) are listed in "CADFilesInSession.txt" of the temporary
// directory, one full path a line, and the companion is asked to copy them
// into the web client ("CopyInQVHostedCommand").
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATDocument;
class EMHOperation;

class RQ3CAACmdCopyInQVHostedFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCopyInQVHostedFactory::"

  RQ3CAACmdCopyInQVHostedFactory();
  ~RQ3CAACmdCopyInQVHostedFactory();

  // The copy of the active document's documents, then, when the hosted web
  // client is the PDM client, its window opened or raised (that result).
  // failFlag is set, nothing asked of the companion, when the web-client
  // window is CATIA's active one (message 11138), initiateProcess fails
  // (reported 7201), there is no active document, nothing can be listed
  // (getDocumentsToTreat) or the file cannot be written.
  HRESULT startCopyInQVHostedFactory(long lock, unsigned char& failFlag);
  // The documents to copy (both lists emptied first), a full path and its file
  // name each, in the order met, once each. A product or process document: the
  // selected products that have a PDM identity (RQ3CAAToolsCommon::isValidProduct),
  // E_FAIL after message 11509 when there is none. A part: itself when it has
  // a side file ("<path>.dat", the physical path when CATIA uses DLNames).
  // Any other document: none, 0.
  HRESULT getDocumentsToTreat(CATDocument* document, CATListValCATUnicodeString& paths,
                              CATListValCATUnicodeString& names);
  // "CADFilesInSession.txt" (an older one deleted first) with one path a line,
  // and the names in the process log under "Info:". E_FAIL when the file
  // cannot be written whole (none is left).
  HRESULT writeDocumentsToTreat(const CATListValCATUnicodeString& paths,
                                const CATListValCATUnicodeString& names);

 private:
  // The steps between the process's start and its release.
  HRESULT copyDocuments(const EMHOperation& op, long lock, unsigned char& failFlag);
};
