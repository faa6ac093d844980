// One entry of TYPMapCATUnicodeStringPVoid: the key and its own object holder (owned).
#pragma once

#include "TYPBaseUnknown.h"

class TYPPVoid;

class TYPPairCATUnicodeStringPVoid : public TYPBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;

  // Takes the holder over.
  TYPPairCATUnicodeStringPVoid(const CATUnicodeString& key, TYPPVoid* object);
  ~TYPPairCATUnicodeStringPVoid() override;
  TYPPairCATUnicodeStringPVoid(const TYPPairCATUnicodeStringPVoid&) = delete;

  const CATUnicodeString& get_key() const { return _key; }
  // The stored object; null, reported, when the pair has no holder.
  void* get_object() const;
  // The recorded tag; empty, reported, when the pair has no holder.
  CATUnicodeString getObjectClassName() const;

 protected:
  HRESULT printDebugInfo() override;

 private:
  CATUnicodeString _key;
  TYPPVoid* _object;
};
