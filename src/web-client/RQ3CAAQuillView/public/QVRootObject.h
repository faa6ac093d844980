// The web client as the host sees it in its editor: a component without data
// that is the UI-active object of the web-client editor, so that the frame
// shows the workshop "QVWorkshop" (through QVUIActivateRootObj) while the
// web-client window is active. The host makes it by late type
// (CATInstantiateComponent("QVRootObject", ...)) through QVCreateRootObjInstance;
// the web-client manager does so once per process.
//
// The library registers the root object's two extensions with the host's
// dictionary from its registration function, which the host runs when it loads
// the library:
//
//   CATRegisterLibrary("RQ3CAAQuillView", RQ3CAAQuillViewRegistration);
//   CATLoadRegisteredLibrary("RQ3CAAQuillView");
#pragma once

#include "CATBaseUnknown.h"

class QVRootObject : public CATBaseUnknown {
  CATDeclareClass;

 public:
  QVRootObject();
  ~QVRootObject() override;

 private:
  QVRootObject(const QVRootObject&) = delete;
  QVRootObject& operator=(const QVRootObject&) = delete;
};

// Registers, for the late type "QVRootObject", CATICreateInstance
// (QVCreateRootObjInstance) and CATIUIActivate (QVUIActivateRootObj).
void RQ3CAAQuillViewRegistration();
