// The worker of the show-information command: finds the PDM item revision of
// the object to show (the one the information window's listener picked under
// the mouse, else the one selected object), asks the companion to show its
// summary ("ShowSummary") and places the information dialog below the mouse,
// inside the work area of CATIA's monitor, at the monitor's DPI. Lives for one run.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATBaseUnknown;
class IWDialog;

class RQ3CAACmdShowInformationFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdShowInformationFactory::"

  RQ3CAACmdShowInformationFactory();
  ~RQ3CAACmdShowInformationFactory();

  // The run. Nothing is shown for an object picked by the mouse that has moved
  // more than 4 pixels since, that has no item revision, or a selection of
  // other than one object (the request goes with an empty UID for a selected
  // object without item revision). 0, or the process state's failure
  // (reported 6501 "PROCManager::setProcessFromCommand").
  HRESULT startShowInformationFactory();

 private:
  // The file of the document behind the object: a design table's source, a
  // part's document, a product's (a component's product path), a document's
  // storage name; empty for anything else.
  CATUnicodeString getFileName(CATBaseUnknown* object);
  // The item revision of the file's side file (empty when it names none);
  // readFailed tells that the side file could not be read.
  CATUnicodeString itemRevisionOf(const CATUnicodeString& fileName, bool& readFailed);
  // The selected object whose type is one of the shown types (counted); null
  // unless exactly one object is selected.
  CATBaseUnknown* selectedObject();
  // The dialog at the mouse, shown.
  void placeDialog(IWDialog* dialog, const POINT& mouse);

  CATListValCATUnicodeString _shown_types;  // "MechanicalPart", "ASMPRODUCT"
};
