// The integration's libraries installed beside the stand-in host, by name: what
// the host can load, at its start (its dictionary file) or when a command
// header names one.
#include "InstalledLibraries.h"

#include "CATDictionary.h"
#include "MSKEMaskManager.h"
#include "QVWorkshopFactory.h"
#include "RQ3CAACmdCATScript.h"
#include "RQ3CAACmdCatiaOptions.h"
#include "RQ3CAACmdCreateInstanceProperty.h"
#include "RQ3CAACmdEditImportSpreadsheet.h"
#include "RQ3CAACmdHighlight.h"
#include "RQ3CAACmdSave.h"
#include "RQ3CAACmdShapeSearch.h"
#include "RQ3CAACmdShowInformation.h"
#include "RQ3CAACmdShowInformationUpdateSettings.h"
#include "RQ3CAASessionAddIn.h"
#include "RQ3ECAAEntryPoints.h"
#include "TLBCorAddCATShapeAddin.h"
#include "TLBCorImportAddin.h"
#include "TLBCorLoadAddin.h"
#include "TLBCorMenuAddin.h"
#include "TLBCorReplaceLoadAsCgrAddin.h"
#include "TLBCorSaveAddin.h"
#include "TLBCorUtilityAddin.h"

// The web client's library registers its root object (QVRootObject.h); it is
// linked with the libraries that import one another, so it is named here.
void RQ3CAAQuillViewRegistration();

namespace rq3host {

// Every command library that a header of the toolbars names and that is not
// here is missing from the installation: its headers are shown and start
// nothing (the host says so).
void installLibraries() {
  CATRegisterLibrary("RQ3CAASession", RQ3CAASessionRegistration);
  CATRegisterLibrary("RQ3CAAToolbarCorUtilityAddin", RQ3CAAToolbarCorUtilityAddinRegistration);
  CATRegisterLibrary("RQ3CAAToolbarCorLoadAddin", RQ3CAAToolbarCorLoadAddinRegistration);
  CATRegisterLibrary("RQ3CAAToolbarCorMenuAddin", RQ3CAAToolbarCorMenuAddinRegistration);
  CATRegisterLibrary("RQ3CAAToolbarCorSaveAddin", RQ3CAAToolbarCorSaveAddinRegistration);
  CATRegisterLibrary("RQ3CAAToolbarCorImportAddin", RQ3CAAToolbarCorImportAddinRegistration);
  CATRegisterLibrary("RQ3CAAToolbarCorReplaceLoadAsCgrAddin",
                     RQ3CAAToolbarCorReplaceLoadAsCgrAddinRegistration);
  CATRegisterLibrary("RQ3CAAToolbarCorAddCATShapeAddin", RQ3CAAToolbarCorAddCATShapeAddinRegistration);
  CATRegisterLibrary("RQ3CAAMaskImpl", RQ3CAAMaskImplRegistration);
  CATRegisterLibrary("RQ3CAAEntryPointsImpl", RQ3CAAEntryPointsImplRegistration);
  CATRegisterLibrary("RQ3CAAQVWorkshopImpl", RQ3CAAQVWorkshopImplRegistration);
  CATRegisterLibrary("RQ3CAAQuillView", RQ3CAAQuillViewRegistration);
  // The command libraries, from their command tables.
  RQ3CAACmdCATScriptTable().install();
  RQ3CAACmdCatiaOptionsTable().install();
  RQ3CAACmdCreateInstancePropertyTable().install();
  RQ3CAACmdEditImportSpreadsheetTable().install();
  RQ3CAACmdSaveTable().install();
  RQ3CAACmdHighlightTable().install();
  RQ3CAACmdShowInformationTable().install();
  RQ3CAACmdShowInformationUpdateSettingsTable().install();
  RQ3CAACmdShapeSearchTable().install();
}

}  // namespace rq3host
