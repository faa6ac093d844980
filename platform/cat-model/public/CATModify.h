// The notification that an object of the model was changed: a view of the
// object (the specification tree, a viewer) brings itself up to date on it.
// It is sent through the object's CATIModelEvents.
#pragma once

#include "CATNotification.h"

class CATModify : public CATNotification {
  CATDeclareClass;

 public:
  // The changed object (counted by the notification); kind: the interface
  // whose view is to be brought up to date ("CATBaseUnknown": every view).
  CATModify(CATBaseUnknown* object, const char* kind = "CATBaseUnknown");
  ~CATModify() override;
  CATModify(const CATModify&) = delete;
  CATModify& operator=(const CATModify&) = delete;

  CATBaseUnknown* GetObject() const { return _object; }
  const char* GetKind() const { return _kind; }

 private:
  CATBaseUnknown* _object;
  const char* _kind;
};
