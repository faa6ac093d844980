// The factory of the instance property page's editor: a code extension of the
// host's editor manager ("CATEditorManager") answering
// PPIInstancePropertiesEdtFactory. It makes "PPInstancePropertiesEdt" only,
// and only when the user's licence covers the framework "External".
//
// The library registers its classes with the host's dictionary from its
// registration function, which the host runs when it loads the library:
//
//   CATRegisterLibrary("RQ3CAAPropertyPageImpl", RQ3CAAPropertyPageImplRegistration);
//   CATLoadRegisteredLibrary("RQ3CAAPropertyPageImpl");
#pragma once

#include "CATEditorFactory.h"
#include "PPIInstancePropertiesEdtFactory.h"

class PPInstancePropertiesEdtFactory : public CATEditorFactory, public PPIInstancePropertiesEdtFactory {
  CATDeclareClass;

 public:
  PPInstancePropertiesEdtFactory();
  ~PPInstancePropertiesEdtFactory() override;

  // True for "PPInstancePropertiesEdt".
  CATBoolean IsFactoryOf(const CATString& name) override;
  // A new editor as the interface named (counted for the caller). Nothing is
  // made when "External" is not authorised (E_FAIL); E_NOINTERFACE
  // when the editor has no such interface.
  HRESULT CreateObject(const char* interfaceName, void** object) override;

 private:
  PPInstancePropertiesEdtFactory(const PPInstancePropertiesEdtFactory&) = delete;
  PPInstancePropertiesEdtFactory& operator=(const PPInstancePropertiesEdtFactory&) = delete;
};

// The host's creation function of the pair (PPIInstancePropertiesEdtFactory, PPInstancePropertiesEdtFactory).
CATBaseUnknown* CreateTIEPPIInstancePropertiesEdtFactoryPPInstancePropertiesEdtFactory();

// Registers the factory for "CATEditorManager" and the editor's CATIEditProperties.
void RQ3CAAPropertyPageImplRegistration();
