// What the save's sources share beyond what its steps share with other
// commands: its messages, the code of a failed call, the progress window, the
// session's documents and the release of a product at the end of a scope.
#pragma once

#include <vector>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATSession.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManagerForProgressBar.h"

namespace rq3save {

// The PDM side went away: the save cannot reach it any more and ends as cancelled.
inline const int kMsgCompanionGone = 11549;
// A file the PDM side reads could not be written whole; argument: its name.
inline const int kMsgExchangeFileNotWritten = 11550;
// The PDM side's answer cannot be read, or names no document of the save;
// argument: the file. The save stops and nothing is saved into the PDM.
inline const int kMsgAnswerNotRead = 11560;
// The host's PDM exchange is not installed: the save over it writes no
// document, and stops before the check-in.
inline const int kMsgPDMExchangeMissing = 11557;
// The save's list of the documents that could not be saved into the staging
// folder; the third phase ends before the check-in when it holds a line.
inline const int kListNotSaved = 11216;
// A call the save made failed; argument: what was called.
inline const int kCallFailed = 4103;

// The save command's progress window: the worker never opens one. Null when none is open.
inline SOCKManagerForProgressBar* progressBar() {
  return SOCKManagerForProgressBar::isInstantiated() ? SOCKManagerForProgressBar::getInstance() : nullptr;
}

// The user cancelled in the progress window: told (11102), recorded
// (":user_cancel"), the save stops.
inline bool cancelledByUser() {
  SOCKManagerForProgressBar* bar = progressBar();
  if (!bar || !bar->isProcessCanceledByUser()) return false;
  RQ3CAAIHMMessageDialog::showInformation(0, 11102);
  RQ3CAAToolsCommon::createResultFile(":user_cancel");
  return true;
}

// A progress message of the save (three numbers and the text).
inline void progress(int a, int b, int c, const char* text = "1") {
  if (SOCKManagerForProgressBar* bar = progressBar()) bar->sendMessageToProgressBar(a, b, c, text);
}

// The documents of the host's session, in its order (none without a session).
inline std::vector<CATDocument*> sessionDocuments() {
  std::vector<CATDocument*> out;
  CATSession* session = CATSession::GetPtrSession();
  const CATListPtrCATDocument* documents = session ? session->ListDocuments() : nullptr;
  if (documents)
    for (int i = 1; i <= documents->Size(); ++i) out.push_back((*documents)[i]);
  return out;
}

// Releases the product it watches (the one it holds when it ends) at the end of its scope.
struct ReleasedAtEnd {
  CATIProduct*& product;
  ~ReleasedAtEnd() {
    if (product) product->Release();
  }
};

}  // namespace rq3save
