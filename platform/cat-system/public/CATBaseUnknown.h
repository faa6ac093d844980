// Root of every host object and interface. Objects are counted: a new object
// holds one reference, AddRef and Release return the new count and Release
// deletes at zero. Interfaces derive virtually from CATBaseUnknown, so an object
// implementing several of them has one count.
//
// QueryInterface answers from the object's own interfaces first, then from the
// dictionary of extensions registered for its late type (CATDictionary.h). An
// extension lives and dies with the object it extends; its counting is the
// extended object's.
#pragma once

#include <vector>

#include "CATMetaClass.h"
#include "WinTypes.h"

class CATBaseUnknown;
extern const IID IID_CATBaseUnknown;

#define CATDeclareClass                               \
 public:                                              \
  static const CATMetaClass* MetaObject();            \
  static const char* ClassName();                     \
  static const IID& ClassId();                        \
  static CATBaseUnknown* CreateItself();              \
  const CATMetaClass* GetMetaObject() const override; \
                                                      \
 public:

// Kind: Implementation, CodeExtension or DataExtension; Base: the base class;
// LateType: the late type, CATNull or CATnull for none. CreateItself returns null.
#define CATImplementClass(Class, Kind, Base, LateType)                            \
  const CATMetaClass* Class::MetaObject() {                                       \
    static const CATMetaClass meta(#Class, Base::MetaObject(), Kind, #LateType,   \
                                   CATIdentifierFromName(#Class));                \
    return &meta;                                                                 \
  }                                                                               \
  const char* Class::ClassName() { return #Class; }                               \
  const IID& Class::ClassId() {                                                   \
    static const IID& id = MetaObject()->GetClassId(); /* asked by every query */ \
    return id;                                                                    \
  }                                                                               \
  CATBaseUnknown* Class::CreateItself() { return nullptr; }                       \
  const CATMetaClass* Class::GetMetaObject() const { return Class::MetaObject(); }

// Interfaces: CATDeclareInterface in the class body, and in one source file
// CATImplementInterface (identifier derived from the name) or
// CATImplementInterfaceWithIID (identifier given), which also defines IID_<Name>.
#define CATDeclareInterface                           \
 public:                                              \
  static const CATMetaClass* MetaObject();            \
  static const char* ClassName();                     \
  static const IID& ClassId();                        \
  const CATMetaClass* GetMetaObject() const override; \
                                                      \
 public:

// The meta-class computes its own identifier: another file's static
// initialisation may ask for it before IID_<Name> is initialised.
#define CATImplementInterfaceWithIID(Iface, Base, ...)                             \
  extern const IID IID_##Iface;                                                    \
  const IID IID_##Iface = __VA_ARGS__;                                             \
  const CATMetaClass* Iface::MetaObject() {                                        \
    static const IID rq3Id = __VA_ARGS__;                                          \
    static const CATMetaClass meta(                                                \
        #Iface, Base::MetaObject(), Interface, "CATNull", rq3Id,                   \
        [](CATBaseUnknown* p) -> void* {                                           \
          Iface* i = dynamic_cast<Iface*>(p);                                      \
          return static_cast<void*>(i);                                            \
        },                                                                         \
        [](void* p) -> CATBaseUnknown* { return static_cast<Iface*>(p); });        \
    return &meta;                                                                  \
  }                                                                                \
  const char* Iface::ClassName() { return #Iface; }                                \
  const IID& Iface::ClassId() {                                                    \
    static const IID& id = MetaObject()->GetClassId(); /* asked by every query */  \
    return id;                                                                     \
  }                                                                                \
  const CATMetaClass* Iface::GetMetaObject() const { return Iface::MetaObject(); } \
  static const CATMetaClass* const rq3InterfaceRegistration_##Iface = Iface::MetaObject();

#define CATImplementInterface(Iface, Base) \
  CATImplementInterfaceWithIID(Iface, Base, CATIdentifierFromName(#Iface))

class CATBaseUnknown {
 public:
  CATBaseUnknown();
  CATBaseUnknown(const CATBaseUnknown&);
  CATBaseUnknown& operator=(const CATBaseUnknown&);

  static const CATMetaClass* MetaObject();
  static const char* ClassName();
  static const IID& ClassId();
  static CATBaseUnknown* CreateItself();

  // The slots of the host's root class, in its order.
  virtual HRESULT QueryInterface(const IID& iid, void** out);
  virtual ULONG AddRef();
  virtual ULONG Release();
  virtual HRESULT GetTypeInfoCount(UINT* count);
  virtual HRESULT GetTypeInfo(UINT index, ULONG lcid, void** info);
  virtual HRESULT GetIDsOfNames(const IID& iid, WCHAR** names, UINT count, ULONG lcid, LONG* ids);
  virtual HRESULT Invoke(LONG id, const IID& iid, ULONG lcid, WORD flags, void* params, void* result,
                         void* exception, UINT* argError);
  virtual HRESULT QueryInterface(const char* interfaceName, void** out);
  virtual ~CATBaseUnknown();
  virtual const CATMetaClass* GetMetaObject() const;
  // The late type (or the class name when the late type is null).
  virtual const char* IsA() const;
  virtual int IsAKindOf(const char* name) const;
  // The object an extension extends; the object itself otherwise.
  // Defined here: a query asks it first, and a class that keeps it can call it inlined.
  virtual CATBaseUnknown* GetImpl(int flag = 0) const {
    return _impl ? _impl : const_cast<CATBaseUnknown*>(this);
  }
  virtual void SetImpl(CATBaseUnknown* impl);
  virtual int IsNull() const { return 0; }
  virtual int IsEqual(const CATBaseUnknown* other) const;
  virtual void ChangeComponentState(int from, int to, const CATBaseUnknown* context = nullptr) {}

  // The live count (of the extended object for an extension).
  ULONG GetRefCount() const;

 private:
  ULONG _count = 1;
  CATBaseUnknown* _impl = nullptr;                      // the extended object, for an extension
  std::vector<CATBaseUnknown*>* _extensions = nullptr;  // owned, for an extended object
  friend HRESULT CATQueryThroughDictionary(CATBaseUnknown*, const CATMetaClass*, void**);
};

// Counted handle of an interface: assignment from another handle queries the interface.
template <class I>
class CATVarHandle {
 public:
  CATVarHandle() = default;
  CATVarHandle(I* p) : _p(p) {
    if (_p) _p->AddRef();
  }
  CATVarHandle(const CATVarHandle& o) : _p(o._p) {
    if (_p) _p->AddRef();
  }
  template <class J>
  CATVarHandle(const CATVarHandle<J>& o) {
    assignQuery(o.get());
  }
  ~CATVarHandle() { reset(); }
  CATVarHandle& operator=(const CATVarHandle& o) {
    if (o._p) o._p->AddRef();
    reset();
    _p = o._p;
    return *this;
  }
  CATVarHandle& operator=(I* p) {
    if (p) p->AddRef();
    reset();
    _p = p;
    return *this;
  }
  template <class J>
  CATVarHandle& operator=(const CATVarHandle<J>& o) {
    I* old = _p;
    _p = nullptr;
    assignQuery(o.get());
    if (old) old->Release();
    return *this;
  }
  I* operator->() const { return _p; }
  operator I*() const { return _p; }
  I* get() const { return _p; }
  bool operator!() const { return _p == nullptr; }
  void reset() {
    if (_p) {
      I* p = _p;
      _p = nullptr;
      p->Release();
    }
  }

 private:
  I* _p = nullptr;
  void assignQuery(CATBaseUnknown* from) {
    if (!from) return;
    void* out = nullptr;
    if (SUCCEEDED(from->QueryInterface(I::ClassId(), &out))) _p = static_cast<I*>(out);
  }
};

template <class A, class B>
bool operator==(const CATVarHandle<A>& a, const CATVarHandle<B>& b) {
  const CATBaseUnknown* pa = a.get();
  const CATBaseUnknown* pb = b.get();
  if (!pa || !pb) return pa == pb;
  return pa->IsEqual(pb) != 0;
}
template <class A, class B>
bool operator!=(const CATVarHandle<A>& a, const CATVarHandle<B>& b) {
  return !(a == b);
}

#define CATDeclareHandler(Iface, Base) typedef CATVarHandle<Iface> Iface##_var

typedef CATVarHandle<CATBaseUnknown> CATBaseUnknown_var;
extern const CATBaseUnknown_var NULL_var;
