// One named value of the data model. The property owns its value; what the
// value is depends on the type:
//   1 text (CATUnicodeString*)             6 text array (TYPVectorCATUnicodeString*)
//   2 integer (int*)                       7 integer array (TYPVectorInt*)
//   3 boolean (unsigned char*)             8 boolean array (TYPVectorInt*, one byte value each)
//   4 matrix (double[16], new[])           9 product (CATBaseUnknown*, counted; may be null)
//   5 name/value list (TYPVectorCATUnicodeString*: name, value, name, value, ...)
//  10 text list (CATListValCATUnicodeString*)
// The destructor frees the value (type 9: Release when not null). A set may
// keep a text, an integer or a boolean in the property's own room rather than
// in a block of its own; get_Value points there then.
//
// A type-9 value is the product's CATBaseUnknown pointer: the host's
// interfaces derive virtually from CATBaseUnknown, so an interface pointer
// cast through void* would not reach the counting base; the owners' typed
// adders convert at the call, where the product interface is complete.
#pragma once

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

  int get_Type() const;
  void set_Type(int type);
  CATUnicodeString get_Name() const;
  void set_Name(CATUnicodeString name);
  void* get_Value() const;
  // Takes the pointer over; a different value held before is freed.
  void set_Value(void* value);

  // Does nothing: the value is freed by the destructor.
  void release();

 private:
  friend class VekPropertySet;

  int _type;
  // The room holds a text (whatever the type says since).
  bool _text_in_room = false;
  CATUnicodeString _name;
  void* _p_value;
  alignas(CATUnicodeString) unsigned char _room[sizeof(CATUnicodeString)];

  void freeValue();
  // The value made in the property's own room, for the types 1 to 3.
  void holdText(const CATUnicodeString& text);
  void holdInteger(int value);
  void holdBoolean(unsigned char value);
};
