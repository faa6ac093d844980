// The host's base of workshop factories: it answers to its workshop's name,
// compared exactly; the subclass makes the workshop (CreateObject).
#pragma once

#include "CATIGenericFactory.h"

class CATWorkshopFactory : public virtual CATIGenericFactory {
  CATDeclareClass;

 public:
  explicit CATWorkshopFactory(const CATString& workshopName);
  ~CATWorkshopFactory() override;

  CATBoolean IsFactoryOf(const CATString& name) override;
  const CATString& GetWorkshopName() const { return _name; }

 private:
  CATString _name;
};
