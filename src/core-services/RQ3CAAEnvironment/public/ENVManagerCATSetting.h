// Typed access to one setting of a host setting repository. Every operation
// first sets `found` to false and returns -1 when the repository is null or
// holds no setting of that name with the operation's type; otherwise `found`
// becomes true and the host's answer is returned (the number of values read,
// or the result of the write). A setting can so only be written when it exists.
#pragma once

#include "CATString.h"

class CATSettingRepository;

class ENVManagerCATSetting {
 public:
  // The values are zero-filled first (count values; the first one also when
  // count is 0).
  static long readSetting(CATSettingRepository* repository, const char* name, unsigned char& found,
                          char* values, long count);
  static long readSetting(CATSettingRepository* repository, const char* name, unsigned char& found,
                          short* values, long count);
  static long readSetting(CATSettingRepository* repository, const char* name, unsigned char& found,
                          int* values, long count);
  static long readSetting(CATSettingRepository* repository, const char* name, unsigned char& found,
                          unsigned int* values, long count);
  // The first count texts are emptied first.
  static long readSetting(CATSettingRepository* repository, const char* name, unsigned char& found,
                          CATString** values, long count);
  // The text is emptied first.
  static long readSetting(CATSettingRepository* repository, const char* name, unsigned char& found,
                          CATString* value);

  static long writeSetting(CATSettingRepository* repository, const char* name, unsigned char& found,
                           int* values, long count);

 private:
  ENVManagerCATSetting() = delete;
};
