// The PDM properties of a product's reference, the knowledge attributes a
// product offers with their values, and the automation collection of its user
// properties.
#include "ModelImpl.h"

using namespace catmodel::impl;

// Named, not anonymous: the class's meta-class functions are used only through its objects.
namespace catmodel {
namespace attributes {

// A value of an attribute: a text, or none for an object.
class CATModelValue : public CATModelObject, public CATIValue {
  CATDeclareClass;

 public:
  // With hasText false the text passed in is never handed out, because AsString fails first.
  CATModelValue(bool hasText, const CATUnicodeString& text) : _hasText(hasText), _text(text) {}
  HRESULT AsString(CATUnicodeString& text) override {
    HRESULT hr;
    if (Faulted("AsString", hr)) return hr;
    // An object value fails here instead of returning an empty string, so a caller can tell it
    // from an attribute whose text is empty. The text argument is left untouched.
    if (!_hasText) return E_FAIL;
    text = _text;
    return S_OK;
  }

 private:
  bool _hasText;
  CATUnicodeString _text;
};
CATImplementClass(CATModelValue, Implementation, CATBaseUnknown, CATNull);

}  // namespace attributes
}  // namespace catmodel

using catmodel::attributes::CATModelValue;

namespace {

// Indexed by ReferenceData::source. describe() tests for 0 to 2 before it indexes, so a name added
// here needs that bound raised as well.
const char* const kSourceNames[] = {"Unknown", "Made", "Bought"};

// An attribute of a product as CATIAttributesDescription lists it.
struct Described {
  CATUnicodeString name, type;
  // An attribute that is not valued is still listed, but GetValue returns null for it. One that is
  // valued without text gives a value object whose AsString fails.
  bool valued = true, hasText = true;
  CATUnicodeString text;
};

// As a parameter of that type shows the value it stores.
CATUnicodeString shown(const CATUnicodeString& type, const std::string& stored) {
  // A temporary parameter, created as set with the stored text, does the formatting, so plain
  // attributes go through the same Show as real parameters.
  auto* parameter = new CATModelParameter(type, CATUnicodeString(), true, fromUtf8(stored));
  const CATUnicodeString text = parameter->Show();
  parameter->Release();
  return text;
}

// The order of the three sources decides who wins a name: first the six fixed attributes, then
// published parameters, then stored attributes. The list is rebuilt on each call, and List and
// GetValue both use it, so they agree on names and types.
std::vector<Described> describe(const ReferenceData& r) {
  std::vector<Described> out;
  // These entries count as valued even when the field is empty, so an empty revision yields a
  // value with empty text, not null.
  auto text = [&](const char* name, const CATUnicodeString& value) {
    out.push_back(Described{name, "String", true, true, value});
  };
  text("PartNumber", r.partNumber);
  text("Revision", r.revision);
  text("Definition", r.definition);
  text("Nomenclature", r.nomenclature);
  // The number is shown as its name: 2 gives "Bought", while 3 or -1 falls outside the table and
  // gives "Unknown".
  out.push_back(Described{"Source", "Source", true, true,
                          r.source >= 0 && r.source <= 2 ? kSourceNames[r.source] : "Unknown"});
  text("DescriptionRef", r.descriptionRef);
  // A name is offered once; the system's own attributes ("_...") are not offered.
  auto offered = [&](const CATUnicodeString& name) {
    if (name.IsNull() || name.SubString(0, 1) == "_") return false;
    // The list built so far is searched, so a stored attribute named "Revision" is dropped, and so
    // is the second of two stored attributes that share a name.
    for (const Described& d : out)
      if (d.name == name) return false;
    return true;
  };
  // Published objects that are not parameters fail the cast and are skipped.
  if (r.publisher)
    for (const CATISpecObject_var& child : r.publisher->published())
      if (auto* p = dynamic_cast<CATModelParameter*>(child.get()))
        if (offered(p->GetAlias()))
          out.push_back(Described{p->GetAlias(), p->type(), p->IsSet() != 0, true, p->Show()});
  for (const Attribute& a : r.attributes.items) {
    if (!offered(a.name)) continue;
    // Starts as a text with the attribute's own set flag; the switch replaces the type and fills
    // the text according to the kind.
    Described d{a.name, "String", a.set, true, CATUnicodeString()};
    switch (a.kind) {
      case tk_string:
        d.text = a.text;
        break;
      case tk_integer:
        d.type = "Integer";
        d.text = shown(d.type, std::to_string(a.integer));
        break;
      case tk_double:
        d.type = "Real";
        d.text = shown(d.type, numberText(a.real));
        break;
      case tk_boolean:
        d.type = "Boolean";
        d.text = a.boolean ? "true" : "false";
        break;
      default: {
        // A single object that is a parameter stands for the attribute itself. Two objects, or one
        // of another class, take the branch without text.
        auto* p = a.kind == tk_specobject && a.specs.size() == 1
                      ? dynamic_cast<CATModelParameter*>(a.specs.front().get())
                      : nullptr;
        if (p) {
          d.type = p->type();
          // The parameter's own set state replaces the flag of the attribute that points to it.
          d.valued = p->IsSet() != 0;
          d.text = p->Show();
        } else {
          // The kind of content is still reported through the type, although AsString will fail on
          // the value.
          d.type = a.kind == tk_list ? "List" : "Feature";
          d.hasText = false;
        }
      }
    }
    out.push_back(d);
  }
  return out;
}

}  // namespace

// ---- CATIPrdProperties: the reference's PDM properties ---------------------------------

HRESULT CATAsmProduct::getReferenceText(const char* operation, CATUnicodeString ReferenceData::*field,
                                        CATUnicodeString& value) {
  // The member pointer selects which text of the reference is read, so the public getters differ
  // just in field and operation name. On failure value keeps what the caller had in it.
  HRESULT hr;
  if (Faulted(operation, hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r) return E_FAIL;
  value = r->*field;
  return S_OK;
}

// Counterpart of getReferenceText. The text goes into the ReferenceData, not into the instance, so
// another product object that resolves to the same data reads the new text.
HRESULT CATAsmProduct::setReferenceText(const char* operation, CATUnicodeString ReferenceData::*field,
                                        const CATUnicodeString& value) {
  HRESULT hr;
  if (Faulted(operation, hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r) return E_FAIL;
  r->*field = value;
  // Reached after a successful write, so a failed call does not mark the document as changed.
  markDirty(r->document);
  return S_OK;
}

HRESULT CATAsmProduct::GetDefinition(CATUnicodeString& definition) {
  return getReferenceText("GetDefinition", &ReferenceData::definition, definition);
}
HRESULT CATAsmProduct::SetDefinition(const CATUnicodeString& definition) {
  return setReferenceText("SetDefinition", &ReferenceData::definition, definition);
}
HRESULT CATAsmProduct::GetRevision(CATUnicodeString& revision) {
  return getReferenceText("GetRevision", &ReferenceData::revision, revision);
}
HRESULT CATAsmProduct::SetRevision(const CATUnicodeString& revision) {
  return setReferenceText("SetRevision", &ReferenceData::revision, revision);
}
HRESULT CATAsmProduct::GetNomenclature(CATUnicodeString& nomenclature) {
  return getReferenceText("GetNomenclature", &ReferenceData::nomenclature, nomenclature);
}
HRESULT CATAsmProduct::SetNomenclature(const CATUnicodeString& nomenclature) {
  return setReferenceText("SetNomenclature", &ReferenceData::nomenclature, nomenclature);
}
HRESULT CATAsmProduct::GetDescriptionRef(CATUnicodeString& description) {
  return getReferenceText("GetDescriptionRef", &ReferenceData::descriptionRef, description);
}
HRESULT CATAsmProduct::SetDescriptionRef(const CATUnicodeString& description) {
  return setReferenceText("SetDescriptionRef", &ReferenceData::descriptionRef, description);
}

// Hands out the stored number without a range check; describe() is where numbers outside 0 to 2
// become "Unknown".
HRESULT CATAsmProduct::GetSource(int& source) {
  HRESULT hr;
  if (Faulted("GetSource", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!r) return E_FAIL;
  source = r->source;
  return S_OK;
}

// ---- CATIAttributesDescription, CATIInstance ----------------------------------------

HRESULT CATAsmProduct::List(CATListValCATAttributeInfos* list) {
  HRESULT hr;
  if (Faulted("List", hr)) return hr;
  ReferenceData* r = currentReference();
  if (!list || !r) return E_FAIL;
  // Entries are appended to what the list already holds, and unset attributes are included.
  for (const Described& d : describe(*r)) list->Append(CATAttributeInfos(d.name, knowledgeType(d.type)));
  return S_OK;
}

// Null stands for several cases: a fault, no reference, an unknown name, or a known attribute that
// is not set. Otherwise the caller receives a new object that holds a copy of the text, so later
// changes to the product do not show in it.
CATIValue* CATAsmProduct::GetValue(const CATUnicodeString& name) {
  if (Faulted("GetValue")) return nullptr;
  ReferenceData* r = currentReference();
  if (!r) return nullptr;
  for (const Described& d : describe(*r))
    if (d.name == name) return d.valued ? new CATModelValue(d.hasText, d.text) : nullptr;
  return nullptr;
}

// ---- CATIAProduct: the user properties -------------------------------------------------

HRESULT CATAsmProduct::get_UserRefProperties(CATIAParameters*& parameters) {
  parameters = nullptr;
  HRESULT hr;
  if (Faulted("get_UserRefProperties", hr)) return hr;
  // The reference is tested here but not stored: the collection asks the product for it again on
  // each access.
  if (!currentReference()) return E_FAIL;
  parameters = new CATModelParameters(this);
  return S_OK;
}

CATImplementClass(CATModelParameters, Implementation, CATBaseUnknown, CATNull);

// The counted reference keeps the product alive as long as the collection exists; the destructor
// gives it back.
CATModelParameters::CATModelParameters(CATAsmProduct* product) : _product(product) { _product->AddRef(); }

CATModelParameters::~CATModelParameters() { _product->Release(); }

// Collects the published parameters afresh on each call, so count and positions follow the current
// publisher. The pointers are not counted here: whoever hands one out must add a reference.
// Without a reference or publisher the result is empty.
std::vector<CATBaseUnknown*> CATModelParameters::parameters() const {
  std::vector<CATBaseUnknown*> out;
  ReferenceData* r = _product->currentReference();
  if (r && r->publisher)
    for (const CATISpecObject_var& child : r->publisher->published())
      if (auto* p = dynamic_cast<CATModelParameter*>(child.get()))
        out.push_back(static_cast<CATICkeParm*>(p));
  return out;
}

HRESULT CATModelParameters::get_Name(CATBSTR& name) {
  name = newBSTR("Parameters");
  return S_OK;
}

HRESULT CATModelParameters::get_Parent(CATBaseDispatch*& parent) {
  parent = static_cast<CATIAProduct*>(_product);
  parent->AddRef();
  return S_OK;
}

HRESULT CATModelParameters::get_Count(CATLONG& count) {
  count = 0;
  HRESULT hr;
  if (Faulted("get_Count", hr)) return hr;
  count = static_cast<CATLONG>(parameters().size());
  return S_OK;
}

HRESULT CATModelParameters::get__NewEnum(IUnknown*& enumerator) {
  enumerator = nullptr;
  HRESULT hr;
  if (Faulted("get__NewEnum", hr)) return hr;
  // The enumerator counts the items itself, so it keeps this list even if the publisher's contents
  // change later.
  enumerator = enumeratorOf(parameters());
  return S_OK;
}

// Positions start at 1 and must come as VT_I4 or VT_I2. Any other variant type, a name included,
// leaves n at 0 and fails. With three parameters, index 3 returns all[2], while 0 and 4 fail.
HRESULT CATModelParameters::Item(const CATVariant& index, CATBaseUnknown*& parameter) {
  parameter = nullptr;
  HRESULT hr;
  if (Faulted("Item", hr)) return hr;
  const std::vector<CATBaseUnknown*> all = parameters();
  long n = 0;
  if (index.vt == VT_I4)
    n = index.lVal;
  else if (index.vt == VT_I2)
    n = index.iVal;
  if (n < 1 || n > static_cast<long>(all.size())) return E_FAIL;
  parameter = all[static_cast<size_t>(n - 1)];
  parameter->AddRef();
  return S_OK;
}
