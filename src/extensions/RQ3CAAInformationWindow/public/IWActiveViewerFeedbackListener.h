// The mouse-over listener of the information window: it is to follow the mouse
// in the viewers of the active CATIA window and, once the mouse has rested on
// an object for the user's delay, start "Mav2ShowInformation". The add-in
// session makes it at start right after the settings (not in batch mode, and
// only with a hosted web client) and removes it at the host's end.
//
// This build has its lifetime only: it is a command of the host named
// "IWActiveViewerFeedbackListener" that subscribes to nothing yet, so making
// and removing it changes nothing in the host.
#pragma once

#include "CATCommand.h"

class IWActiveViewerFeedbackListener : public CATCommand {
  CATDeclareClass;

 public:
  // The existing one, or a new one; null only when memory runs out.
  static IWActiveViewerFeedbackListener* createInstance();
  // Null when none was made.
  static IWActiveViewerFeedbackListener* getInstance();
  // Deletes it when there is one.
  static void removeInstance();

 private:
  IWActiveViewerFeedbackListener();
  ~IWActiveViewerFeedbackListener() override;

  static IWActiveViewerFeedbackListener* _p_instance;
};
