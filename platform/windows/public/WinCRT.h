// The C runtime as the Windows runtime behaves, for the calls that touch files.
// Paths are 8-bit strings in the current code page, with either separator.
//
// Text mode (a mode without 'b') behaves as on Windows: writing turns each "\n"
// into "\r\n"; reading turns "\r\n" into "\n" and stops at a Ctrl-Z byte. Text
// streams opened for reading hold the translated file in memory, so ftell and
// fseek work on the translated text (the room of the largest one closed is
// kept for the next). Update modes ("+") are binary here.
#pragma once

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <string>

namespace win {
// The stand-in of a disk without room: while a folder holds a file of this
// name, win_fopen opens no file of that folder for writing, appending or
// update (null, errno ENOSPC), as on a full disk. Streams open already,
// reading, renaming and removing are left alone. A test, or a companion's
// scenario from its own process, puts the file there to fill the disk at a
// chosen moment.
inline constexpr char kDiskFullMarker[] = "rq3-disk-full";
// The folder of a host path holds that file.
bool diskFullAt(const std::string& hostPath);
}  // namespace win

FILE* win_fopen(const char* path, const char* mode);
int win_stat(const char* path, struct stat* out);
int win_utime(const char* path, const struct utimbuf* times);
// Fails (-1, errno EEXIST) when the target exists, as Windows rename does.
int win_rename(const char* from, const char* to);
int win_remove(const char* path);
int win_mkdir(const char* path);
int win_rmdir(const char* path);

// The low-level output of the runtime (<io.h>): a stream's descriptor, and a
// write of bytes as they are, all of them (the count, or -1 and errno). A
// text-mode stream has no descriptor here (-1, errno EBADF): it translates
// its line ends itself.
int _fileno(FILE* stream);
int _write(int fd, const void* buffer, unsigned int count);
