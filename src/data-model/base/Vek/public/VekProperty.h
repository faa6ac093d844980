// One named value of the data model. The property owns its value; what the
// value is depends on the type:
//   1 text (CATUnicodeString*)             6 text array (TYPVectorCATUnicodeString*)
//   2 integer (int*)                       7 integer array (TYPVectorInt*)
//   3 boolean (unsigned char*)             8 boolean array (TYPVectorInt*, one byte value each)
//   4 matrix (double[16], new[])           9 product (CATBaseUnknown*, counted; may be null)
//   5 name/value list (TYPVectorCATUnicodeString*: name, value, name, value, ...)
//  10 text list (CATListValCATUnicodeString*)
// The destructor frees the value (type 9: Release when not null). A set may
// keep a text, an integer or a boolean in the property's own room, and a
// matrix in its own blocks, rather than in a block of its own; get_Value
// points there then.
//
// A type-9 value is the product's CATBaseUnknown pointer: the host's
// interfaces derive virtually from CATBaseUnknown, so an interface pointer
// cast through void* would not reach the counting base; the owners' typed
// adders convert at the call, where the product interface is complete.
#pragma once

#include <cstring>
#include <new>

#include "CATUnicodeString.h"
#include "VekObject.h"

class VekProperty : public VekObject {
 public:
  enum {
    TYPE_STRING = 1,
    TYPE_INTEGER = 2,
    TYPE_BOOLEAN = 3,
    TYPE_MATRIX = 4,
    TYPE_DYNAMIC = 5,
    TYPE_STRING_ARRAY = 6,
    TYPE_INTEGER_ARRAY = 7,
    TYPE_BOOLEAN_ARRAY = 8,
    TYPE_CATIPRODUCT = 9,
    TYPE_STRING_LIST = 10
  };

  // No type, empty name, no value.
  VekProperty();
  // Takes the value over.
  VekProperty(int type, CATUnicodeString name, void* value);
  ~VekProperty();
  VekProperty(const VekProperty&) = delete;
  VekProperty& operator=(const VekProperty&) = delete;

  int get_Type() const { return _type; }
  void set_Type(int type);
  CATUnicodeString get_Name() const;
  void set_Name(CATUnicodeString name);
  void* get_Value() const { return _p_value; }
  // Takes the pointer over; a different value held before is freed.
  void set_Value(void* value);

  // Does nothing: the value is freed by the destructor.
  void release();

 private:
  friend class VekPropertySet;
  friend struct VekPropertySetLookup;
  friend struct VekPropertySetPut;

  int _type;
  // The room holds a text (whatever the type says since).
  bool _text_in_room = false;
  // _name shares the block of a name of the model's name table, which lives as
  // long as the program, without a count of its own: a set makes its
  // properties under those names, and a count is an atomic change each.
  bool _name_borrowed = false;
  // The value lies in the set's own room (a matrix): the set frees it with
  // its blocks, never the property.
  bool _value_in_set = false;
  CATUnicodeString _name;
  void* _p_value;
  alignas(CATUnicodeString) unsigned char _room[sizeof(CATUnicodeString)];

  // For a set: the name is a text of the model's name table (see above).
  struct TableName {};
  // Inline: a set makes every property through it.
  VekProperty(int type, const CATUnicodeString& tableName, void* value, TableName)
      : _type(type), _p_value(value) {
    // The empty _name takes the table's block as it is: the table's own count
    // keeps it, and forgetName lets it go without a count given back.
    std::memcpy(static_cast<void*>(&_name), &tableName, sizeof _name);
    _name_borrowed = true;
  }
  // _name empty again, without a count given back when it was borrowed.
  void forgetName();

  void freeValue();
  // The value made in the property's own room, for the types 1 to 3 (inline:
  // a set writes most values through them, mostly into a new property).
  void holdText(const CATUnicodeString& text) {
    if (_p_value) freeValue();
    _p_value = new (_room) CATUnicodeString(text);
    _text_in_room = true;
  }
  void holdInteger(int value) {
    if (_p_value) freeValue();
    _p_value = new (_room) int(value);
  }
  void holdBoolean(unsigned char value) {
    if (_p_value) freeValue();
    _p_value = new (_room) unsigned char(value);
  }
};
