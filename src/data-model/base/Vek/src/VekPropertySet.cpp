#include "VekPropertySet.h"

#include "CATBaseUnknown.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorInt.h"
#include "TYPVectorPVekProperty.h"
#include "UTILString.h"
#include "VekConstants.h"
#include "VekModelMaps.h"
#include "VekProperty.h"

namespace {

const CATUnicodeString kPropertyTag("VekProperty");
const CATUnicodeString kMapName("MAP_PROPERTIES_LIST");
const int kNameWidth = 40;

CATUnicodeString num(int value) {
  CATUnicodeString text;
  text.BuildFromNum(value, "%d");
  return text;
}

CATUnicodeString valueText(VekProperty* property) {
  void* value = property->get_Value();
  CATUnicodeString text;
  switch (property->get_Type()) {
    case VekProperty::TYPE_STRING:
      if (value) text = *static_cast<CATUnicodeString*>(value);
      break;
    case VekProperty::TYPE_INTEGER:
      if (value) text = num(*static_cast<int*>(value));
      break;
    case VekProperty::TYPE_BOOLEAN:
      if (value) text = *static_cast<unsigned char*>(value) ? "TRUE" : "FALSE";
      break;
    case VekProperty::TYPE_MATRIX:
      if (value) {
        const double* matrix = static_cast<double*>(value);
        for (int i = 0; i < 16; ++i) {
          CATUnicodeString number;
          number.BuildFromNum(matrix[i], "%g");
          text += "[" + num(i) + "] " + number + " ";
        }
      }
      break;
    case VekProperty::TYPE_DYNAMIC:
      if (value) {
        TYPVectorCATUnicodeString& pairs = *static_cast<TYPVectorCATUnicodeString*>(value);
        for (int i = 0; i < pairs.size(); i += 2) {
          text += "[" + pairs[i] + "] ";
          if (i + 1 < pairs.size()) text += pairs[i + 1];
          text += " ";
        }
      }
      break;
    case VekProperty::TYPE_STRING_ARRAY:
      if (value) {
        TYPVectorCATUnicodeString& elements = *static_cast<TYPVectorCATUnicodeString*>(value);
        for (int i = 0; i < elements.size(); ++i) text += "[" + num(i) + "] " + elements[i] + " ";
      }
      break;
    case VekProperty::TYPE_INTEGER_ARRAY:
      if (value) {
        TYPVectorInt& elements = *static_cast<TYPVectorInt*>(value);
        for (int i = 0; i < elements.size(); ++i) text += "[" + num(i) + "] " + num(elements[i]) + " ";
      }
      break;
    case VekProperty::TYPE_BOOLEAN_ARRAY:
      if (value) {
        TYPVectorInt& elements = *static_cast<TYPVectorInt*>(value);
        for (int i = 0; i < elements.size(); ++i)
          text += "[" + num(i) + "] " + (elements[i] ? "TRUE" : "FALSE") + " ";
      }
      break;
    case VekProperty::TYPE_STRING_LIST:
      if (value) {
        CATListValCATUnicodeString& elements = *static_cast<CATListValCATUnicodeString*>(value);
        for (int i = 1; i <= elements.Size(); ++i) text += "[" + num(i) + "] " + elements[i] + " ";
      }
      break;
    default:
      text = "!!unknown property type!!";
      break;
  }
  return text;
}

// Exactly 40 characters: cut or padded with blanks.
CATUnicodeString fixedWidth(const CATUnicodeString& name) {
  if (name.GetLengthInChar() >= kNameWidth) return name.SubString(0, kNameWidth);
  CATUnicodeString padded(name);
  padded += CATUnicodeString(' ', static_cast<size_t>(kNameWidth - name.GetLengthInChar()));
  return padded;
}

}  // namespace

VekPropertySet::VekPropertySet() : _p_properties_map(nullptr) { set_ClassName(_CteVekPROPERTYSET_CLASSNAME); }

VekPropertySet::~VekPropertySet() { release(); }

void VekPropertySet::destroyProperties() {
  if (!_p_properties_map) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_properties_map->beginIterator(); !it.end(); it.next())
    delete static_cast<VekProperty*>(it.getObject());
  _p_properties_map->clear();
}

void VekPropertySet::release() {
  destroyProperties();
  delete _p_properties_map;
  _p_properties_map = nullptr;
}

void VekPropertySet::clear() { destroyProperties(); }

void VekPropertySet::addProperty(int type, const CATUnicodeString& name, void* value) {
  // A property of that name and type takes the new value where it stands (a
  // product keeps its own count: the adder counted the new one).
  if (type != VekProperty::TYPE_CATIPRODUCT)
    if (VekProperty* same = getTyped(name, type)) {
      same->set_Value(value);
      return;
    }
  addProperty(new VekProperty(type, name, value));
}

void VekPropertySet::addProperty(VekProperty* property) {
  if (!property) return;
  if (!_p_properties_map)
    _p_properties_map = new TYPMapCATUnicodeStringPVoid(kMapName, VekModelMaps::kPropertyBuckets);
  CATUnicodeString name = property->get_Name();
  if (VekProperty* old = static_cast<VekProperty*>(_p_properties_map->find(name, CATUnicodeString()))) {
    _p_properties_map->erase(name);
    delete old;
  }
  if (!_p_properties_map->insert(name, property, kPropertyTag)) delete property;
}

VekProperty* VekPropertySet::getProperty(const CATUnicodeString& name) {
  if (!_p_properties_map) return nullptr;
  return static_cast<VekProperty*>(_p_properties_map->find(name, CATUnicodeString()));
}

VekProperty* VekPropertySet::getTyped(const CATUnicodeString& name, int type) {
  VekProperty* property = getProperty(name);
  return property && property->get_Type() == type ? property : nullptr;
}

VekProperty* VekPropertySet::getProperty(int index) {
  if (!_p_properties_map || index < 0) return nullptr;
  int position = 0;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_properties_map->beginIterator(); !it.end(); it.next())
    if (position++ == index) return static_cast<VekProperty*>(it.getObject());
  return nullptr;
}

int VekPropertySet::getPropertiesCount() { return _p_properties_map ? _p_properties_map->size() : 0; }

unsigned char VekPropertySet::isPropertyExist(const CATUnicodeString& name) {
  return getProperty(name) ? 1 : 0;
}

void VekPropertySet::addStringProperty(const CATUnicodeString& name, const CATUnicodeString& value) {
  if (VekProperty* same = getTyped(name, VekProperty::TYPE_STRING))
    if (auto* text = static_cast<CATUnicodeString*>(same->get_Value())) {
      *text = value;
      return;
    }
  addProperty(VekProperty::TYPE_STRING, name, new CATUnicodeString(value));
}

void VekPropertySet::addIntegerProperty(const CATUnicodeString& name, int value) {
  addProperty(VekProperty::TYPE_INTEGER, name, new int(value));
}

void VekPropertySet::addBooleanProperty(const CATUnicodeString& name, unsigned char value) {
  addProperty(VekProperty::TYPE_BOOLEAN, name, new unsigned char(value));
}

void VekPropertySet::addMatrixProperty(const CATUnicodeString& name, const double matrix[16]) {
  double* copy = new double[16];
  for (int i = 0; i < 16; ++i) copy[i] = matrix ? matrix[i] : 0.0;
  addProperty(VekProperty::TYPE_MATRIX, name, copy);
}

void VekPropertySet::addCATIProductProperty(const CATUnicodeString& name, CATBaseUnknown* product) {
  if (product) product->AddRef();
  addProperty(VekProperty::TYPE_CATIPRODUCT, name, product);
}

void VekPropertySet::addStringListProperty(const CATUnicodeString& name, CATListValCATUnicodeString list) {
  addProperty(VekProperty::TYPE_STRING_LIST, name, new CATListValCATUnicodeString(list));
}

void VekPropertySet::addStringArrayProperty(const CATUnicodeString& name, const CATUnicodeString& element) {
  if (VekProperty* property = getTyped(name, VekProperty::TYPE_STRING_ARRAY)) {
    static_cast<TYPVectorCATUnicodeString*>(property->get_Value())->push_back(element);
    return;
  }
  auto* elements = new TYPVectorCATUnicodeString();
  elements->push_back(element);
  addProperty(VekProperty::TYPE_STRING_ARRAY, name, elements);
}

void VekPropertySet::addIntegerArrayProperty(const CATUnicodeString& name, int element) {
  if (VekProperty* property = getTyped(name, VekProperty::TYPE_INTEGER_ARRAY)) {
    static_cast<TYPVectorInt*>(property->get_Value())->push_back(element);
    return;
  }
  auto* elements = new TYPVectorInt();
  elements->push_back(element);
  addProperty(VekProperty::TYPE_INTEGER_ARRAY, name, elements);
}

void VekPropertySet::addBooleanArrayProperty(const CATUnicodeString& name, unsigned char element) {
  if (VekProperty* property = getTyped(name, VekProperty::TYPE_BOOLEAN_ARRAY)) {
    static_cast<TYPVectorInt*>(property->get_Value())->push_back(element);
    return;
  }
  auto* elements = new TYPVectorInt();
  elements->push_back(element);
  addProperty(VekProperty::TYPE_BOOLEAN_ARRAY, name, elements);
}

void VekPropertySet::addDynamicProperty(const CATUnicodeString& name, const CATUnicodeString& keyText,
                                        const CATUnicodeString& valueText, unsigned char overwrite) {
  // Copies (they share the texts): the pair may come from this very list, which grows below.
  const CATUnicodeString key(keyText), value(valueText);
  VekProperty* property = getTyped(name, VekProperty::TYPE_DYNAMIC);
  if (!property) {
    auto* pairs = new TYPVectorCATUnicodeString();
    pairs->push_back(key);
    pairs->push_back(value);
    addProperty(VekProperty::TYPE_DYNAMIC, name, pairs);
    return;
  }
  TYPVectorCATUnicodeString& pairs = *static_cast<TYPVectorCATUnicodeString*>(property->get_Value());
  bool matched = false;
  for (int i = 0; i < pairs.size(); i += 2) {
    if (pairs[i] != key) continue;
    matched = true;
    if (overwrite && i + 1 < pairs.size()) pairs[i + 1] = value;
  }
  if (matched) return;
  // A list left with a name and no value gets one first, so that pairs stay aligned.
  if (pairs.size() % 2) pairs.push_back(CATUnicodeString());
  pairs.push_back(key);
  pairs.push_back(value);
}

CATUnicodeString VekPropertySet::getStringPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_STRING);
  return property && property->get_Value() ? *static_cast<CATUnicodeString*>(property->get_Value())
                                           : CATUnicodeString();
}

int VekPropertySet::getIntegerPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_INTEGER);
  return property && property->get_Value() ? *static_cast<int*>(property->get_Value()) : -1;
}

unsigned char VekPropertySet::getBooleanPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_BOOLEAN);
  return property && property->get_Value() ? *static_cast<unsigned char*>(property->get_Value()) : 0;
}

double* VekPropertySet::getMatrixPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_MATRIX);
  return property ? static_cast<double*>(property->get_Value()) : nullptr;
}

TYPVectorCATUnicodeString* VekPropertySet::getDynamicPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_DYNAMIC);
  return property ? static_cast<TYPVectorCATUnicodeString*>(property->get_Value()) : nullptr;
}

TYPVectorCATUnicodeString* VekPropertySet::getStringArrayProperty(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_STRING_ARRAY);
  return property ? static_cast<TYPVectorCATUnicodeString*>(property->get_Value()) : nullptr;
}

TYPVectorInt* VekPropertySet::getIntegerArrayProperty(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_INTEGER_ARRAY);
  return property ? static_cast<TYPVectorInt*>(property->get_Value()) : nullptr;
}

TYPVectorInt* VekPropertySet::getBooleanArrayProperty(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_BOOLEAN_ARRAY);
  return property ? static_cast<TYPVectorInt*>(property->get_Value()) : nullptr;
}

CATBaseUnknown* VekPropertySet::getCATIProductPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_CATIPRODUCT);
  return property ? static_cast<CATBaseUnknown*>(property->get_Value()) : nullptr;
}

CATListValCATUnicodeString* VekPropertySet::getStringListProperty(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_STRING_LIST);
  return property ? static_cast<CATListValCATUnicodeString*>(property->get_Value()) : nullptr;
}

CATUnicodeString VekPropertySet::getPropertyNameByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? property->get_Name() : CATUnicodeString();
}

int VekPropertySet::getPropertyTypeByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? property->get_Type() : -1;
}

CATUnicodeString VekPropertySet::getStringPropertyByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? getStringPropertyValue(property->get_Name()) : CATUnicodeString();
}

int VekPropertySet::getIntegerPropertyByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? getIntegerPropertyValue(property->get_Name()) : -1;
}

unsigned char VekPropertySet::getBooleanPropertyByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? getBooleanPropertyValue(property->get_Name()) : 0;
}

double* VekPropertySet::getMatrixPropertyByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? getMatrixPropertyValue(property->get_Name()) : nullptr;
}

unsigned char VekPropertySet::clearStringArrayProperty(const CATUnicodeString& name) {
  VekProperty* property = getTyped(name, VekProperty::TYPE_STRING_ARRAY);
  if (!property || !property->get_Value()) return 0;
  static_cast<TYPVectorCATUnicodeString*>(property->get_Value())->clear();
  return 1;
}

TYPVectorPVekProperty* VekPropertySet::getProperties(int type) {
  auto* properties = new TYPVectorPVekProperty();
  if (!_p_properties_map) return properties;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_properties_map->beginIterator(); !it.end(); it.next()) {
    auto* property = static_cast<VekProperty*>(it.getObject());
    if (property && property->get_Type() == type) properties->push_back(property);
  }
  return properties;
}

CATUnicodeString VekPropertySet::print(int style) {
  CATUnicodeString text;
  if (!_p_properties_map) return text;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_properties_map->beginIterator(); !it.end(); it.next()) {
    auto* property = static_cast<VekProperty*>(it.getObject());
    if (!property) continue;
    if (style == 0) {
      text += "\t" + fixedWidth(property->get_Name()) + "\t|\t" + valueText(property) + "\n";
    } else if (style == 1) {
      text += "\t\t\t\t<Attribute Id=\"" + UTILString::genUuid() + "\" InitialValue=\"" +
              valueText(property) + "\" Name=\"" + property->get_Name() + "\"/>\n";
    } else {
      text += "unknown style";
    }
  }
  return text;
}
