/*
 * Enters the contextual menu add-ins in the dictionary: each line ties a late type and the
 * interface CATIContextualMenu to a class and the function that creates it. Five entries serve
 * document types and the last serves mechanical features.
 */
#include "RQ3CAAToolbarContextualMenuAddin.h"

#include "CATDictionary.h"
#include "CTXMenuDocumentAddin.h"
#include "CTXMenuMechFeatAddin.h"

void RQ3CAAToolbarContextualMenuAddinRegistration() {
  CATDictionaryAdd("CATAnalysis", "CATIContextualMenu", "CTXMenuCATAnalysisAddin",
                   &CreateTIECATIContextualMenuCTXMenuCATAnalysisAddin);
  CATDictionaryAdd("CATDrawing", "CATIContextualMenu", "CTXMenuCATDrawingAddin",
                   &CreateTIECATIContextualMenuCTXMenuCATDrawingAddin);
  CATDictionaryAdd("CATPart", "CATIContextualMenu", "CTXMenuCATPartAddin",
                   &CreateTIECATIContextualMenuCTXMenuCATPartAddin);
  CATDictionaryAdd("CATProcess", "CATIContextualMenu", "CTXMenuCATProcessAddin",
                   &CreateTIECATIContextualMenuCTXMenuCATProcessAddin);
  CATDictionaryAdd("CATProduct", "CATIContextualMenu", "CTXMenuCATProductAddin",
                   &CreateTIECATIContextualMenuCTXMenuCATProductAddin);
  // The late type has to match the one named in the class's CATImplementClass, here
  // MechanicalFeature.
  CATDictionaryAdd("MechanicalFeature", "CATIContextualMenu", "CTXMenuMechFeatAddin",
                   &CreateTIECATIContextualMenuCTXMenuMechFeatAddin);
}
