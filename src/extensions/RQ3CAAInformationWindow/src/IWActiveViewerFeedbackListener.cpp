#include "IWActiveViewerFeedbackListener.h"

#include <new>

CATImplementClass(IWActiveViewerFeedbackListener, Implementation, CATCommand, CATNull);

IWActiveViewerFeedbackListener* IWActiveViewerFeedbackListener::_p_instance = nullptr;

IWActiveViewerFeedbackListener::IWActiveViewerFeedbackListener()
    : CATCommand(nullptr, "IWActiveViewerFeedbackListener") {}

IWActiveViewerFeedbackListener::~IWActiveViewerFeedbackListener() {
  if (_p_instance == this) _p_instance = nullptr;
}

IWActiveViewerFeedbackListener* IWActiveViewerFeedbackListener::createInstance() {
  if (!_p_instance) _p_instance = new (std::nothrow) IWActiveViewerFeedbackListener;
  return _p_instance;
}

IWActiveViewerFeedbackListener* IWActiveViewerFeedbackListener::getInstance() { return _p_instance; }

void IWActiveViewerFeedbackListener::removeInstance() {
  IWActiveViewerFeedbackListener* listener = _p_instance;
  _p_instance = nullptr;
  if (listener) listener->Release();
}
