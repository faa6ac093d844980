// A watch on the names in one folder, for a test that is asked very often and
// whose answer can only change when a file of the folder comes, goes or is
// renamed (a marker another process puts there): asking the watch walks no
// path and reads nothing from the disk. A change is known to the watch once
// the call that made it has returned, whoever made it.
//
// Its owner holds it and watches one folder at a time, until it stops or goes.
// Host user-interface thread only.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class UTILFolderWatch {
 public:
  UTILFolderWatch() = default;
  ~UTILFolderWatch();
  UTILFolderWatch(const UTILFolderWatch&) = delete;
  UTILFolderWatch& operator=(const UTILFolderWatch&) = delete;

  // Watches the folder from now on (the watch of another ends); false, with
  // no watch, when it cannot be watched (no such folder).
  bool watch(const CATUnicodeString& folder);
  void stop();
  bool watching() const { return _handle != nullptr; }
  // The folder watched; empty without a watch.
  const CATUnicodeString& folder() const { return _folder; }
  // Whether a name in the folder may have changed since the watch began or
  // this was last asked; from now on only a later change counts. Without a
  // watch, and once the folder itself went (the watch then stops): true.
  bool changedSinceAsked();

 private:
  HANDLE _handle = nullptr;
  CATUnicodeString _folder;
};
