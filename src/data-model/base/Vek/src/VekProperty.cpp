/*
 * Holds one named value behind an untyped pointer, where the type code and two storage flags
 * decide how the value is released. Destruction and replacement both go through freeValue, so
 * type, flags and pointer must agree.
 */
#include "VekProperty.h"

#include <new>
#include <utility>

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorInt.h"

VekProperty::VekProperty() : _type(0), _p_value(nullptr) {}

VekProperty::VekProperty(int type, CATUnicodeString name, void* value)
    : _type(type), _name(name), _p_value(value) {}

VekProperty::~VekProperty() {
  freeValue();
  forgetName();
}

void VekProperty::forgetName() {
  if (!_name_borrowed) return;
  // The borrowed block is the table's: the text is made empty over it, not released.
  new (&_name) CATUnicodeString();
  _name_borrowed = false;
}

void VekProperty::freeValue() {
  // Cleared before the value goes, so code run by a product's Release finds no value here.
  void* value = _p_value;
  _p_value = nullptr;
  if (!value) return;
  // A value in the property's own room is never deleted; only a text there needs its destructor
  // run.
  if (value == _room) {
    if (_text_in_room) static_cast<CATUnicodeString*>(value)->~CATUnicodeString();
    _text_in_room = false;
    return;
  }
  // These bytes belong to the set's blocks, so delete[] on them would be invalid.
  if (_value_in_set) {
    _value_in_set = false;
    return;
  }
  switch (_type) {
    case TYPE_STRING:
      delete static_cast<CATUnicodeString*>(value);
      break;
    case TYPE_INTEGER:
      delete static_cast<int*>(value);
      break;
    case TYPE_BOOLEAN:
      delete static_cast<unsigned char*>(value);
      break;
    case TYPE_MATRIX:
      delete[] static_cast<double*>(value);
      break;
    case TYPE_DYNAMIC:
    case TYPE_STRING_ARRAY:
      delete static_cast<TYPVectorCATUnicodeString*>(value);
      break;
    case TYPE_INTEGER_ARRAY:
    case TYPE_BOOLEAN_ARRAY:
      delete static_cast<TYPVectorInt*>(value);
      break;
    case TYPE_CATIPRODUCT:
      static_cast<CATBaseUnknown*>(value)->Release();
      break;
    case TYPE_STRING_LIST:
      delete static_cast<CATListValCATUnicodeString*>(value);
      break;
    default:
      // A value of an unknown type cannot be freed without knowing what it is.
      break;
  }
}

// Does not convert a held value, which freeValue will then release as the new type.
void VekProperty::set_Type(int type) { _type = type; }

CATUnicodeString VekProperty::get_Name() const { return _name; }

void VekProperty::set_Name(CATUnicodeString name) {
  // Must come first: assigning over a borrowed name would release the table's block.
  forgetName();
  _name = std::move(name);
}

void VekProperty::set_Value(void* value) {
  // Freeing first would leave the same pointer dangling.
  if (value == _p_value) return;
  freeValue();
  _p_value = value;
}

void VekProperty::release() {}
