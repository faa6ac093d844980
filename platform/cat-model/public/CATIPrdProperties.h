// Properties of a product: the instance description and the reference's user
// properties. Definition, revision, nomenclature and source come with the PDM
// properties.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATIParmPublisher;
extern const IID IID_CATIPrdProperties;

class CATIPrdProperties : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT GetDescriptionInst(CATUnicodeString& description) = 0;
  virtual HRESULT SetDescriptionInst(const CATUnicodeString& description) = 0;
  // The publisher of the reference's user properties (counted); with create 0,
  // E_FAIL and null when the reference has none yet.
  virtual HRESULT GetUserProperties(CATIParmPublisher*& publisher, int create = 0) = 0;
};
CATDeclareHandler(CATIPrdProperties, CATBaseUnknown);
