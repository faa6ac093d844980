// A toolbar or menu add-in of the host's general workshop, declared in its
// public header and defined in its source by one line each: the class (the
// host makes it when it starts; CreateCommands and CreateToolbars are the
// add-in's own), the host's creation function of the pair
// (CATIAfrGeneralWksAddin, class) and the library's registration function,
// which gives the host's dictionary that creation function for the late type
// named as the class:
//
//   TLB_DECLARE_ADDIN(TLBCorLoadAddin, RQ3CAAToolbarCorLoadAddinRegistration);  // TLBCorLoadAddin.h
//   TLB_DEFINE_ADDIN(TLBCorLoadAddin, RQ3CAAToolbarCorLoadAddinRegistration);   // TLBCorLoadAddin.cpp
//   void TLBCorLoadAddin::CreateCommands() { ... }
//   CATCmdContainer* TLBCorLoadAddin::CreateToolbars() { ... }
#pragma once

#include <new>

#include "CATDictionary.h"
#include "CATIAfrGeneralWksAddin.h"

#define TLB_DECLARE_ADDIN(Class, Registration)              \
  class Class : public CATIAfrGeneralWksAddin {             \
    CATDeclareClass;                                        \
                                                            \
   public:                                                  \
    Class();                                                \
    ~Class() override;                                      \
                                                            \
    void CreateCommands() override;                         \
    CATCmdContainer* CreateToolbars() override;             \
                                                            \
   private:                                                 \
    Class(const Class&) = delete;                           \
    Class& operator=(const Class&) = delete;                \
  };                                                        \
  CATBaseUnknown* CreateTIECATIAfrGeneralWksAddin##Class(); \
  void Registration()

#define TLB_DEFINE_ADDIN(Class, Registration)                                                            \
  CATImplementClass(Class, Implementation, CATBaseUnknown, CATnull);                                     \
  Class::Class() = default;                                                                              \
  Class::~Class() = default;                                                                             \
  CATBaseUnknown* CreateTIECATIAfrGeneralWksAddin##Class() { return new (std::nothrow) Class; }          \
  void Registration() {                                                                                  \
    CATDictionaryAdd(#Class, "CATIAfrGeneralWksAddin", #Class, &CreateTIECATIAfrGeneralWksAddin##Class); \
  }                                                                                                      \
  static_assert(sizeof(Class) > 0, #Class " is a complete class")
