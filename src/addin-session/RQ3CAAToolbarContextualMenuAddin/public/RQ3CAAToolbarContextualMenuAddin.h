// The library's registration: the contextual menus of the five document types
// ("CATPart", "CATProduct", "CATDrawing", "CATProcess", "CATAnalysis": reading
// the linked documents of one saved document) and of mechanical features
// ("MechanicalFeature"), as data extensions answering CATIContextualMenu.
//
//   CATRegisterLibrary("RQ3CAAToolbarContextualMenuAddin", RQ3CAAToolbarContextualMenuAddinRegistration);
#pragma once

void RQ3CAAToolbarContextualMenuAddinRegistration();
