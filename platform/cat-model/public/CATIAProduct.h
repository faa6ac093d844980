// The automation view of a product (answered by the product object itself).
#pragma once

#include "CATIABase.h"

class CATIAParameters;
class CATIAProducts;
extern const IID IID_CATIAProduct;

class CATIAProduct : public virtual CATIABase {
  CATDeclareInterface;

 public:
  // The collection of the product's children (counted; the caller releases it).
  virtual HRESULT get_Products(CATIAProducts*& products) = 0;
  // The collection of the reference's user properties (counted; empty when
  // there are none).
  virtual HRESULT get_UserRefProperties(CATIAParameters*& parameters) = 0;
  // The instance's description (a new BSTR), as CATIPrdProperties gives it.
  virtual HRESULT get_DescriptionInstance(CATBSTR& description) = 0;
  // The number of shape representations.
  virtual HRESULT GetNumberOfShapes(short& count) = 0;
  // The file of the representation of that name (a new BSTR); E_FAIL when none.
  virtual HRESULT GetShapePathName(const CATBSTR& shapeName, CATBSTR& path) = 0;
  // The file of the master representation: the part itself for a part, the cgr
  // cache file in visualisation mode, the default representation otherwise;
  // an empty text when there is none.
  virtual HRESULT GetMasterShapeRepresentationPathName(CATBSTR& path) = 0;
  // The master representation as an object whose name is its file's name; with
  // load VARIANT_FALSE nothing is loaded. E_FAIL and null when there is none.
  virtual HRESULT GetMasterShapeRepresentation(CAT_VARIANT_BOOL load, CATIABase*& representation) = 0;
};
CATDeclareHandler(CATIAProduct, CATBaseUnknown);
