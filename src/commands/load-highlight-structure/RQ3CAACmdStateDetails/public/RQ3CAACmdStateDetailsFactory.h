// The state-details worker, for the state-details commands, the multi-process
// chains and the scripting object. The caller sets the command identifier
// first (36 or 53 the display of the selection, 37, 51, 54 or 55 the update
// of the status window's documents); the worker lives for one run:
//
//   PROCManager::getInstance()->setCommand(37);
//   RQ3CAACmdStateDetailsFactory worker;
//   HRESULT rc = worker.startStateDetailsFactory(processId);
//
// The run describes the documents in "desc.xml", asks the companion for their
// states ("StateDetailsCommand", with the process identifier for the update
// and for command 53), reads its answer back and applies the masks it gives.
// A failed update (37) tells the companion so that its status window stops
// waiting: ":cancel" in "results" and "StateDetailsCommand" all the same.
// Failures are reported 4402 (null object) and 4403 (failed call).
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATDocument;
class CATIProduct;

class RQ3CAACmdStateDetailsFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdStateDetailsFactory::"

  RQ3CAACmdStateDetailsFactory();
  ~RQ3CAACmdStateDetailsFactory();

  // Does nothing; 0.
  HRESULT initClassVariables();

  // The whole run (see above); its result.
  HRESULT startStateDetailsFactory(long processId);

  // The display's analysis of the selection, or of the active document when
  // nothing is selected (question 11146 for a product: No ends it, E_FAIL).
  // E_FAIL with list 11214 (11149, 11119) when nothing could be described.
  HRESULT stateDetailsProcess(CATDocument* active);
  // The update's analysis of the documents of "documentsOfStatusWindow.xml";
  // 0 with the stop flag set when the window's root document is not there.
  HRESULT updateStateDetailsProcess(CATDocument* active);
  // One element into the model: a document, a product (a dummy part) or both
  // (a foreign file). E_FAIL for an export-as-reference (list 11214).
  HRESULT processElement(CATDocument* document, CATIProduct* product, CATUnicodeString name, bool foreign);
  // A design table: the model's document of it, or a new item for it.
  HRESULT processDesignTable(CATUnicodeString fileName);
  // Whether the file is a secondary part, as its side file tells.
  HRESULT detectSecondaryPart(CATIProduct* product, CATUnicodeString path, CATUnicodeString fileName,
                              CATDocument* document, bool& secondary);

 private:
  struct Structure;  // the active document's products and design tables, listed once
  // One selected product of the display's analysis; false when the analysis stops.
  bool analyseSelected(CATIProduct* product, CATUnicodeString name, CATUnicodeString& analysed,
                       bool& described);
  // One listed file of the update's analysis; false when the loop stops.
  bool updateListed(CATDocument* active, const CATUnicodeString& fileName, const CATUnicodeString& partNumber,
                    Structure& structure);
};
