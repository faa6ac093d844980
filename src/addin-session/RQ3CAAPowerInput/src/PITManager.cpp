#include "PITManager.h"

#include "WinError.h"

PITManager* PITManager::_p_instance = nullptr;
int PITManager::_count = 0;

PITManager::PITManager() : _window_handle(nullptr) {}

PITManager::~PITManager() {}

PITManager* PITManager::createInstance() {
  if (!_p_instance) _p_instance = new PITManager();
  ++_count;
  return _p_instance;
}

void PITManager::destroyInstance() {
  if (!_p_instance) return;
  if (--_count > 0) return;
  delete _p_instance;
  _p_instance = nullptr;
  _count = 0;
}

PITManager* PITManager::getInstance() { return _p_instance; }

HRESULT PITManager::setWindowHandle(HWND handle) {
  _window_handle = handle;
  return S_OK;
}

HWND PITManager::getWindowHandle() { return _window_handle; }
