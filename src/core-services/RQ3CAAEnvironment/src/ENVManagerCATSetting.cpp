/*
 * Reads and writes typed settings of a host repository, keeping an absent setting apart from one
 * that was read. Each call first asks whether the name is present with the expected type; `found`
 * carries the answer, and a no ends the call with -1 before the repository is read or written.
 * Otherwise the repository's own result is passed on. Read targets are emptied before that
 * question, so an absent setting leaves zeros or empty strings, not old content.
 */
#include "ENVManagerCATSetting.h"

#include <cstring>

#include "CATSettingRepository.h"

namespace {

// Whether the repository holds the setting with that type; `found` follows.
bool present(CATSettingRepository* repository, const char* name, const char* typeName, unsigned char& found) {
  found = 0;
  if (!repository || !name || !repository->IsPresent(name, typeName)) return false;
  found = 1;
  return true;
}

template <typename T>
void zeroFill(T* values, long count) {
  // A count of zero or less still clears one element, so a non-null target needs room for at least
  // one.
  if (!values) return;
  const long n = count > 0 ? count : 1;
  memset(values, 0, sizeof(T) * static_cast<size_t>(n));
}

template <typename T>
long readNumbers(CATSettingRepository* repository, const char* name, unsigned char& found, T* values,
                 long count, const char* typeName) {
  zeroFill(values, count);
  if (!present(repository, name, typeName, found)) return -1;
  return repository->ReadSetting(name, values, count);
}

}  // namespace

long ENVManagerCATSetting::readSetting(CATSettingRepository* repository, const char* name,
                                       unsigned char& found, char* values, long count) {
  return readNumbers(repository, name, found, values, count, "char");
}

long ENVManagerCATSetting::readSetting(CATSettingRepository* repository, const char* name,
                                       unsigned char& found, short* values, long count) {
  return readNumbers(repository, name, found, values, count, "short");
}

long ENVManagerCATSetting::readSetting(CATSettingRepository* repository, const char* name,
                                       unsigned char& found, int* values, long count) {
  return readNumbers(repository, name, found, values, count, "int");
}

long ENVManagerCATSetting::readSetting(CATSettingRepository* repository, const char* name,
                                       unsigned char& found, unsigned int* values, long count) {
  return readNumbers(repository, name, found, values, count, "unsigned int");
}

long ENVManagerCATSetting::readSetting(CATSettingRepository* repository, const char* name,
                                       unsigned char& found, CATString** values, long count) {
  // The array holds pointers to the caller's strings; null entries are skipped and the others
  // emptied in place.
  if (values)
    for (long i = 0; i < count; ++i)
      if (values[i]) *values[i] = CATString();
  if (!present(repository, name, "CATString", found)) return -1;
  return repository->ReadSetting(name, values, count);
}

long ENVManagerCATSetting::readSetting(CATSettingRepository* repository, const char* name,
                                       unsigned char& found, CATString* value) {
  if (value) *value = CATString();
  if (!present(repository, name, "CATString", found)) return -1;
  return repository->ReadSetting(name, value);
}

long ENVManagerCATSetting::writeSetting(CATSettingRepository* repository, const char* name,
                                        unsigned char& found, int* values, long count) {
  // A write changes only a setting that is already present as "int"; an absent one is not created
  // and gives -1.
  if (!present(repository, name, "int", found)) return -1;
  return repository->WriteSetting(name, values, count, 0);
}
