// One entry of TYPMapIntPVoid: the key and its own object holder (owned).
#pragma once

#include "TYPBaseUnknown.h"

class TYPPVoid;

class TYPPairIntPVoid : public TYPBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;

  // Takes the holder over.
  TYPPairIntPVoid(int key, TYPPVoid* object);
  ~TYPPairIntPVoid() override;
  TYPPairIntPVoid(const TYPPairIntPVoid&) = delete;

  int get_key() const { return _key; }
  // The stored object; null, reported, when the pair has no holder.
  void* get_object() const;
  // The recorded tag; empty, reported, when the pair has no holder.
  CATUnicodeString getObjectClassName() const;

 protected:
  HRESULT printDebugInfo() override;

 private:
  int _key;
  TYPPVoid* _object;
};
