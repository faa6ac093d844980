// An object pointer with the class-name tag its inserter recorded. It does not
// own the object.
#pragma once

#include "TYPBaseUnknown.h"

class TYPPVoid : public TYPBaseUnknown {
  CATDeclareClass;

 public:
  TYPPVoid(const CATUnicodeString& className, void* object);
  ~TYPPVoid() override;

  const CATUnicodeString& get_class_name() const { return _class_name; }
  void* get_object() const { return _object; }

 protected:
  HRESULT printDebugInfo() override;

 private:
  CATUnicodeString _class_name;
  void* _object;
};

// "OBJECT_RELEASED", the name a released map or holder is left with (one text
// shared by all of them).
const CATUnicodeString& TYPReleasedText();
