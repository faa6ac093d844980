// The saved geometry of the web-client window: five int settings of the host
// repository "QuillView" ("pin_x_coord", "pin_y_coord", "pin_height",
// "pin_width", "pin_maximize"), read when the window is built and written when
// it is destroyed.
#pragma once

class CATSettingRepository;

class QVCATSetting {
 public:
  // Opens the repository "QuillView" (not owned: the host keeps it).
  QVCATSetting();
  virtual ~QVCATSetting();

  // maximize is false first; E_FAIL without a repository. Otherwise each key
  // present is read into its argument (a missing key leaves it as it was); 0.
  long getCATSetting(int& x, int& y, int& height, int& width, unsigned char& maximize);
  // Writes the five keys and saves the repository; nothing without one. 0.
  long setCATSetting(int x, int y, int height, int width, unsigned char maximize);

 private:
  QVCATSetting(const QVCATSetting&) = delete;
  QVCATSetting& operator=(const QVCATSetting&) = delete;

  CATSettingRepository* _p_repository;
};
