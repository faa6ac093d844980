// The shell's open of a document: the program the desktop associates with the
// document (the default browser for a "file:" or "http:" address) opens it.
// The document is one argument, handed to that program as it is: no command
// interpreter ever reads it, so no character of it can start anything else.
//
// The stand-in desktop has no associated programs: it records each call
// (WinProcessRecord.h, win::processes::opened()) and starts nothing. It tells
// whether the document is there as the shell would: a path is looked for as a
// file (win::hostPath), a "file:///" address as the local file it names (the
// text up to a "#" or "?", its %XX escapes decoded); any other address is
// taken as found.
#pragma once

#include "WinTypes.h"

#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

// operation: "open" or null (the same). A value above 32 when the document
// was handed over; SE_ERR_FNF when it is not there; SE_ERR_NOASSOC for a null
// document or another operation. parameters are split by the Windows rules
// (WinCommandLine.h) for the record; directory and show are recorded only.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int show);
