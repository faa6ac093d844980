// One entry of TYPMapIntPVoid: the key and its own object holder, kept inside
// the pair (one allocation an entry).
#pragma once

#include "TYPBaseUnknown.h"
#include "TYPPVoid.h"

class TYPPairIntPVoid : public TYPBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;

  // The holder records the tag and the object.
  TYPPairIntPVoid(int key, const CATUnicodeString& className, void* object);
  ~TYPPairIntPVoid() override;
  TYPPairIntPVoid(const TYPPairIntPVoid&) = delete;

  int get_key() const { return _key; }
  void* get_object() const { return _object.get_object(); }
  CATUnicodeString getObjectClassName() const { return _object.get_class_name(); }
  const CATUnicodeString& objectClassName() const { return _object.get_class_name(); }

 protected:
  HRESULT printDebugInfo() override;

 private:
  int _key;
  TYPPVoid _object;
};
