// The factory interface through which the application frame makes the web
// client's workshop "QVWorkshop" by name. Its implementation is a code
// extension of "CATApplicationFrame" (QVWorkshopFactory); the frame finds it
// because the interface derives from CATIGenericFactory.
#pragma once

#include "CATIGenericFactory.h"

extern const IID IID_QVIWorkshopFactory;

class QVIWorkshopFactory : public virtual CATIGenericFactory {
  CATDeclareInterface;

 public:
  QVIWorkshopFactory();
  QVIWorkshopFactory(const QVIWorkshopFactory& other);
  QVIWorkshopFactory& operator=(const QVIWorkshopFactory& other);
  ~QVIWorkshopFactory() override;
};
CATDeclareHandler(QVIWorkshopFactory, CATIGenericFactory);
