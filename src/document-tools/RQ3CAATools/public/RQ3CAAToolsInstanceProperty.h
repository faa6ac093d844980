// Instance properties: PDM attributes of one instance of a component in an
// assembly (not of its reference), such as its order number "CATIA Order".
// They are knowledge parameters, named as the property, of the parameter set
// "UserInstanceProperties" that the instance's own feature holds in its list
// attribute "_Klix"; the set and its parameters live in the container of the
// father's reference. The class also rewrites an instance's description from
// a mapped PDM attribute.
//
// Static operations only; nothing is kept between calls. The instance must be
// a first-level one (its father is its own reference: the instance as seen
// from its father's reference product), else E_INVALIDARG and nothing is read
// or written. Failures are result codes only: nothing is journalled or
// reported. Host user-interface thread only.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATICkeParameterSet;
class CATICkeParm;
class CATIProduct;
class CATISpecAttrAccess;
class CATISpecAttrKey;

class RQ3CAAToolsInstanceProperty : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // The type of a property: its type code "d", "i", "s", "b" (none: "s"); as
  // getAttribute reads it, the attribute's kind (none: absent or another kind).
  enum EnumPropertyType {
    PROPERTY_NONE = 0,
    PROPERTY_REAL = 1,
    PROPERTY_INTEGER = 2,
    PROPERTY_STRING = 3,
    PROPERTY_BOOLEAN = 4
  };

  RQ3CAAToolsInstanceProperty();
  virtual ~RQ3CAAToolsInstanceProperty();

  // Sets the property, making the "_Klix" attribute, the set and the parameter
  // as needed; an existing property is updated (created false). Nothing is
  // made for an empty value unless createWhenEmpty (E_FAIL). created tells
  // whether a parameter was made.
  static HRESULT createKlixInstanceProperty(CATIProduct* instance, const EnumPropertyType& type,
                                            const CATUnicodeString& name, const CATUnicodeString& value,
                                            unsigned char createWhenEmpty, unsigned char& created);
  // Updates an existing property only: 1 (S_FALSE) and nothing changes when
  // there is none of that name.
  static HRESULT updateKlixInstanceProperty(CATIProduct* instance, const EnumPropertyType& type,
                                            const CATUnicodeString& name, const CATUnicodeString& value);
  // The parameters of the instance's set, as a new list the caller deletes;
  // null with 0 when the instance has no "_Klix" attribute or no set.
  static HRESULT getAllKlixInstanceProperties(CATIProduct* instance,
                                              CATListValCATBaseUnknown_var*& parameters);
  // The same, sorted by parameter name.
  static HRESULT getAllKlixInstancePropertiesOrderedByName(CATIProduct* instance,
                                                           CATListValCATBaseUnknown_var*& parameters);
  // Names and value texts in the set's order (booleans "1"/"0", reals with "."
  // as decimal point whatever the locale); both lists are emptied first.
  static HRESULT getAllKlixInstancePropertiesNamesAndValues(CATIProduct* instance,
                                                            CATListValCATUnicodeString& names,
                                                            CATListValCATUnicodeString& values);
  // The instance feature's attribute of that name: whether it exists, its
  // type by kind and its value text ("%g", "%d", the text, "1"/"0"). 0 also
  // for a missing attribute; E_FAIL without attribute access.
  static HRESULT getAttribute(CATIProduct* instance, const CATUnicodeString& name, unsigned char& exists,
                              EnumPropertyType& type, CATUnicodeString& value);
  // Writes an existing attribute of the instance's feature by type (a boolean
  // is true for "1"); another type writes nothing. E_FAIL when the attribute
  // is missing.
  static HRESULT setAttribute(CATIProduct* instance, const CATUnicodeString& name,
                              const EnumPropertyType& type, const CATUnicodeString& value);
  // Keeps the integration's key lines of the instance description ("TAVO_ID_"
  // and a "VUTR_ID_" right after it, or a lone "VUTR_ID_", "BrokenIcon" or
  // "IgnoreNode" line) and appends the mapped text after them.
  static HRESULT updateDescriptionInstMapping(CATIProduct* instance, const CATUnicodeString& mappedText);

 private:
  // The last "UserInstanceProperties" set of the list attribute (counted), or null.
  static CATICkeParameterSet* getUserInstancePropertiesParameterSet(CATISpecAttrAccess* access,
                                                                    CATISpecAttrKey* key);
  // The set's parameter of that name (counted), or null.
  static CATICkeParm* getParameter(CATICkeParameterSet* set, const CATUnicodeString& name);
  static CATUnicodeString propertyTypeToString(EnumPropertyType type);
};
