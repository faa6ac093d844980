// A factory the host asks for an object by name. The frame finds workshops
// through the factories registered as code extensions of "CATApplicationFrame"
// (CATDictionary.h) whose interface derives from this one: it makes each such
// extension, asks it whether it makes the workshop, and asks that one for the
// workshop's CATIWorkshop.
//
// An interface deriving from this one derives from it virtually
// (class QVIWorkshopFactory : public virtual CATIGenericFactory), so that an
// implementation on CATWorkshopFactory has one CATIGenericFactory.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATString.h"

extern const IID IID_CATIGenericFactory;

class CATIGenericFactory : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Whether the factory makes the object of that name.
  virtual CATBoolean IsFactoryOf(const CATString& name) = 0;
  // A new object, as the interface named (counted for the caller); a failure
  // when it cannot be made or has no such interface.
  virtual HRESULT CreateObject(const char* interfaceName, void** object) = 0;
};
