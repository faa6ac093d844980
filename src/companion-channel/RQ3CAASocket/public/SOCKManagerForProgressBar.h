// The client of the companion's progress window: one connection for the whole
// process, a greeting, then one-way step messages
// ("msg@PB:from=CATIA::a,b,c,text;"), the task count question, the user's
// cancel (a marker file "cancel_process" in the temporary directory announces
// an answer waiting on the connection) and the closing reason.
//
// A silent import never talks to the window: every sending or testing call
// first disables the client then.
#pragma once

#include <memory>

#include "CATUnicodeString.h"
#include "WinTypes.h"
#include "winsock2.h"

class SOCKDebugLogFile;
class UTILFolderWatch;

class SOCKManagerForProgressBar {
 public:
  // A new client (even when one exists), stored as the instance and connected.
  static SOCKManagerForProgressBar* createInstance();
  // The instance; created and connected as createInstance does when none exists.
  static SOCKManagerForProgressBar* getInstance();
  static bool isInstantiated();
  // Deletes the instance; 0.
  static HRESULT removeInstance();
  // Deletes a cancel marker left from an earlier process.
  static void deleteCancelProcessFile();

  ~SOCKManagerForProgressBar();

  // Connects when enabled and not connected, then greets the window. E_FAIL
  // when the connection fails (the client stays enabled), else 0.
  HRESULT connectClientToServer();
  // "msg@PB:from=CATIA::" + text + ";"; nothing (0) when disabled.
  HRESULT sendMessageToProgressBar(CATUnicodeString text);
  // The step message a,b,c,text.
  HRESULT sendMessageToProgressBar(int a, int b, int c, CATUnicodeString text);
  // One blocking receive (at most 1024 bytes), URL-decoded; E_FAIL on error.
  // The connection stays open.
  HRESULT getAnswerFromServer(CATUnicodeString* answer);
  // The number of tasks the window holds; 0 when the answer is no number.
  int getNbTasks();
  // True when the window answered a cancel; sets the process's stop flag. Asked
  // at every instance of a build: the folder is looked into again only once a
  // name in it changed since a look found no marker there.
  bool isProcessCanceledByUser();
  // Sends the reason, then closes the connection; 0.
  HRESULT closeProgressBar(CATUnicodeString reason);
  bool isProgressBarEnable();
  HRESULT setProgressBarEnable(bool enable);

 private:
  SOCKManagerForProgressBar();
  SOCKManagerForProgressBar(const SOCKManagerForProgressBar&) = delete;
  SOCKManagerForProgressBar& operator=(const SOCKManagerForProgressBar&) = delete;

  HRESULT initClient();
  HRESULT configureServerConnection();
  int getSocketPortForProgressBar();
  HRESULT closeClient();
  // Sends the text with the channel's prefix and ";" in one call.
  HRESULT sendText(const CATUnicodeString& text);
  // The silent rule: during a silent import the client is disabled for good.
  bool silentImport();
  // The cancel marker's path in the temporary folder.
  const CATUnicodeString& cancelMarker();
  // Whether a marker may have come since the last test, which then found none.
  bool cancelMarkerMayHaveCome();
  void writeDebugLogMsg(const char* format, ...) __attribute__((format(printf, 2, 3)));

  static SOCKManagerForProgressBar* _p_instance;

  SOCKDebugLogFile* _p_debug_log;
  WSADATA _wsa_data;
  SOCKET _socket;
  sockaddr_in _server_address;
  bool _connected;
  bool _enabled;
  int _port;
  bool _library_started;
  CATUnicodeString _cancel_marker_folder, _cancel_marker;
  // The temporary folder's names, watched from the first test on.
  const std::unique_ptr<UTILFolderWatch> _marker_watch;
  // The last test found no marker while the watch was on.
  bool _no_marker_found = false;
};
