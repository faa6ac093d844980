// The factory interface through which the host's Properties dialog makes the
// instance property page's editor "PPInstancePropertiesEdt". Its
// implementation is a code extension of "CATEditorManager"
// (PPInstancePropertiesEdtFactory); the host finds it because the interface
// derives from CATIGenericFactory.
#pragma once

#include "CATIGenericFactory.h"

extern const IID IID_PPIInstancePropertiesEdtFactory;

class PPIInstancePropertiesEdtFactory : public virtual CATIGenericFactory {
  CATDeclareInterface;

 public:
  PPIInstancePropertiesEdtFactory();
  PPIInstancePropertiesEdtFactory(const PPIInstancePropertiesEdtFactory& other);
  PPIInstancePropertiesEdtFactory& operator=(const PPIInstancePropertiesEdtFactory& other);
  ~PPIInstancePropertiesEdtFactory() override;
};
CATDeclareHandler(PPIInstancePropertiesEdtFactory, CATIGenericFactory);
