// The add-in's client of the companion process of the PDM side. Each request is
// one short text ("Word__param__key=value...") sent on a fresh local TCP
// connection to the port of "Klix_socket_port". A request is either answered
// (send, read one reply, close), one-way (send, close) or kept (send, leave the
// connection open for getAnswerFromServer). Bulk data never travels here: the
// companion answers through files of the temporary directory, and an answered
// request is the point at which they are ready.
//
// One process-wide instance; the configuration manager creates it at each
// command start and deletes it at the command's end.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"
#include "winsock2.h"

class SOCKDebugLogFile;

class SOCKManager {
 public:
  // The singleton; the first call creates it for `port`, later calls ignore
  // their port. Null when memory runs out.
  static SOCKManager* getInstance(int port);
  static bool instanceExists();

  ~SOCKManager();

  // Opens a connection when none is open; the connected flag. A request whose
  // send or receive fails drops its connection, so the next one connects anew.
  bool connectClientToServer();
  // The connected flag.
  bool isCorvaneRunning();
  // Creates a new socket; true.
  bool initClient();
  // Whether the companion is gone: nothing listens on its port any more. Asked
  // without ever waiting, from the host's loop at a slow pace: each call
  // looks at the outcome of the connection attempt the previous one began (a
  // refusal means gone), then begins the next one. A companion that is only
  // slow to accept (its listen queue full) is not gone, nor is one whose
  // state cannot be told. The request connection is left alone.
  bool isServerGone();
  // One reply on the open connection, which is then closed, whether the
  // receive succeeded or failed; empty when nothing could be received (no
  // connection included: returns at once).
  CATUnicodeString getAnswerFromServer();
  // The same into `answer`: E_FAIL when it is empty, else 0.
  HRESULT getAnswerFromServer(CATUnicodeString& answer);

  // ---- Requests (the words are the companion's)
  // Each: E_FAIL when the request did not reach the companion, else 0 (for
  // DCHInSaveManager no answer will then come).
  HRESULT DCHInCATIADone();
  HRESULT DCHInSaveManager();
  void LoadAllDocumentsInCatalog(long n);
  void RefreshDocumentInCatalog(long n);
  void ShowInCorvaneFromQVCommand(long n);
  HRESULT aboutIntegrationCommand(long n);
  HRESULT activateTerminalNodesCommand();
  HRESULT addCATShapeCommand();
  void qvGoBackOnePageCommand();
  void qvGoForwardOnePageCommand();
  HRESULT brrSaveAssembly();
  HRESULT brrSaveFiles();
  void catiaIsEndedCommand(CATUnicodeString name);
  void catiaIsRunningCommand();
  HRESULT checkCommand();
  HRESULT checkInQV();
  HRESULT checkOutQV();
  HRESULT copyInQVHosted(long n);
  HRESULT createAllSpreadSheets();
  HRESULT createCATPartDataset(long n);
  HRESULT createCATProductDataset(long n);
  // Kept: nobody collects the reply; the connection ends with the client.
  HRESULT disconnectGateway();
  // The same request for a client that outlives it (a running command's, which
  // the add-in session borrows at the host's end): sent on a connection of its
  // own, closed once sent, so that the client's connection (a kept request
  // waiting for its answer) stays as it was and its next request connects anew.
  HRESULT disconnectGatewayOnItsOwnConnection();
  HRESULT displayLoadManager();
  void displayPropertiesCommand(long n);
  HRESULT forceUnlockServer();
  // E_FAIL when the reply is empty, else 0; the reply (empty when none) in `reply`.
  HRESULT getQVPropertiesCommand(CATUnicodeString& reply);
  void getDebugOptions(CATUnicodeString& reply);
  void impactAnalysisCommand(long n);
  HRESULT importAllAssembly();
  HRESULT importAllFiles();
  // "IsCorEngFreeCommand" answered "BUSY" in any case, or else
  // "TClassCheckCorEngBusy" answered exactly "BUSY".
  bool isCorvaneBusy();
  // Lock identifier -1 sends "CATIAIsRunningCommand" instead, -2 nothing.
  // Handles are written as "%p". The reply is dropped; 0.
  HRESULT lockServer(long n, int command, CATUnicodeString catia_uuid, void* monitor, int x, int y, int width,
                     int height, void* power_input, void* pit);
  // E_FAIL when the text was not sent, else 0.
  HRESULT openKLIXLoaderCommand(long n);
  HRESULT runLoadCommand();
  // E_FAIL when the request did not reach the companion, else 0.
  HRESULT runSaveManager();
  HRESULT runSprdshtEditor();
  HRESULT saveAssembly();
  HRESULT saveFiles();
  void sendAbendTracePath(const CATUnicodeString& path);
  // The closing relay line of the web client's window: origin is the decimal
  // form of the inbound field's handle, token the window's first token.
  void sendQvhClosing(const CATUnicodeString& origin, const CATUnicodeString& token);
  void shapeSearchCommand(long n);
  HRESULT showClientEnvPanelCommand(void* monitor, int x, int y, int width, int height);
  HRESULT showInCorvaneCommand(long n);
  void showInformationCommand(const CATUnicodeString& item_rev_uid);
  HRESULT stateDetailsCommand(long n);
  HRESULT stateDetailsCommand();
  HRESULT synchronizeActiveShapesCommand();
  // Nothing is sent for -1 and -2; 0.
  HRESULT unlockServer(long n);
  void updateQVCommand();
  HRESULT updateStatusCommand();
  HRESULT userSettingsCommand(long n);

 private:
  explicit SOCKManager(int port);
  SOCKManager(const SOCKManager&) = delete;
  SOCKManager& operator=(const SOCKManager&) = delete;

  void closeClient();
  HRESULT configureServerConnection();
  // The presence check's connection attempt: its outcome so far, without waiting.
  int beginProbe();
  int probeOutcome();
  void closeProbe();
  bool sendMessage(const CATUnicodeString& text);
  CATUnicodeString sendSynchronousMessage(const CATUnicodeString& text);
  bool sendAsynchronousMessage(const CATUnicodeString& text);
  // A one-way request: sent, then the connection closed.
  bool sendOneWayMessage(const CATUnicodeString& text);
  void writeDebugLogMsg(const char* format, ...) __attribute__((format(printf, 2, 3)));

  static SOCKManager* _p_instance;

  WSADATA _wsa_data;
  SOCKET _socket;
  sockaddr_in _server_address;
  bool _connected;
  int _port;
  SOCKET _probe;  // the presence check's attempt, INVALID_SOCKET when none is under way
  SOCKDebugLogFile* _p_debug_log;
};
