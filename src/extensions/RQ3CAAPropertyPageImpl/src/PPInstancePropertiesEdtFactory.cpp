/*
 * Makes the property page's editor on request and registers, in the host's dictionary, the
 * creation functions that lead to the factory and to the editor. CreateObject checks the licence,
 * has the editor built by its creation function, then trades that first reference for one on the
 * interface asked for.
 */
#include "PPInstancePropertiesEdtFactory.h"

#include <new>

#include "CATDictionary.h"
#include "PPInstancePropertiesEdt.h"

CATImplementClass(PPInstancePropertiesEdtFactory, CodeExtension, CATEditorFactory, CATEditorManager);

PPInstancePropertiesEdtFactory::PPInstancePropertiesEdtFactory() = default;

PPInstancePropertiesEdtFactory::~PPInstancePropertiesEdtFactory() = default;

CATBoolean PPInstancePropertiesEdtFactory::IsFactoryOf(const CATString& name) {
  return name == CATString("PPInstancePropertiesEdt") ? TRUE : FALSE;
}

HRESULT PPInstancePropertiesEdtFactory::CreateObject(const char* interfaceName, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Checked before anything is allocated; the output is already null, so a refused caller is left
  // with no stale pointer.
  if (FAILED(IsAuthorized("External"))) return E_FAIL;
  CATBaseUnknown* editor = CreateTIECATIEditPropertiesPPInstancePropertiesEdt();
  if (!editor) return E_OUTOFMEMORY;
  // A successful query adds the caller's reference. When it fails, the Release below drops the
  // sole reference and the editor goes away, so the result has to be kept in rc first.
  const HRESULT rc = editor->QueryInterface(interfaceName, object);
  // The caller holds the editor through the interface it asked for.
  editor->Release();
  return rc;
}

CATBaseUnknown* CreateTIEPPIInstancePropertiesEdtFactoryPPInstancePropertiesEdtFactory() {
  PPInstancePropertiesEdtFactory* factory = new (std::nothrow) PPInstancePropertiesEdtFactory;
  if (!factory) return nullptr;
  PPIInstancePropertiesEdtFactory* made = factory;
  return made;
}

void RQ3CAAPropertyPageImplRegistration() {
  CATDictionaryAdd("CATEditorManager", "PPIInstancePropertiesEdtFactory", "PPInstancePropertiesEdtFactory",
                   &CreateTIEPPIInstancePropertiesEdtFactoryPPInstancePropertiesEdtFactory);
  // The editor is an implementation: the host names its TIE after the class.
  CATDictionaryAdd("PPInstancePropertiesEdt", "CATIEditProperties", "PPInstancePropertiesEdt",
                   &CreateTIECATIEditPropertiesPPInstancePropertiesEdt);
}
