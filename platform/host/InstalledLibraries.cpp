// The integration's libraries installed beside the stand-in host, by name: what
// the host can load, at its start (its dictionary file) or when a command
// header names one; and what the sample installation's scripts do, for the
// host's script engine.
#include "InstalledLibraries.h"

#include "CATDictionary.h"
#include "MSKEMaskManager.h"
#include "PPInstancePropertiesEdtFactory.h"
#include "PVDEInitAppliContOnProduct.h"
#include "QVWorkshopFactory.h"
#include "RQ3CAACmdAboutIntegration.h"
#include "RQ3CAACmdActivateTerminalNodes.h"
#include "RQ3CAACmdAddCATShape.h"
#include "RQ3CAACmdCATScript.h"
#include "RQ3CAACmdCatalogBrowser.h"
#include "RQ3CAACmdCatiaOptions.h"
#include "RQ3CAACmdCheckInQV.h"
#include "RQ3CAACmdCheckOutQV.h"
#include "RQ3CAACmdCloseQVHosted.h"
#include "RQ3CAACmdCopyInQVHosted.h"
#include "RQ3CAACmdCreateCATPartDataset.h"
#include "RQ3CAACmdCreateCATProductDataset.h"
#include "RQ3CAACmdCreateInstanceProperty.h"
#include "RQ3CAACmdDisconnectGateway.h"
#include "RQ3CAACmdDisplayProperties.h"
#include "RQ3CAACmdDocumentation.h"
#include "RQ3CAACmdEditImportSpreadsheet.h"
#include "RQ3CAACmdHighlight.h"
#include "RQ3CAACmdImpactAnalysis.h"
#include "RQ3CAACmdLifeCycle.h"
#include "RQ3CAACmdLoad.h"
#include "RQ3CAACmdLoadAllDocumentsInCatalog.h"
#include "RQ3CAACmdOpenKLIXLoader.h"
#include "RQ3CAACmdPurge.h"
#include "RQ3CAACmdQVAction.h"
#include "RQ3CAACmdRefreshDocumentInCatalog.h"
#include "RQ3CAACmdReloadCatalogBrowser.h"
#include "RQ3CAACmdReturnToCATIA.h"
#include "RQ3CAACmdSave.h"
#include "RQ3CAACmdShapeSearch.h"
#include "RQ3CAACmdShowInCorvane.h"
#include "RQ3CAACmdShowInCorvaneFromQV.h"
#include "RQ3CAACmdShowInformation.h"
#include "RQ3CAACmdShowInformationUpdateSettings.h"
#include "RQ3CAACmdStartCorvane.h"
#include "RQ3CAACmdStartQVHosted.h"
#include "RQ3CAACmdStateDetails.h"
#include "RQ3CAACmdSynchronizeActiveShapes.h"
#include "RQ3CAACmdUpdateStatus.h"
#include "RQ3CAACmdUserSettings.h"
#include "RQ3CAASessionAddIn.h"
#include "RQ3CAAToolbarContextualMenuAddin.h"
#include "RQ3ECAACATScriptFactory.h"
#include "RQ3ECAAEntryPoints.h"
#include "RQ3InstallationScripts.h"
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
  // The instance property page of the Properties dialog.
  CATRegisterLibrary("RQ3CAAPropertyPageImpl", RQ3CAAPropertyPageImplRegistration);
  // The contextual menus and the product menu provider.
  CATRegisterLibrary("RQ3CAAToolbarContextualMenuAddin", RQ3CAAToolbarContextualMenuAddinRegistration);
  CATRegisterLibrary("RQ3CAAProviderImpl", RQ3CAAProviderImplRegistration);
  CATRegisterLibrary("RQ3CAAQVWorkshopImpl", RQ3CAAQVWorkshopImplRegistration);
  CATRegisterLibrary("RQ3CAAQuillView", RQ3CAAQuillViewRegistration);
  // The scripting object of the parts, which the installation's scripts ask for.
  CATRegisterLibrary("RQ3CAACATScriptImpl", RQ3CAACATScriptImplRegistration);
  // The command libraries, from their command tables.
  RQ3CAACmdCATScriptTable().install();
  RQ3CAACmdCatiaOptionsTable().install();
  RQ3CAACmdCreateInstancePropertyTable().install();
  RQ3CAACmdEditImportSpreadsheetTable().install();
  RQ3CAACmdSaveTable().install();
  RQ3CAACmdHighlightTable().install();
  RQ3CAACmdShowInformationTable().install();
  RQ3CAACmdShowInformationUpdateSettingsTable().install();
  RQ3CAACmdCatalogBrowserTable().install();
  RQ3CAACmdLoadAllDocumentsInCatalogTable().install();
  RQ3CAACmdRefreshDocumentInCatalogTable().install();
  RQ3CAACmdReloadCatalogBrowserTable().install();
  RQ3CAACmdShapeSearchTable().install();
  RQ3CAACmdStateDetailsTable().install();
  RQ3CAACmdLifeCycleTable().install();
  // The load, the purge and the product-structure commands.
  RQ3CAACmdLoadTable().install();
  RQ3CAACmdPurgeTable().install();
  RQ3CAACmdAddCATShapeTable().install();
  RQ3CAACmdActivateTerminalNodesTable().install();
  RQ3CAACmdUpdateStatusTable().install();
  RQ3CAACmdSynchronizeActiveShapesTable().install();
  // The PDM lookups, the companion's requests, the web client's and the documentation's.
  RQ3CAACmdAboutIntegrationTable().install();
  RQ3CAACmdCheckInQVTable().install();
  RQ3CAACmdCheckOutQVTable().install();
  RQ3CAACmdCloseQVHostedTable().install();
  RQ3CAACmdCopyInQVHostedTable().install();
  RQ3CAACmdCreateCATPartDatasetTable().install();
  RQ3CAACmdCreateCATProductDatasetTable().install();
  RQ3CAACmdDisconnectGatewayTable().install();
  RQ3CAACmdDisplayPropertiesTable().install();
  RQ3CAACmdDocumentationTable().install();
  RQ3CAACmdImpactAnalysisTable().install();
  RQ3CAACmdOpenKLIXLoaderTable().install();
  RQ3CAACmdQVActionTable().install();
  RQ3CAACmdReturnToCATIATable().install();
  RQ3CAACmdShowInCorvaneTable().install();
  RQ3CAACmdShowInCorvaneFromQVTable().install();
  RQ3CAACmdStartCorvaneTable().install();
  RQ3CAACmdStartQVHostedTable().install();
  RQ3CAACmdUserSettingsTable().install();
  // The installation's scripts the commands run.
  rq3scripts::registerInstallationScripts();
}

}  // namespace rq3host
