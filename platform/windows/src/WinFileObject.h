// The kernel object behind a file handle (CreateFileW, NtOpenFile), shared by
// the calls that use one, and the test hook they run before an open.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "WinHandle.h"
#include "WinTypes.h"

namespace win {

struct File : KernelObject {
  // The entry was opened in a folder under `name`: a deletion by handle
  // removes that name, once it still names the entry. The folder is the
  // descriptor `folderFd` (owned; -1: none) or, for an entry opened relative
  // to a handle, that handle's object, kept alive with it.
  File(int f, DWORD a, int folderFd = -1, std::string nameInFolder = std::string(),
       std::shared_ptr<File> parentFile = nullptr)
      : fd(f), access(a), ownFolder(folderFd), parent(std::move(parentFile)), name(std::move(nameInFolder)) {}
  ~File() override {
    if (fd >= 0) ::close(fd);
    if (ownFolder >= 0) ::close(ownFolder);
  }
  // The folder's descriptor; -1 when there is none.
  int folder() const { return parent ? parent->fd : ownFolder; }
  int fd;
  DWORD access;
  int ownFolder;
  std::shared_ptr<File> parent;
  std::string name;

  // The listing of a folder, read whole at its first call and at each restart.
  struct Entry {
    std::u16string name;
    DWORD attributes = 0;
    long long size = 0;
    FILETIME created{}, accessed{}, written{};
  };
  std::vector<Entry> entries;
  size_t next = 0;
  bool listed = false;
};

// Runs the test's hook (WinFileHook.h), if any, before an open of that path.
void beforeOpen(const std::string& hostPath, DWORD access);
// A hook is set (and not running on this thread): the path is worth making.
bool openHookSet();

// The Windows attributes of an entry: `own` as lstat gives it, `target` (may
// be null) what a link leads to.
DWORD attributesOf(const struct stat& own, const struct stat* target);

FILETIME fileTimeOf(const struct timespec& time);

}  // namespace win
