// Knowledge: parameter types (one object per name, so that types compare
// equal), magnitudes and units, the dictionary, parameters and their values,
// publishers (what publishes parameters and parameter sets), the containers'
// parameter and relation factories, and the function factory.
#include <charconv>
#include <clocale>
#include <cmath>
#include <deque>

#include "CATCkeGlobalFunctions.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

CATImplementInterface(CATICkeParameterSet, CATBaseUnknown);
CATImplementInterface(CATICkeParmFactory, CATBaseUnknown);
CATImplementInterface(CATICkeRelationFactory, CATBaseUnknown);
CATImplementInterface(CATICkeFunctionFactory, CATBaseUnknown);

// Named, not anonymous: the classes' meta-class functions are used only through the objects.
namespace catmodel {
namespace knowledge {

// Both strings are matched by exact text: the symbol is what users type and see, the magnitude
// must equal a name in kMagnitudes.
struct UnitDef {
  const char* symbol;
  const char* magnitude;
  double scale;  // units in one storage unit: value in this unit = storage value * scale
};

// A magnitude's storage unit has scale 1, since stored values are taken to be in it. unitDef
// returns the first match, so a symbol should appear once. The deg row turns radians into degrees:
// 3.14159... * (180 / pi) = 180.
const UnitDef kUnits[] = {{"m", "Length", 1.0},       {"mm", "Length", 1000.0},
                          {"rad", "Angle", 1.0},      {"deg", "Angle", 180.0 / 3.14159265358979323846},
                          {"kg", "Mass", 1.0},        {"g", "Mass", 1000.0},
                          {"kg_m", "LinearMass", 1.0}};

// storage and current are symbols that must have a row in kUnits, otherwise the type's unit comes
// back as a null handle. Values are kept in the storage unit and shown in the current one, so a
// stored Length of 0.025 (m) is shown as 25mm.
struct MagnitudeDef {
  const char* name;
  const char* storage;
  const char* current;
};

const MagnitudeDef kMagnitudes[] = {
    {"Length", "m", "mm"}, {"Angle", "rad", "deg"}, {"Mass", "kg", "kg"}, {"LinearMass", "kg_m", "kg_m"}};

// Null means the name is no magnitude, which is how Real, Integer, String and other types are told
// apart here. The pointer leads into the constant table, so callers may keep it.
const MagnitudeDef* magnitudeDef(const std::string& name) {
  for (const MagnitudeDef& m : kMagnitudes)
    if (name == m.name) return &m;
  return nullptr;
}

// The match is case-sensitive and takes no prefixes: "mm" is found, "MM" is not.
const UnitDef* unitDef(const std::string& symbol) {
  for (const UnitDef& u : kUnits)
    if (symbol == u.symbol) return &u;
  return nullptr;
}

// ---- Numbers as the host reads and writes them ----------------------------------------

char localeSeparator() {
  // Asked for at each call, so a later change of the C locale takes effect at once. A null or
  // empty separator falls back to '.'.
  const lconv* l = std::localeconv();
  return l && l->decimal_point && *l->decimal_point ? *l->decimal_point : '.';
}

// As the host shows a number: every digit it needs to read back the same, with
// the C locale's decimal separator.
std::string shownNumber(double value) {
  // Meant for display. Stored values go through storedNumber, which leaves the separator alone, so
  // that the stored text does not depend on the locale.
  std::string text = numberText(value);
  const char separator = localeSeparator();
  if (separator != '.')
    for (char& c : text)
      if (c == '.') c = separator;
  return text;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // A blank or empty text has to leave here, because substr would throw when given npos as its
  // start.
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A number at the start of the text ("." or the locale's separator); rest: what follows it.
bool leadingNumber(const std::string& text, double& value, std::string& rest) {
  // With ',' as the separator, "+12,5 mm" becomes "+12.5 mm", then value = 12.5 and rest = "mm".
  // An empty text fails in from_chars, which finds no digits.
  std::string t = trimmed(text);
  const char separator = localeSeparator();
  if (separator != '.')
    for (char& c : t)
      if (c == separator) c = '.';
  // std::from_chars accepts a leading '-' but not a '+', so the plus sign is stepped over.
  size_t start = !t.empty() && t[0] == '+' ? 1 : 0;
  const char* end = t.data() + t.size();
  auto r = std::from_chars(t.data() + start, end, value);
  // from_chars also reads "inf" and "nan", which the isfinite test refuses. An out-of-range number
  // is refused through r.ec.
  if (r.ec != std::errc() || !std::isfinite(value)) return false;
  rest = trimmed(std::string(r.ptr, end));
  return true;
}

bool wholeNumber(const std::string& text, double& value) {
  std::string rest;
  // Text left after the number makes it fail: "12" is read, "12 mm" is not.
  return leadingNumber(text, value, rest) && rest.empty();
}

bool wholeInteger(const std::string& text, int& value) {
  const std::string t = trimmed(text);
  size_t start = !t.empty() && t[0] == '+' ? 1 : 0;
  auto r = std::from_chars(t.data() + start, t.data() + t.size(), value);
  // Parsing must reach the end of the text, so "12.5" fails because from_chars stops at the '.'. A
  // number too large for int is reported in r.ec and fails as well.
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool booleanText(const std::string& text, bool& value) {
  std::string t = trimmed(text);
  // Lowers ASCII letters by hand, so the outcome does not depend on the locale: "TRUE" and "True"
  // both become "true".
  for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // The comma operator assigns the result first and then returns true. value stays untouched when
  // the text is neither form.
  if (t == "true" || t == "1") return value = true, true;
  if (t == "false" || t == "0") return value = false, true;
  return false;
}

// Convert goes from this unit to the storage unit and Inverse goes back. For mm (scale 1000),
// Convert(25) = 0.025 and Inverse(0.025) = 25.
class CATModelUnit : public CATModelObject, public CATICkeUnit {
  CATDeclareClass;

 public:
  explicit CATModelUnit(const UnitDef& def) : _def(def) {}
  CATUnicodeString Symbol() const override { return _def.symbol; }
  double Convert(double value) const override { return value / _def.scale; }
  double Inverse(double storageValue) const override { return storageValue * _def.scale; }
  CATUnicodeString Show(double storageValue) const override {
    // Number and symbol are joined without a space, as in "25mm". leadingNumber can split that
    // again, because the number ends where the letters begin.
    return fromUtf8(shownNumber(Inverse(storageValue)) + _def.symbol);
  }
  const UnitDef& def() const { return _def; }

 private:
  UnitDef _def;
};
CATImplementClass(CATModelUnit, Implementation, CATBaseUnknown, CATNull);

// Makes each known unit once and hands out the same object afterwards. An unknown symbol gives a
// null handle and is not cached.
CATICkeUnit_var unitObject(const std::string& symbol) {
  // Allocated and never deleted, so the cached handles stay usable while other static objects are
  // destroyed at exit.
  static auto* units = new std::deque<CATICkeUnit_var>;
  for (const CATICkeUnit_var& u : *units)
    if (u->Symbol() == symbol.c_str()) return u;
  const UnitDef* def = unitDef(symbol);
  if (!def) return CATICkeUnit_var();
  auto* unit = new CATModelUnit(*def);
  units->push_back(CATICkeUnit_var(static_cast<CATICkeUnit*>(unit)));
  // Drops the count from creation; the handle in the cache keeps the object alive.
  unit->Release();
  return units->back();
}

// A parameter type; a magnitude's also answers CATICkeMagnitude.
class CATModelKnowledgeType : public CATModelObject, public CATICkeType, public CATICkeMagnitude {
  CATDeclareClass;

 public:
  explicit CATModelKnowledgeType(const CATUnicodeString& name)
      : _name(name), _magnitude(magnitudeDef(utf8(name))) {}
  using CATModelObject::QueryInterface;
  HRESULT QueryInterface(const IID& iid, void** out) override {
    // The class derives from CATICkeMagnitude for every type, so the base lookup alone could offer
    // it for Real or String too. Refusing here lets callers test for a magnitude by querying for
    // this interface.
    if (iid == IID_CATICkeMagnitude && !_magnitude) {
      if (out) *out = nullptr;
      return E_NOINTERFACE;
    }
    return CATModelObject::QueryInterface(iid, out);
  }
  CATUnicodeString Name() const override { return _name; }
  CATBoolean IsPlainReal() const override { return _name == "Real" ? TRUE : FALSE; }
  CATICkeUnit_var StorageUnit() const override {
    // Types without a magnitude have no unit and return a null handle.
    return _magnitude ? unitObject(_magnitude->storage) : CATICkeUnit_var();
  }
  CATICkeUnit_var CurrentUnit() const override {
    return _magnitude ? unitObject(_magnitude->current) : CATICkeUnit_var();
  }

 private:
  CATUnicodeString _name;
  // Points into kMagnitudes, or is null when the name is not a magnitude. Fixed at construction,
  // it decides both the units and the QueryInterface answer.
  const MagnitudeDef* _magnitude;
};
CATImplementClass(CATModelKnowledgeType, Implementation, CATBaseUnknown, CATNull);

class CATModelParmDictionary : public CATModelObject, public CATIParmDictionary {
  CATDeclareClass;

 public:
  CATICkeType_var GetStringType() const override { return knowledgeType("String"); }
  CATICkeType_var GetBooleanType() const override { return knowledgeType("Boolean"); }
  CATICkeType_var GetIntegerType() const override { return knowledgeType("Integer"); }
  CATICkeType_var GetRealType() const override { return knowledgeType("Real"); }
  CATICkeType_var FindMagnitude(const CATUnicodeString& name) const override {
    // The check is needed because knowledgeType makes a type for whatever name it gets; without it
    // a misspelt magnitude would come back as a new, valid-looking type.
    return magnitudeDef(utf8(name)) ? knowledgeType(name) : CATICkeType_var();
  }
  CATICkeUnit_var FindUnit(const CATUnicodeString& symbol) const override { return unitObject(utf8(symbol)); }
  CATICkeType_var MagnitudeOf(const CATICkeUnit_var& unit) const override {
    // The magnitude is known only to CATModelUnit, so a null handle or another implementation of
    // the interface yields a null type.
    auto* u = unit.get() ? dynamic_cast<CATModelUnit*>(unit.get()) : nullptr;
    return u ? knowledgeType(u->def().magnitude) : CATICkeType_var();
  }
};
CATImplementClass(CATModelParmDictionary, Implementation, CATBaseUnknown, CATNull);

// A copy of a parameter's type and stored text at one moment. Conversions are done when asked for,
// so one instance can be read as a number, a boolean or a string.
class CATModelInst : public CATModelObject, public CATICkeInst {
  CATDeclareClass;

 public:
  CATModelInst(const CATUnicodeString& type, const CATUnicodeString& text) : _type(type), _text(text) {}
  double AsReal() const override {
    const std::string t = utf8(_text);
    double v = 0;
    // Reads the stored form, with '.' whatever the locale. Text that does not start with a number
    // gives 0.
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() ? v : 0.0;
  }
  int AsInteger() const override {
    // Booleans are stored as "true" or "false", which AsReal would read as 0, so they take their
    // own path to 1 or 0.
    if (_type == "Boolean") return AsBoolean() ? 1 : 0;
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(AsReal()));
  }
  // Compares exactly, which suits the lower-case "true" that the parameter's setters store.
  CATBoolean AsBoolean() const override { return _text == "true" || _text == "1" ? TRUE : FALSE; }
  CATUnicodeString AsString() const override { return _text; }

 private:
  CATUnicodeString _type, _text;
};
CATImplementClass(CATModelInst, Implementation, CATBaseUnknown, CATNull);

// How a type's values are kept and read.
enum class ValueKind { Text, Integer, Boolean, Real, Magnitude };

// A type name that is neither built in nor a magnitude counts as Text, so its value is kept just
// as given.
ValueKind valueKind(const CATUnicodeString& type) {
  if (type == "Integer") return ValueKind::Integer;
  if (type == "Boolean") return ValueKind::Boolean;
  if (type == "Real") return ValueKind::Real;
  if (magnitudeDef(utf8(type))) return ValueKind::Magnitude;
  return ValueKind::Text;
}

// Borrows AsReal's parsing through an instance on the stack. That instance is gone when the call
// ends, so no handle may be made from it.
double storedReal(const CATUnicodeString& value) { return CATModelInst("Real", value).AsReal(); }

std::string storedNumber(double value) { return numberText(value); }

bool answersName(CATBaseUnknown* object, const char* interfaceName) {
  // Without an interface name there is no filter, and the object passes unqueried.
  if (!interfaceName) return true;
  void* answer = nullptr;
  if (!object || FAILED(object->QueryInterface(interfaceName, &answer)) || !answer) return false;
  // The answer is a pointer of the interface's type: the object carries the count.
  object->Release();
  return true;
}

class CATModelFunctionFactory : public CATModelObject, public CATICkeFunctionFactory {
  CATDeclareClass;

 public:
  // Returns the first parameter set published directly by the feature. With create, a missing set
  // is made in the feature's container and appended, so the next call finds that same one. Other
  // kinds, and features that do not publish, give a null handle.
  CATIParmPublisher_var GetCurrentSet(SetKind kind, const CATBaseUnknown_var& feature,
                                      CATBoolean create) override {
    CATIParmPublisher_var publisher = feature;
    if (kind != Parameter || !publisher) return CATIParmPublisher_var();
    CATListValCATISpecObject_var sets;
    publisher->GetDirectChildren("CATICkeParameterSet", sets);
    // The list counts from 1, so sets[1] is the first set.
    if (sets.Size() > 0) return CATIParmPublisher_var(sets[1]);
    if (!create) return CATIParmPublisher_var();
    // The assignment queries the container for its relation factory; the handle stays null if
    // there is no container or it does not offer one.
    CATICkeRelationFactory_var factory = publisher->GetContainer();
    if (!factory) return CATIParmPublisher_var();
    CATISpecObject_var set = factory->CreateParameterSet("Parameters");
    // Creating a set does not publish it. Append makes it a child of the feature, and without that
    // GetDirectChildren would not find it next time.
    if (!set || FAILED(publisher->Append(set))) return CATIParmPublisher_var();
    return CATIParmPublisher_var(set);
  }
};
CATImplementClass(CATModelFunctionFactory, Implementation, CATBaseUnknown, CATNull);

}  // namespace knowledge
}  // namespace catmodel

using namespace catmodel::knowledge;

namespace catmodel {
namespace impl {

// Searches by name before making a type, so repeated calls return the same object and handles can
// be compared. Any name is accepted, so callers that need a magnitude check magnitudeDef first.
CATICkeType_var knowledgeType(const CATUnicodeString& name) {
  static auto* types = new std::deque<CATICkeType_var>;
  for (const CATICkeType_var& t : *types)
    if (t->Name() == name) return t;
  auto* type = new CATModelKnowledgeType(name);
  types->push_back(CATICkeType_var(static_cast<CATICkeType*>(type)));
  // The cached handle holds its own count; this drops the one from creation.
  type->Release();
  return types->back();
}

CATICkeMagnitude_var magnitudeOf(const CATUnicodeString& typeName) {
  // Tested before the type is fetched, so asking about a plain type does not add an entry to the
  // cache.
  if (!magnitudeDef(utf8(typeName))) return CATICkeMagnitude_var();
  return CATICkeMagnitude_var(knowledgeType(typeName));
}

CATModelContainer* rootContainerOf(CATDocument* document) {
  if (!document) return nullptr;
  // Runs before the container is read from the document's data. The returned pointer carries no
  // added count, so methods that hand it out to callers add one themselves.
  completeDocument(document);
  return Access::data(document).container;
}

}  // namespace impl
}  // namespace catmodel

CATIParmDictionary_var CATCkeGlobalFunctions::GetParmDictionary() {
  // The initializer runs once, at the first call. The handle is allocated and never deleted, so it
  // outlives the static objects destroyed at exit.
  static CATIParmDictionary_var* dictionary = [] {
    auto* d = new CATModelParmDictionary;
    auto* handle = new CATIParmDictionary_var(static_cast<CATIParmDictionary*>(d));
    d->Release();  // the handle holds the only count
    return handle;
  }();
  return *dictionary;
}

CATICkeFunctionFactory_var CATCkeGlobalFunctions::GetFunctionFactory() {
  // Built once and kept for the whole run, in the same way as the dictionary.
  static CATICkeFunctionFactory_var* factory = [] {
    auto* f = new CATModelFunctionFactory;
    auto* handle = new CATICkeFunctionFactory_var(static_cast<CATICkeFunctionFactory*>(f));
    f->Release();
    return handle;
  }();
  return *factory;
}

// ---- Parameters ------------------------------------------------------------------------

CATImplementClass(CATModelParameter, Implementation, CATBaseUnknown, CATNull);

CATModelParameter::CATModelParameter(const CATUnicodeString& type, const CATUnicodeString& fullName, bool set,
                                     const CATUnicodeString& value, CATDocument* document)
    : _type(type), _fullName(fullName), _set(set), _value(value), _document(document) {}

CATModelParameter::~CATModelParameter() = default;

// Cuts the parameter off from its publisher and document while callers may still hold handles to
// it. From then on, store and the access, shown, lock and rename setters return E_FAIL.
void CATModelParameter::detach() {
  _detached = true;
  _publisher = nullptr;
  _document = nullptr;
  std::vector<Attribute> attributes;
  // Swapping empties the member list before the attributes are destroyed, so objects released by
  // them cannot reach a half-destroyed list.
  attributes.swap(_attributes.items);
}

void CATModelParameter::setPublisher(CATModelPublishing* publisher, const CATUnicodeString& path) {
  _publisher = publisher;
  // The path is put in front once, at the first publisher. With path "P1\Properties\", "Color"
  // becomes "P1\Properties\Color". Loaded parameters pass an empty path, because their saved name
  // is already the full one.
  if (!publisher || _named) return;
  _named = true;
  if (!path.IsNull()) _fullName = path + _fullName;
}

CATICkeType_var CATModelParameter::Type() const { return knowledgeType(_type); }

CATUnicodeString CATModelParameter::GetPathName() const {
  // The reference that owns it: the one publishing it (through its sets), else
  // its document's root product.
  const ReferenceData* owner = nullptr;
  CATModelPublishing* p = _publisher;
  // Climbs from set to set until a product or a user-properties publisher gives the reference. The
  // limit of 64 steps ends the loop even if sets were published in a circle.
  for (int depth = 0; p && !owner && depth < 64; ++depth) {
    if (auto* product = dynamic_cast<CATAsmProduct*>(p)) {
      owner = product->currentReference();
    } else if (auto* properties = dynamic_cast<CATModelPublisher*>(p)) {
      owner = properties->reference();
    } else if (auto* set = dynamic_cast<CATModelFeature*>(p)) {
      // A feature may itself be published, so the climb goes on from its publisher. A feature
      // published by nobody sets p to null and ends the loop without an owner.
      p = set->publishedBy();
      continue;
    }
    break;
  }
  if (!owner && _document) {
    const DocumentData& d = Access::data(_document);
    // Used when the climb finds no reference, for example for a parameter that is not published
    // yet.
    if (d.hasRoot && !d.references.empty()) owner = d.references.front()->ref();
  }
  if (!owner || owner->partNumber.IsNull()) return _fullName;
  const CATUnicodeString prefix = owner->partNumber + "\\";
  // Keeps the part number from appearing twice. With part number P1, "P1\Properties\Color" is
  // returned unchanged and "Width" becomes "P1\Width".
  if (_fullName.SearchSubString(prefix) == 0) return _fullName;
  return prefix + _fullName;
}

CATUnicodeString CATModelParameter::Show() const {
  // An unset parameter shows as an empty string, even if it was given value text.
  if (!_set) return CATUnicodeString();
  switch (valueKind(_type)) {
    case ValueKind::Real:
      return fromUtf8(shownNumber(storedReal(_value)));
    case ValueKind::Magnitude: {
      CATICkeMagnitude_var magnitude = magnitudeOf(_type);
      CATICkeUnit_var unit = !!magnitude ? magnitude->CurrentUnit() : CATICkeUnit_var();
      // Converts from the storage unit to the current one: a Length stored as "0.025" shows as
      // "25mm", or with the locale's separator where there are decimals.
      if (!!unit) return unit->Show(storedReal(_value));
      return _value;
    }
    default:
      return _value;
  }
}

CATICkeInst_var CATModelParameter::Value() const {
  if (!_set) return CATICkeInst_var();
  // The instance copies the value, so a later Valuate does not change a handle already given out.
  // An unset parameter gives a null handle instead.
  auto* inst = new CATModelInst(_type, _value);
  CATICkeInst_var handle(static_cast<CATICkeInst*>(inst));
  inst->Release();
  return handle;
}

// The common end of the setters for values: it checks for a fault, then for a detached or locked
// parameter, and only then writes and marks the document. The value must already be in stored
// form, with '.' and in the storage unit.
HRESULT CATModelParameter::store(const char* operation, const std::string& value) {
  HRESULT hr;
  if (Faulted(operation, hr)) return hr;
  if (_detached || _locked) return E_FAIL;
  _value = fromUtf8(value);
  _set = true;
  markDirty(_document);
  return S_OK;
}

// Text is parsed first and stored in one uniform form: "+7" becomes "7" and "TRUE" becomes "true".
// Text that does not fit the type returns E_FAIL before store is reached, and the old value stays.
HRESULT CATModelParameter::Valuate(const CATUnicodeString& text) {
  const std::string t = utf8(text);
  switch (valueKind(_type)) {
    case ValueKind::Integer: {
      int v;
      return wholeInteger(t, v) ? store("Valuate", std::to_string(v)) : E_FAIL;
    }
    case ValueKind::Boolean: {
      bool v;
      return booleanText(t, v) ? store("Valuate", v ? "true" : "false") : E_FAIL;
    }
    case ValueKind::Real: {
      double v;
      return wholeNumber(t, v) ? store("Valuate", storedNumber(v)) : E_FAIL;
    }
    case ValueKind::Magnitude:
      // Magnitudes may carry a unit, so they go to the other method, which sends non-magnitudes
      // back here. The two kinds never overlap, so the calls cannot loop.
      return ValuateFromString(text);
    default:
      return store("Valuate", t);
  }
}

HRESULT CATModelParameter::Valuate(int value) {
  switch (valueKind(_type)) {
    case ValueKind::Boolean:
      return store("Valuate", value != 0 ? "true" : "false");
    case ValueKind::Real:
    case ValueKind::Magnitude:
      // For a magnitude the number is taken in the storage unit: Valuate(2) on a Length means 2 m,
      // not 2 mm.
      return store("Valuate", storedNumber(value));
    default:
      return store("Valuate", std::to_string(value));
  }
}

HRESULT CATModelParameter::Valuate(double value) {
  // Infinity and NaN are refused before any conversion, so they never reach the stored text from
  // here.
  if (!std::isfinite(value)) return E_FAIL;
  switch (valueKind(_type)) {
    case ValueKind::Integer:
      // Integer parameters round instead of cutting off: 2.5 is stored as "3".
      return store("Valuate", std::to_string(static_cast<int>(std::lround(value))));
    case ValueKind::Boolean:
      return store("Valuate", value != 0 ? "true" : "false");
    default:
      return store("Valuate", storedNumber(value));
  }
}

HRESULT CATModelParameter::Valuate(CATCke::Boolean value) {
  // Anything other than CATCke::True counts as false.
  const bool on = value == CATCke::True;
  switch (valueKind(_type)) {
    case ValueKind::Integer:
    case ValueKind::Real:
    case ValueKind::Magnitude:
      return store("Valuate", on ? "1" : "0");
    default:
      return store("Valuate", on ? "true" : "false");
  }
}

HRESULT CATModelParameter::ValuateFromString(const CATUnicodeString& textWithUnit) {
  if (valueKind(_type) != ValueKind::Magnitude) return Valuate(textWithUnit);
  double v;
  std::string symbol;
  // Splits number and unit: "25 mm" gives v = 25 and symbol "mm".
  if (!leadingNumber(utf8(textWithUnit), v, symbol)) return E_FAIL;
  if (!symbol.empty()) {
    const UnitDef* unit = unitDef(symbol);
    // The unit must measure the parameter's own magnitude, so "5 kg" is refused for a Length.
    if (!unit || utf8(_type) != unit->magnitude) return E_FAIL;
    // Brings the number to the storage unit: 25 / 1000 = 0.025. Without a symbol this step is
    // skipped and the number counts as metres, radians or kilograms already.
    v /= unit->scale;
  }
  return store("ValuateFromString", storedNumber(v));
}

HRESULT CATModelParameter::SetUserAccess(int mode) {
  HRESULT hr;
  if (Faulted("SetUserAccess", hr)) return hr;
  if (_detached || (mode != ReadOnly && mode != ReadWrite && mode != User)) return E_FAIL;
  // The document is marked only when the mode really changes, so setting the same mode again does
  // not make it dirty.
  if (_access != mode) markDirty(_document);
  _access = mode;
  return S_OK;
}

HRESULT CATModelParameter::SetShownToUser(CATBoolean shown) {
  HRESULT hr;
  if (Faulted("SetShownToUser", hr)) return hr;
  if (_detached) return E_FAIL;
  // A CATBoolean is compared with 0 first, so any non-zero value counts as shown and equals an
  // earlier TRUE.
  if (_shown != (shown != 0)) markDirty(_document);
  _shown = shown != 0;
  return S_OK;
}

HRESULT CATModelParameter::SetLocked(CATBoolean locked) {
  HRESULT hr;
  if (Faulted("SetLocked", hr)) return hr;
  // The lock itself is not tested here, otherwise a locked parameter could never be unlocked.
  if (_detached) return E_FAIL;
  if (_locked != (locked != 0)) markDirty(_document);
  _locked = locked != 0;
  return S_OK;
}

HRESULT CATModelParameter::Rename(const CATUnicodeString& name) {
  HRESULT hr;
  if (Faulted("Rename", hr)) return hr;
  if (_detached || name.IsNull()) return E_FAIL;
  const std::string full = utf8(_fullName);
  const size_t cut = full.rfind('\\');
  // Replaces only the part after the last backslash and keeps the path: renaming
  // "P1\Properties\Color" to "Shade" gives "P1\Properties\Shade". Without a backslash the whole
  // name is replaced.
  _fullName = cut == std::string::npos ? name : fromUtf8(full.substr(0, cut + 1)) + name;
  markDirty(_document);
  return S_OK;
}

CATUnicodeString CATModelParameter::GetAlias() {
  const std::string full = utf8(_fullName);
  const size_t cut = full.rfind('\\');
  // The alias is the last part of the full name, "Color" for "P1\Properties\Color".
  return cut == std::string::npos ? _fullName : fromUtf8(full.substr(cut + 1));
}

CATISpecAttrKey* CATModelParameter::AddAttribute(const CATUnicodeString& name, int kind, int elementKind) {
  return addAttribute(name, kind, elementKind);
}

// ---- Publishers ------------------------------------------------------------------------

void CATModelPublishing::GetDirectChildren(const char* interfaceName,
                                           CATListValCATISpecObject_var& children) {
  HRESULT hr;
  // On a fault or without a document the caller's list is left as it was. Matches are added to
  // whatever it already holds, as nothing clears it.
  if (publisherFault("GetDirectChildren", hr) || !publisherDocument()) return;
  for (const CATISpecObject_var& child : _published)
    if (answersName(child.get(), interfaceName)) children.Append(child);
}

void CATModelPublishing::GetAllChildren(const char* interfaceName, CATListValCATISpecObject_var& children) {
  HRESULT hr;
  if (publisherFault("GetAllChildren", hr) || !publisherDocument()) return;
  // Lists each child before that child's own children. It is a std::function because the lambda
  // has to call itself, and the depth limit stops it if publishers form a circle.
  std::function<void(const CATModelPublishing*, int)> walk = [&](const CATModelPublishing* p, int depth) {
    if (depth > 64) return;
    for (const CATISpecObject_var& child : p->_published) {
      if (answersName(child.get(), interfaceName)) children.Append(child);
      // The descent does not depend on the filter: a set that does not answer the interface still
      // has its contents searched.
      if (auto* sub = dynamic_cast<CATModelPublishing*>(child.get())) walk(sub, depth + 1);
    }
  };
  walk(this, 0);
}

HRESULT CATModelPublishing::Append(const CATISpecObject_var& child) {
  HRESULT hr;
  if (publisherFault("Append", hr)) return hr;
  return publish(child.get(), false);
}

bool CATModelPublishing::publishLoaded(CATISpecObject* child) { return SUCCEEDED(publish(child, true)); }

// Accepts parameters, parameter sets and design tables, each with at most one publisher and from
// this publisher's document. With loaded, names, the literals attribute and the dirty mark are
// left alone, because the child comes from saved lines.
HRESULT CATModelPublishing::publish(CATISpecObject* child, bool loaded) {
  CATDocument* document = publisherDocument();
  if (!document || !child) return E_FAIL;
  if (auto* p = dynamic_cast<CATModelParameter*>(child)) {
    // A parameter without a document is accepted and takes this one's on the next line; one tied
    // to another document is refused.
    if (p->publisher() || (p->document() && p->document() != document)) return E_FAIL;
    p->setDocument(document);
    // An appended parameter gets the publisher's path in front of its name, while a loaded one
    // already has it there.
    p->setPublisher(this, loaded ? CATUnicodeString() : publisherPath());
    _published.push_back(CATISpecObject_var(child));
  } else if (auto* set = dynamic_cast<CATModelFeature*>(child)) {
    if (set->role() != FeatureRole::ParameterSet || set->GetDocument() != document || set->publishedBy())
      return E_FAIL;
    set->setPublishedBy(this);
    _published.push_back(CATISpecObject_var(child));
    // The owner keeps the sets it publishes among its literals.
    AttributeSet* attributes = loaded ? nullptr : publisherAttributes();
    if (attributes) {
      Attribute* a = attributes->find("_AttrForLiterals");
      if (!a) {
        a = &attributes->add("_AttrForLiterals", tk_list);
        a->element = tk_specobject;
      }
      // A list takes the set only if it holds objects rather than plain values, and a single
      // reference only while it is unset. In other cases the attribute stays as it is, though the
      // set is still published.
      if ((a->kind == tk_list && !a->isValueList()) || (a->kind == tk_specobject && !a->set)) {
        a->specs.push_back(CATISpecObject_var(child));
        a->set = true;
      }
    }
  } else if (auto* table = dynamic_cast<CATModelDesignTable*>(child)) {
    if (table->document() != document || table->publishedBy()) return E_FAIL;
    table->setPublishedBy(this);
    _published.push_back(CATISpecObject_var(child));
  } else {
    return E_FAIL;
  }
  if (!loaded) markDirty(document);
  return S_OK;
}

HRESULT CATModelPublishing::RemoveChild(const CATISpecObject_var& child) {
  HRESULT hr;
  if (publisherFault("RemoveChild", hr)) return hr;
  auto* p = child.get() ? dynamic_cast<CATModelParameter*>(child.get()) : nullptr;
  CATDocument* document = publisherDocument();
  // Only parameters published directly by this object can be removed; sets, tables and the
  // contents of nested sets are refused.
  if (!p || !document || p->publisher() != this) return E_FAIL;
  for (auto it = _published.begin(); it != _published.end(); ++it)
    if (dynamic_cast<CATModelParameter*>(it->get()) == p) {
      CATISpecObject_var kept = *it;  // the parameter lives until it is detached
      _published.erase(it);
      p->detach();
      markDirty(document);
      return S_OK;
    }
  return E_FAIL;
}

CATIContainer_var CATModelPublishing::GetContainer() {
  HRESULT hr;
  if (publisherFault("GetContainer", hr) || !publisherDocument()) return CATIContainer_var();
  CATModelContainer* c = publisherContainer();
  return CATIContainer_var(c ? static_cast<CATIContainer*>(c) : nullptr);
}

void CATModelPublishing::dropPublished() {
  // The list is emptied before its children are touched, so code reached while they are released
  // finds nothing published here.
  std::vector<CATISpecObject_var> published;
  published.swap(_published);
  for (const CATISpecObject_var& child : published) {
    if (auto* p = dynamic_cast<CATModelParameter*>(child.get())) p->detach();
    // Sets and tables are only unlinked, not detached. The link is cleared just when it still
    // points here, so one that has moved elsewhere keeps its publisher.
    if (auto* set = dynamic_cast<CATModelFeature*>(child.get()))
      if (set->publishedBy() == this) set->setPublishedBy(nullptr);
    if (auto* table = dynamic_cast<CATModelDesignTable*>(child.get()))
      if (table->publishedBy() == this) table->setPublishedBy(nullptr);
  }
}

// ---- User properties --------------------------------------------------------------------

CATImplementClass(CATModelPublisher, Implementation, CATBaseUnknown, CATNull);

void CATModelPublisher::append(CATModelParameter* parameter) {
  // Takes over the caller's count: the list holds its own, and the Release below drops the one
  // handed in. Published as loaded, the parameter keeps its name as given and the document is not
  // marked dirty.
  publishLoaded(parameter);
  parameter->Release();
}

void CATModelPublisher::detach() {
  // Cleared first, so publisherDocument returns null and further publishing is refused while the
  // children are dropped.
  _reference = nullptr;
  dropPublished();
}

CATDocument* CATModelPublisher::publisherDocument() { return _reference ? _reference->document : nullptr; }

CATModelContainer* CATModelPublisher::publisherContainer() { return rootContainerOf(publisherDocument()); }

CATUnicodeString CATModelPublisher::publisherPath() {
  // For part number P1 this is "P1\Properties\", which setPublisher puts in front of a new
  // property's name.
  return _reference ? _reference->partNumber + "\\Properties\\" : CATUnicodeString();
}

// ---- Products as publishers ---------------------------------------------------------------

CATModelPublishing* CATAsmProduct::referencePublishing() const {
  // Instances of one reference share what it publishes, so the list is kept on the reference's own
  // product (self). Null when there is no reference or it has no document.
  ReferenceData* r = currentReference();
  return r && r->document ? static_cast<CATModelPublishing*>(r->self) : nullptr;
}

CATDocument* CATAsmProduct::publisherDocument() {
  ReferenceData* r = currentReference();
  return r ? r->document : nullptr;
}

CATModelContainer* CATAsmProduct::publisherContainer() { return rootContainerOf(publisherDocument()); }

void CATAsmProduct::GetDirectChildren(const char* interfaceName, CATListValCATISpecObject_var& children) {
  if (CATModelPublishing* p = referencePublishing()) {
    // If this product is the reference's own, the base method is called by its qualified name; a
    // virtual call would come back here without end.
    if (p == this)
      CATModelPublishing::GetDirectChildren(interfaceName, children);
    else
      p->GetDirectChildren(interfaceName, children);
  }
}

void CATAsmProduct::GetAllChildren(const char* interfaceName, CATListValCATISpecObject_var& children) {
  if (CATModelPublishing* p = referencePublishing()) {
    if (p == this)
      CATModelPublishing::GetAllChildren(interfaceName, children);
    else
      p->GetAllChildren(interfaceName, children);
  }
}

HRESULT CATAsmProduct::Append(const CATISpecObject_var& child) {
  CATModelPublishing* p = referencePublishing();
  if (!p) return E_FAIL;
  // A child appended through an instance therefore lands on the reference and shows up for its
  // other instances as well.
  return p == this ? CATModelPublishing::Append(child) : p->Append(child);
}

HRESULT CATAsmProduct::RemoveChild(const CATISpecObject_var& child) {
  CATModelPublishing* p = referencePublishing();
  if (!p) return E_FAIL;
  return p == this ? CATModelPublishing::RemoveChild(child) : p->RemoveChild(child);
}

CATIContainer_var CATAsmProduct::GetContainer() {
  CATModelPublishing* p = referencePublishing();
  if (!p) return CATIContainer_var();
  return p == this ? CATModelPublishing::GetContainer() : p->GetContainer();
}

CATISpecAttrKey* CATAsmProduct::AddAttribute(const CATUnicodeString& name, int kind, int elementKind) {
  return addAttribute(name, kind, elementKind);
}

CATIContainer* CATAsmProduct::GetFeatContainer() {
  CATModelContainer* c = publisherContainer();
  if (!c) return nullptr;
  // The caller receives a count of its own and has to release it.
  c->AddRef();
  return c;
}

// ---- The analysis manager and the drawing ----------------------------------------------

CATModelContainer* CATModelAnalysisManager::publisherContainer() { return rootContainerOf(_document); }

CATIContainer* CATModelAnalysisManager::GetFeatContainer() {
  CATModelContainer* c = publisherContainer();
  if (c) c->AddRef();
  return c;
}

void CATModelAnalysisManager::Redraw() {
  HRESULT hr = S_OK;
  // A fault keeps the code it set; a missing document is looked at only when there was none. The
  // event is recorded in each case, with hr telling how it went.
  if (!Faulted("Redraw", hr) && !_document) hr = E_FAIL;
  record(catmodel::Event{"redraw", "Analysis Manager",
                         _document ? utf8(_document->StorageName()) : std::string(), "", hr});
}

CATModelContainer* CATModelDrawing::publisherContainer() { return rootContainerOf(_document); }

CATIContainer* CATModelDrawing::GetFeatContainer() {
  CATModelContainer* c = publisherContainer();
  if (c) c->AddRef();
  return c;
}

// ---- The containers' factories ----------------------------------------------------------

CATICkeParm_var CATModelContainer::newParameter(const char* type, const CATUnicodeString& name,
                                                const std::string& value) {
  // The new parameter has its value set but is in no publisher's list, so it lives only as long as
  // its handles until Append is called. The document is not marked dirty before that either.
  HRESULT hr;
  if (Faulted("Create", hr) || !_document || name.IsNull() || !Access::data(_document).inSession)
    return CATICkeParm_var();
  auto* p = new CATModelParameter(type, name, true, fromUtf8(value), _document);
  CATICkeParm_var handle(static_cast<CATICkeParm*>(p));
  p->Release();
  return handle;
}

CATICkeParm_var CATModelContainer::CreateString(const CATUnicodeString& name, const CATUnicodeString& value) {
  return newParameter("String", name, utf8(value));
}

CATICkeParm_var CATModelContainer::CreateInteger(const CATUnicodeString& name, int value) {
  return newParameter("Integer", name, std::to_string(value));
}

CATICkeParm_var CATModelContainer::CreateBoolean(const CATUnicodeString& name, CATCke::Boolean value) {
  return newParameter("Boolean", name, value == CATCke::True ? "true" : "false");
}

CATICkeParm_var CATModelContainer::CreateReal(const CATUnicodeString& name, double value) {
  // Numbers that are infinite or NaN give a null handle, as a value set later with Valuate(double)
  // would be refused.
  if (!std::isfinite(value)) return CATICkeParm_var();
  return newParameter("Real", name, storedNumber(value));
}

CATISpecObject_var CATModelContainer::CreateParameterSet(const CATUnicodeString& name) {
  HRESULT hr;
  if (Faulted("CreateParameterSet", hr) || !_document || name.IsNull() || !Access::data(_document).inSession)
    return CATISpecObject_var();
  // Unlike a parameter, the set is added to the container at once and marks the document dirty. It
  // still has no publisher until it is appended to one.
  auto* set = new CATModelFeature(_document, "ParameterSet", name, FeatureRole::ParameterSet);
  set->setId(newFeatureId(_document));
  add(set);
  markDirty(_document);
  return CATISpecObject_var(static_cast<CATISpecObject*>(set));
}
