// The host's base of the factories of Properties editors. The Properties
// dialog (catframe::userOpensProperties) finds them among the code extensions
// of "CATEditorManager" (CATDictionary.h) whose interface derives from
// CATIGenericFactory; each one is asked whether it makes the editor named as
// its class without the ending "Factory" (IsFactoryOf), and that one is asked
// for the editor's CATIEditProperties (CreateObject).
#pragma once

#include "CATIGenericFactory.h"

class CATEditorFactory : public virtual CATIGenericFactory {
  CATDeclareClass;

 public:
  CATEditorFactory();
  ~CATEditorFactory() override;

  // Whether the user's licence covers the framework: S_OK, E_FAIL for one the
  // host refuses (catframe::refuseFramework).
  HRESULT IsAuthorized(const CATString& framework) const;
};
