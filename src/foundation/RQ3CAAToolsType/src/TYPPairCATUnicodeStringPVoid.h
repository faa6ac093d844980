// One entry of TYPMapCATUnicodeStringPVoid: the key and its own object holder,
// kept inside the pair (one allocation an entry).
#pragma once

#include "TYPBaseUnknown.h"
#include "TYPPVoid.h"

class TYPPairCATUnicodeStringPVoid : public TYPBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;

  // The holder records the tag and the object.
  TYPPairCATUnicodeStringPVoid(const CATUnicodeString& key, const CATUnicodeString& className, void* object);
  ~TYPPairCATUnicodeStringPVoid() override;
  TYPPairCATUnicodeStringPVoid(const TYPPairCATUnicodeStringPVoid&) = delete;

  const CATUnicodeString& get_key() const { return _key; }
  void* get_object() const { return _object.get_object(); }
  CATUnicodeString getObjectClassName() const { return _object.get_class_name(); }
  const CATUnicodeString& objectClassName() const { return _object.get_class_name(); }

 protected:
  HRESULT printDebugInfo() override;

 private:
  CATUnicodeString _key;
  TYPPVoid _object;
};
