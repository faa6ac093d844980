// Session-wide services: the session itself and document locks.
#pragma once

#include "CATSession.h"

class CATDocument;

// The session of the process (as CATSession::GetPtrSession); null when none.
CATSession* GetPtrSession();
// Creates the session when there is none (E_FAIL when one exists: session is then
// the existing one).
HRESULT Create_Session(const char* name, CATSession*& session);
// Ends the session of that name and unloads its documents.
HRESULT Delete_Session(const char* name);

// Locks keep a document in the session: a locked document is never removed.
// Each lock needs its unlock; unlocking a document that is not locked fails and
// changes nothing.
HRESULT CATLockDocument(CATDocument& document);
HRESULT CATUnLockDocument(CATDocument& document);
