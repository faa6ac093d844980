// Root of the foundation library's own objects (the keyed maps, their pairs and
// pair holders). With the memory debug option on, every instance built gets a
// sequence number as identifier and stays in a live-instance registry until it
// is destroyed; printExistingInstancesInfo lists the registry into the memory
// debug log.
#pragma once

#include <cstdint>

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATHashTabTYPBaseUnknown;

class TYPBaseUnknown : public CATBaseUnknown {
  CATDeclareClass;

 public:
  ~TYPBaseUnknown() override;

  // The registry's hash: djb2 of the identifier; 4294967295 for null.
  static uint32_t getHashKey(TYPBaseUnknown* object);
  // The registry's compare: -2 when either is null, 0 for the same object or
  // identical identifiers, -1 otherwise.
  static int compareInstances(TYPBaseUnknown* a, TYPBaseUnknown* b);

  // Lists the live instances into the memory debug log (memory option on only).
  // Returns 0.
  static HRESULT printExistingInstancesInfo();

 protected:
  TYPBaseUnknown();
  // A copy is a new instance, with an identifier of its own.
  TYPBaseUnknown(const TYPBaseUnknown&);
  TYPBaseUnknown& operator=(const TYPBaseUnknown&) = delete;

  // Writes the object's own description into the memory debug log.
  virtual HRESULT printDebugInfo() = 0;

  // Empty, or with the memory option the decimal sequence number ("1" first).
  const CATUnicodeString& get_identifier() const { return _identifier; }

 private:
  CATUnicodeString _identifier;

  // Instances built while the memory option was on; it only grows.
  static uint32_t _nb_typbaseunknown_instances_created;
  // The live-instance registry (never owns the instances; created on first use
  // and kept to process end, so that late destructions still find it).
  static CATHashTabTYPBaseUnknown* _typbaseunknown_instances;
  static CATHashTabTYPBaseUnknown& registry();

  void registerInstance();
};
