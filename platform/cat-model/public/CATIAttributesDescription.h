// The knowledge attributes an object offers, by name and type; their values
// come from CATIInstance.
//
// A product offers, in this order: its reference's PDM properties "PartNumber",
// "Revision", "Definition", "Nomenclature" (type "String"), "Source" (type
// "Source": the values "Unknown", "Made", "Bought") and "DescriptionRef"; then
// its reference's user properties (by short name, of their parameter's type);
// then its reference's specification attributes (CATISpecAttrAccess: "String",
// "Integer", "Real", "Boolean"; a feature or a list of features has the type
// "Feature" or "List", and a value that has no text form). A name is offered
// once, the first time; names beginning with "_" (the system's own attributes)
// are not offered.
#pragma once

#include "CATBaseUnknown.h"
#include "CATICkeType.h"
#include "CATListOfValues.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIAttributesDescription;

// One attribute: its name and its knowledge type.
class CATAttributeInfos {
 public:
  CATAttributeInfos() = default;
  CATAttributeInfos(const CATUnicodeString& name, const CATICkeType_var& type) : _name(name), _type(type) {}
  const CATUnicodeString& Name() const { return _name; }
  const CATICkeType_var& Type() const { return _type; }
  friend bool operator==(const CATAttributeInfos& a, const CATAttributeInfos& b) {
    return a._name == b._name && a._type == b._type;
  }

 private:
  CATUnicodeString _name;
  CATICkeType_var _type;
};
CATLISTV_DECLARE_NAMED(CATListValCATAttributeInfos, CATAttributeInfos);

class CATIAttributesDescription : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Appends the object's attributes to the list, in order. E_FAIL for a null
  // list or an object whose document has left the session.
  virtual HRESULT List(CATListValCATAttributeInfos* list) = 0;
};
CATDeclareHandler(CATIAttributesDescription, CATBaseUnknown);
