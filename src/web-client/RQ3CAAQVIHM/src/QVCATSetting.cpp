/*
 * Moves five integers of window geometry between a caller's variables and a named repository of
 * the host's settings. The constructor looks the repository up once, and the read and the write
 * share that pointer and do without it when it is null. The caller supplies its defaults in the
 * arguments before reading.
 */
#include "QVCATSetting.h"

#include "CATSettingRepository.h"
#include "QVDebugLogFile.h"

namespace {

const char kContext[] = "QVCATSetting::";
const char kRepository[] = "QuillView";
const char kX[] = "pin_x_coord";
const char kY[] = "pin_y_coord";
const char kHeight[] = "pin_height";
const char kWidth[] = "pin_width";
const char kMaximize[] = "pin_maximize";

}  // namespace

QVCATSetting::QVCATSetting() : _p_repository(CATSettingRepository::GetRepository(kRepository, 1)) {}

QVCATSetting::~QVCATSetting() { _p_repository = nullptr; }

long QVCATSetting::getCATSetting(int& x, int& y, int& height, int& width, unsigned char& maximize) {
  maximize = 0;
  QVDebugLogFile* log = QVDebugLogFile::getInstance();
  log->writeMsg("%s : getSetting for pin window", kContext);
  if (!_p_repository) return E_FAIL;
  // Arguments are in-out: with just pin_width saved as 900, a caller passing -1, -1, 650, 760 gets
  // -1, -1, 650, 900.
  _p_repository->ReadSetting(kX, &x);
  _p_repository->ReadSetting(kY, &y);
  _p_repository->ReadSetting(kHeight, &height);
  _p_repository->ReadSetting(kWidth, &width);
  // The flag is stored as an int, so it is read into a local; a stored 5 becomes 1, and a result
  // other than 1 leaves 0.
  int maximized = 0;
  if (_p_repository->ReadSetting(kMaximize, &maximized) == 1) maximize = maximized != 0 ? 1 : 0;
  log->writeMsg("%s : Readsetting %d %d %dx%d, maximize %d", kContext, x, y, height, width,
                static_cast<int>(maximize));
  return 0;
}

long QVCATSetting::setCATSetting(int x, int y, int height, int width, unsigned char maximize) {
  QVDebugLogFile* log = QVDebugLogFile::getInstance();
  log->writeMsg("%s : WriteSetting for pin window", kContext);
  if (!_p_repository) return 0;
  const int maximized = maximize ? 1 : 0;
  _p_repository->WriteSetting(kMaximize, &maximized);
  _p_repository->WriteSetting(kX, &x);
  _p_repository->WriteSetting(kY, &y);
  _p_repository->WriteSetting(kHeight, &height);
  _p_repository->WriteSetting(kWidth, &width);
  // Saved once, after all five writes, so that the save covers the whole set.
  _p_repository->SaveRepository();
  log->writeMsg("\tWriteSetting %d %d %dx%d, maximize %d", x, y, height, width, maximized);
  return 0;
}
