// The host's meta-class system: class name, base, kind and late type of every
// class, and the interface registry that QueryInterface consults.
#pragma once

#include "WinTypes.h"

class CATBaseUnknown;

enum CATMetaKind {
  Implementation = 0,
  CodeExtension = 1,
  DataExtension = 2,
  CacheExtension = 3,
  TransientExtension = 4,
  Interface = 5
};

class CATMetaClass {
 public:
  // Casts an object to one of its interfaces (null when it does not implement it).
  typedef void* (*Caster)(CATBaseUnknown*);
  // The way back: the object of an interface pointer that QueryInterface gave.
  typedef CATBaseUnknown* (*Upcaster)(void*);

  CATMetaClass(const char* className, const CATMetaClass* base, CATMetaKind kind, const char* lateType,
               const IID& classId, Caster caster = nullptr, Upcaster upcaster = nullptr);

  const char* GetClassName() const { return _name; }
  const char* GetLateType() const { return _lateType; }
  const CATMetaClass* GetBase() const { return _base; }
  CATMetaKind GetKind() const { return _kind; }
  const IID& GetClassId() const { return _id; }
  Caster GetCaster() const { return _caster; }
  // For an interface: the object behind a pointer to it (null for null).
  CATBaseUnknown* ToBase(void* interfacePointer) const {
    return _upcaster && interfacePointer ? _upcaster(interfacePointer) : nullptr;
  }
  // The name an object of this class answers through IsA: the late type, or
  // the class name when the late type is the null type.
  const char* GetTypeName() const;
  // True when this class or one of its bases has the name (class name or late type).
  int IsAKindOf(const char* name) const;

  static const CATMetaClass* FindInterface(const IID& iid);
  static const CATMetaClass* FindInterface(const char* name);

 private:
  const char* _name;
  const CATMetaClass* _base;
  CATMetaKind _kind;
  const char* _lateType;
  IID _id;
  Caster _caster;
  Upcaster _upcaster;
};

// A stable identifier derived from a name, for classes and interfaces whose
// identifier the system never writes down.
IID CATIdentifierFromName(const char* name);
// True for the host's null late type ("CATNull", "CATnull", "CATNULL").
bool CATIsNullLateType(const char* lateType);
