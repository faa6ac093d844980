/*
 * Connects the host's dictionary to the workshop. Registration stores two creation functions; the
 * host calls one to get the factory, and the factory's CreateObject then builds a workshop and
 * returns it through the interface asked for.
 */
#include "QVWorkshopFactory.h"

#include <new>

#include "CATDictionary.h"
#include "QVWorkshop.h"

CATImplementClass(QVWorkshopFactory, CodeExtension, CATWorkshopFactory, CATApplicationFrame);

// The name given to the base is the one that the factory answers to.
QVWorkshopFactory::QVWorkshopFactory() : CATWorkshopFactory("QVWorkshop") {}

QVWorkshopFactory::~QVWorkshopFactory() = default;

HRESULT QVWorkshopFactory::CreateObject(const char* interfaceName, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  QVWorkshop* workshop = new (std::nothrow) QVWorkshop;
  if (!workshop) return E_OUTOFMEMORY;
  // A successful query adds the caller's reference, and the Release below drops the one from new,
  // which leaves a count of 1. After a failed query that Release drops the last reference, so the
  // unused workshop goes away.
  const HRESULT rc = workshop->QueryInterface(interfaceName, object);
  workshop->Release();
  return rc;
}

CATBaseUnknown* CreateTIEQVIWorkshopFactoryQVWorkshopFactory() {
  QVWorkshopFactory* factory = new (std::nothrow) QVWorkshopFactory;
  if (!factory) return nullptr;
  // The factory has two bases; this step settles that the pointer returned comes from the
  // QVIWorkshopFactory one.
  QVIWorkshopFactory* made = factory;
  return made;
}

void RQ3CAAQVWorkshopImplRegistration() {
  CATDictionaryAdd("CATApplicationFrame", "QVIWorkshopFactory", "QVWorkshopFactory",
                   &CreateTIEQVIWorkshopFactoryQVWorkshopFactory);
  // The workshop is an implementation: the host names its TIE after the class.
  CATDictionaryAdd("QVWorkshop", "CATIWorkshop", "QVWorkshop", &CreateTIECATIWorkshopQVWorkshop);
}
