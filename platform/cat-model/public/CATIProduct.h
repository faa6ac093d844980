// A product of a product structure: a reference (the definition of a product,
// stored in a document) or an instance of a reference below a father.
//
// Navigation from a document's root product gives instances in context: the
// children of an instance I are instances whose father is I, so that the
// fathers of a product climb to the root it was reached from. The same path
// always gives the same object. Products returned by these operations are
// counted for the caller (handles count them).
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListOfValues.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATUnicodeString.h"

class CATIProduct;
class CATILinkableObject;
extern const IID IID_CATIProduct;
CATDeclareHandler(CATIProduct, CATBaseUnknown);

class CATIProduct : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // ---- Structure ----
  // The reference of this product (a reference answers itself); NULL_var for an
  // instance whose reference is not loaded (a part in visualisation mode, a
  // broken link).
  virtual CATIProduct_var GetReferenceProduct() = 0;
  // The product this one sits in; NULL_var for a reference.
  virtual CATIProduct_var GetFatherProduct() = 0;
  // 1 for a reference, 0 for an instance.
  virtual int IsReference() = 0;
  // The instance of this product below the context product: the instance whose
  // path ends with this product's path, or, for a reference, the first instance
  // of it (depth first) below the context. NULL_var when there is none.
  virtual CATIProduct_var FindInstance(const CATIProduct_var& context) = 0;
  // Direct children (instances of the reference).
  virtual int GetChildrenCount() = 0;
  // New lists the caller deletes; only children answering the interface (by
  // name, "CATIProduct"); GetAllChildren walks depth first.
  virtual CATListValCATBaseUnknown_var* GetChildren(const char* interfaceName = "CATIProduct") = 0;
  virtual CATListValCATBaseUnknown_var* GetAllChildren(const char* interfaceName = "CATIProduct") = 0;
  // Removes an instance (a direct child) from this product's reference.
  virtual HRESULT RemoveProduct(const CATIProduct_var& child) = 0;
  // Makes an instance (a direct child) show another reference, the root
  // product of a loaded document; the instance keeps its name and place.
  virtual HRESULT ReplaceProduct(const CATIProduct_var& child, const CATIProduct_var& reference) = 0;

  // ---- Names ----
  virtual HRESULT GetPrdInstanceName(CATUnicodeString& name) = 0;
  // Fails for an empty name and for a name another child of the same father has.
  virtual HRESULT SetPrdInstanceName(const CATUnicodeString& name) = 0;
  // The part number of the reference (for an instance in visualisation mode, the
  // one its father's document knows).
  virtual CATUnicodeString GetPartNumber() = 0;
  virtual HRESULT SetPartNumber(const CATUnicodeString& partNumber) = 0;

  // ---- Shape representations (of the reference) ----
  // Attaches a file under a shape name; type: the document type word ("CATPart",
  // "cgr", "model", ...). 1 when attached, 0 when refused (empty file or name, a
  // name in use, no reference).
  virtual int AddShapeRepresentation(const CATUnicodeString& type, const CATUnicodeString& file,
                                     const CATUnicodeString& name) = 0;
  // Attaches the document of a linkable object (the object's document file).
  virtual int AddShapeRepresentation(CATILinkableObject* representation, const CATUnicodeString& name) = 0;
  virtual HRESULT RemoveShapeRep(const CATUnicodeString& name) = 0;
  // The loaded document of the representation (counted); E_FAIL and null when
  // there is no such representation or its file is not in the session.
  virtual HRESULT GetShapeRep(CATILinkableObject*& representation, const CATUnicodeString& name) = 0;
  // A new list (the caller deletes it) of all shape names, in the host's order.
  // A part's own representation comes first; in visualisation mode its name is
  // empty.
  virtual HRESULT GetAllShapesNames(CATListValCATUnicodeString*& names, int all = 1) = 0;
  // The name of the default representation; E_FAIL when there is none.
  virtual HRESULT GetDefaultShapeName(CATUnicodeString& name, int flag = 1) = 0;
  // Makes the representation of that name the default one; E_FAIL when the
  // reference has no representation of that name.
  virtual HRESULT SetDefaultRep(const CATUnicodeString& name) = 0;
};

CATLISTP_DECLARE(CATIProduct);
