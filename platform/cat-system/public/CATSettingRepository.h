// The host's setting repositories: named stores of typed user settings. Each
// setting has a name, a type ("char", "short", "int", "unsigned int" or
// "CATString") and one or more values.
//
// Here a repository is a file "<name>.CATSettings" in the settings folder that
// the test chooses (CATSettingsStandIn.h). GetRepository loads it once and
// keeps the object for the process: callers never delete it. Writes change the
// loaded repository; SaveRepository writes it back to its file.
#pragma once

#include "CATBaseUnknown.h"
#include "CATString.h"

class CATSettingRepository : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // The repository of that name; null when the settings folder has none. The
  // access type is accepted and changes nothing here.
  static CATSettingRepository* GetRepository(const char* name, int accessType = 0);

  const char* GetName() const;

  // 1 when the repository holds a setting of that name with that type name, else 0.
  int IsPresent(const char* name, const char* typeName) const;

  // Reads up to count values of a setting of the matching type into values:
  // the number of values read (fewer when the setting has fewer), -1 when the
  // setting is absent or of another type, -2 when it cannot be read. Values
  // beyond those read are left as they were.
  long ReadSetting(const char* name, char* values, long count = 1);
  long ReadSetting(const char* name, short* values, long count = 1);
  long ReadSetting(const char* name, int* values, long count = 1);
  long ReadSetting(const char* name, unsigned int* values, long count = 1);
  // values[i] points to the i-th text (a null pointer skips it).
  long ReadSetting(const char* name, CATString** values, long count = 1);
  long ReadSetting(const char* name, CATString* value);

  // Creates or replaces the setting with count values of this type: the number
  // of values written, or -1 (count below 1, null values, or a repository that
  // refuses writes). The last argument is accepted and changes nothing here.
  long WriteSetting(const char* name, const char* values, long count = 1, int flag = 0);
  long WriteSetting(const char* name, const short* values, long count = 1, int flag = 0);
  long WriteSetting(const char* name, const int* values, long count = 1, int flag = 0);
  long WriteSetting(const char* name, const unsigned int* values, long count = 1, int flag = 0);
  long WriteSetting(const char* name, const CATString* values, long count = 1, int flag = 0);

  // Writes the repository to its file: S_OK, or E_FAIL when it cannot be written.
  HRESULT SaveRepository();

  ~CATSettingRepository() override;
  struct Data;

 private:
  friend struct CATSettingsAccess;
  explicit CATSettingRepository(Data* data);
  Data* _data;  // owned
};
