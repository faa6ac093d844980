// The application frame's factory of the workshop "QVWorkshop": a code
// extension of "CATApplicationFrame" answering QVIWorkshopFactory. It answers
// to that exact name only, and makes a new QVWorkshop for each request.
//
// The library registers its classes with the host's dictionary from its
// registration function, which the host runs when it loads the library:
//
//   CATRegisterLibrary("RQ3CAAQVWorkshopImpl", RQ3CAAQVWorkshopImplRegistration);
//   CATLoadRegisteredLibrary("RQ3CAAQVWorkshopImpl");
#pragma once

#include "CATWorkshopFactory.h"
#include "QVIWorkshopFactory.h"

class QVWorkshopFactory : public CATWorkshopFactory, public QVIWorkshopFactory {
  CATDeclareClass;

 public:
  QVWorkshopFactory();
  ~QVWorkshopFactory() override;

  // A new QVWorkshop as the interface named (counted for the caller); the
  // factory keeps no reference. E_OUTOFMEMORY when it cannot be made,
  // E_NOINTERFACE when it has no such interface.
  HRESULT CreateObject(const char* interfaceName, void** object) override;

 private:
  QVWorkshopFactory(const QVWorkshopFactory&) = delete;
  QVWorkshopFactory& operator=(const QVWorkshopFactory&) = delete;
};

// The host's creation function of the pair (QVIWorkshopFactory, QVWorkshopFactory).
CATBaseUnknown* CreateTIEQVIWorkshopFactoryQVWorkshopFactory();

// Registers the factory for "CATApplicationFrame" and the workshop's CATIWorkshop.
void RQ3CAAQVWorkshopImplRegistration();
