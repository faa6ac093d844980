// Knowledge: parameter types (one object per name, so that types compare
// equal), magnitudes and units, the dictionary, and parameter values.
#include <charconv>
#include <cmath>
#include <deque>

#include "CATCkeGlobalFunctions.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

// Named, not anonymous: the classes' meta-class functions are used only through the objects.
namespace catmodel {
namespace knowledge {

struct UnitDef {
  const char* symbol;
  const char* magnitude;
  double factor;  // storage value = value * factor
};

const UnitDef kUnits[] = {{"m", "Length", 1.0},       {"mm", "Length", 0.001},
                          {"rad", "Angle", 1.0},      {"deg", "Angle", 3.14159265358979323846 / 180.0},
                          {"kg", "Mass", 1.0},        {"g", "Mass", 0.001},
                          {"kg_m", "LinearMass", 1.0}};

struct MagnitudeDef {
  const char* name;
  const char* storage;
  const char* current;
};

const MagnitudeDef kMagnitudes[] = {
    {"Length", "m", "mm"}, {"Angle", "rad", "deg"}, {"Mass", "kg", "kg"}, {"LinearMass", "kg_m", "kg_m"}};

const MagnitudeDef* magnitudeDef(const std::string& name) {
  for (const MagnitudeDef& m : kMagnitudes)
    if (name == m.name) return &m;
  return nullptr;
}

const UnitDef* unitDef(const std::string& symbol) {
  for (const UnitDef& u : kUnits)
    if (symbol == u.symbol) return &u;
  return nullptr;
}

class CATModelUnit : public CATModelObject, public CATICkeUnit {
  CATDeclareClass;

 public:
  explicit CATModelUnit(const UnitDef& def) : _def(def) {}
  CATUnicodeString Symbol() const override { return _def.symbol; }
  double Convert(double value) const override { return value * _def.factor; }
  double Inverse(double storageValue) const override { return storageValue / _def.factor; }
  CATUnicodeString Show(double storageValue) const override {
    return fromUtf8(numberText(Inverse(storageValue)) + _def.symbol);
  }
  const UnitDef& def() const { return _def; }

 private:
  UnitDef _def;
};
CATImplementClass(CATModelUnit, Implementation, CATBaseUnknown, CATNull);

CATICkeUnit_var unitObject(const std::string& symbol) {
  static auto* units = new std::deque<CATICkeUnit_var>;
  for (const CATICkeUnit_var& u : *units)
    if (u->Symbol() == symbol.c_str()) return u;
  const UnitDef* def = unitDef(symbol);
  if (!def) return CATICkeUnit_var();
  auto* unit = new CATModelUnit(*def);
  units->push_back(CATICkeUnit_var(static_cast<CATICkeUnit*>(unit)));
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
    if (iid == IID_CATICkeMagnitude && !_magnitude) {
      if (out) *out = nullptr;
      return E_NOINTERFACE;
    }
    return CATModelObject::QueryInterface(iid, out);
  }
  CATUnicodeString Name() const override { return _name; }
  CATICkeUnit_var StorageUnit() const override {
    return _magnitude ? unitObject(_magnitude->storage) : CATICkeUnit_var();
  }
  CATICkeUnit_var CurrentUnit() const override {
    return _magnitude ? unitObject(_magnitude->current) : CATICkeUnit_var();
  }

 private:
  CATUnicodeString _name;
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
    return magnitudeDef(utf8(name)) ? knowledgeType(name) : CATICkeType_var();
  }
  CATICkeUnit_var FindUnit(const CATUnicodeString& symbol) const override { return unitObject(utf8(symbol)); }
  CATICkeType_var MagnitudeOf(const CATICkeUnit_var& unit) const override {
    auto* u = unit.get() ? dynamic_cast<CATModelUnit*>(unit.get()) : nullptr;
    return u ? knowledgeType(u->def().magnitude) : CATICkeType_var();
  }
};
CATImplementClass(CATModelParmDictionary, Implementation, CATBaseUnknown, CATNull);

class CATModelInst : public CATModelObject, public CATICkeInst {
  CATDeclareClass;

 public:
  CATModelInst(const CATUnicodeString& type, const CATUnicodeString& text) : _type(type), _text(text) {}
  double AsReal() const override {
    const std::string t = utf8(_text);
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() ? v : 0.0;
  }
  int AsInteger() const override {
    if (_type == "Boolean") return AsBoolean() ? 1 : 0;
    return static_cast<int>(std::lround(AsReal()));
  }
  CATBoolean AsBoolean() const override { return _text == "true" || _text == "1" ? TRUE : FALSE; }
  CATUnicodeString AsString() const override { return _text; }

 private:
  CATUnicodeString _type, _text;
};
CATImplementClass(CATModelInst, Implementation, CATBaseUnknown, CATNull);

}  // namespace knowledge
}  // namespace catmodel

using namespace catmodel::knowledge;

namespace catmodel {
namespace impl {

CATICkeType_var knowledgeType(const CATUnicodeString& name) {
  static auto* types = new std::deque<CATICkeType_var>;
  for (const CATICkeType_var& t : *types)
    if (t->Name() == name) return t;
  auto* type = new CATModelKnowledgeType(name);
  types->push_back(CATICkeType_var(static_cast<CATICkeType*>(type)));
  type->Release();
  return types->back();
}

CATICkeMagnitude_var magnitudeOf(const CATUnicodeString& typeName) {
  if (!magnitudeDef(utf8(typeName))) return CATICkeMagnitude_var();
  return CATICkeMagnitude_var(knowledgeType(typeName));
}

}  // namespace impl
}  // namespace catmodel

CATIParmDictionary_var CATCkeGlobalFunctions::GetParmDictionary() {
  static CATIParmDictionary_var* dictionary = [] {
    auto* d = new CATModelParmDictionary;
    auto* handle = new CATIParmDictionary_var(static_cast<CATIParmDictionary*>(d));
    d->Release();  // the handle holds the only count
    return handle;
  }();
  return *dictionary;
}

CATICkeType_var CATModelParameter::Type() const { return knowledgeType(_type); }

CATUnicodeString CATModelParameter::Show() const {
  if (!_set) return CATUnicodeString();
  CATICkeMagnitude_var magnitude = magnitudeOf(_type);
  if (!!magnitude) {
    CATICkeUnit_var unit = magnitude->CurrentUnit();
    CATModelInst value(_type, _value);
    if (!!unit) return unit->Show(value.AsReal());
  }
  return _value;
}

CATICkeInst_var CATModelParameter::Value() const {
  if (!_set) return CATICkeInst_var();
  auto* inst = new CATModelInst(_type, _value);
  CATICkeInst_var handle(static_cast<CATICkeInst*>(inst));
  inst->Release();
  return handle;
}
