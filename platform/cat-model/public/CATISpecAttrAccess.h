// The typed attributes of a feature, reached by key (its attribute name).
//
// Kinds (the host's codes): tk_double 7, tk_boolean 8, tk_string 18,
// tk_external 24 (a link to an object of another document), tk_list 25 (a list
// of features, or of texts, reals or integers), tk_specobject 26 (a feature or
// parameter), tk_integer 28.
//
// A link attribute stores texts (among them the full path of the linked file)
// and resolves to the linked object when its document is in the session; mode
// 4 resolves only to a loaded document, mode 0 opens the linked document first
// when it is not loaded. A resolved link makes the document point to the
// linked one (CATDocument::IsPointedBy).
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATRawColldouble.h"
#include "CATRawCollint.h"
#include "CATSequenceOctet.h"
#include "CATUnicodeString.h"

class CATILinkableObject;
class CATISpecAttrKey;
class CATISpecObject;
extern const IID IID_CATISpecAttrAccess;

typedef int CATAttrKind;
#define tk_double 7
#define tk_boolean 8
#define tk_string 18
#define tk_external 24
#define tk_list 25
#define tk_specobject 26
#define tk_integer 28

class CATISpecAttrAccess : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The key of the attribute (counted); null when the feature has none of that name.
  virtual CATISpecAttrKey* GetAttrKey(const char* name) = 0;
  // A new list (the caller deletes it) of the keys of every attribute, in
  // order (CATISpecAttrKey); null once detached.
  virtual CATListValCATBaseUnknown_var* ListAttrKeys() = 0;
  // The attribute's kind; 0 for a null or foreign key.
  virtual CATAttrKind GetType(CATISpecAttrKey* key) = 0;
  // The kind of a list's elements (tk_specobject, tk_string, tk_double,
  // tk_integer); 0 for another kind.
  virtual CATAttrKind GetListType(CATISpecAttrKey* key) = 0;
  // 1 when the attribute holds a value.
  virtual int TestAttributeValue(CATISpecAttrKey* key) = 0;
  // The number of values: the elements of a list, 1 for a set value, 0 otherwise.
  virtual int GetListSize(CATISpecAttrKey* key) = 0;

  // Values; a null or empty result (0, empty text) when the attribute has no
  // value or another kind. index counts from 1 (lists).
  virtual CATISpecObject* GetSpecObject(CATISpecAttrKey* key, int index = 1) = 0;  // counted
  virtual CATUnicodeString GetString(CATISpecAttrKey* key) = 0;
  virtual int GetInteger(CATISpecAttrKey* key) = 0;
  virtual double GetDouble(CATISpecAttrKey* key) = 0;
  virtual CATBoolean GetBoolean(CATISpecAttrKey* key) = 0;

  // E_FAIL for a null key or an attribute of another kind; the document becomes modified.
  virtual HRESULT SetString(CATISpecAttrKey* key, const CATUnicodeString& value) = 0;
  virtual HRESULT SetInteger(CATISpecAttrKey* key, int value) = 0;
  virtual HRESULT SetDouble(CATISpecAttrKey* key, double value) = 0;
  virtual HRESULT SetBoolean(CATISpecAttrKey* key, CATBoolean value) = 0;
  virtual HRESULT SetSpecObject(CATISpecAttrKey* key, CATISpecObject* value) = 0;

  // ---- Lists of values (tk_list of tk_string, tk_double or tk_integer) ----
  // The elements, appended to the list; E_FAIL for a null key or another kind.
  virtual HRESULT GetStringList(CATISpecAttrKey* key, CATListValCATUnicodeString& values) = 0;
  virtual HRESULT GetDoubleList(CATISpecAttrKey* key, CATRawColldouble& values) = 0;
  virtual HRESULT GetIntegerList(CATISpecAttrKey* key, CATRawCollint& values) = 0;
  // Replaces the elements; the document becomes modified.
  virtual HRESULT SetStringList(CATISpecAttrKey* key, const CATListValCATUnicodeString& values) = 0;
  virtual HRESULT SetDoubleList(CATISpecAttrKey* key, const CATRawColldouble& values) = 0;
  virtual HRESULT SetIntegerList(CATISpecAttrKey* key, const CATRawCollint& values) = 0;

  // ---- Links (tk_external) ----
  // The linked object (counted: the linked document's part feature, else its
  // root product, else the document itself); null when the link does not
  // resolve (see above for the modes).
  virtual CATILinkableObject* GetExternalObject(CATISpecAttrKey* key, int mode = 4) = 0;
  // Points the link to the object's document: the link resolves to it and the
  // stored path becomes that document's storage name. E_FAIL for a null key,
  // another kind or an object without document.
  virtual HRESULT SetExternalObject(CATISpecAttrKey* key, CATILinkableObject* object) = 0;
  // The link's stored texts in the 8-bit code page, each one followed by a NUL.
  virtual HRESULT GetExternalLinkStorage(CATISpecAttrKey* key, SEQUENCE(octet) & storage) = 0;
};
CATDeclareHandler(CATISpecAttrAccess, CATBaseUnknown);
