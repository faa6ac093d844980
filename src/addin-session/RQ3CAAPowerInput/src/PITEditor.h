// The inbound field: the editor of the hidden toolbar. It holds a counted
// reference to the window-handle manager, reads each message the companion
// sets, and gathers the JSON chunks of the web pages until their last one.
#pragma once

#include "CATDlgEditor.h"
#include "CATString.h"
#include "CATUnicodeString.h"

class PITManager;

class PITEditor : public CATDlgEditor {
  CATDeclareClass;

 public:
  explicit PITEditor(CATDialog* toolbar);
  // Gives back the manager's reference.
  ~PITEditor() override;

  // The editor reports a selection change: the first while shown records the
  // handle; afterwards the text is one message.
  void textCallback(CATCommand* sender, CATNotification* notification, CATCommandClientData data);

  // One message (the editor's whole text).
  void readMessage(const CATUnicodeString& text);
  // The control messages: the name (with its "Msg2") and the argument.
  HRESULT dispatchControl(const CATString& name, const CATString& argument);
  // A chunk of JSON for a target's page.
  void assembleChunk(const CATUnicodeString& target, const CATUnicodeString& chunk);

  const CATUnicodeString& pendingTarget() const { return _pending_target; }

 private:
  PITEditor(const PITEditor&) = delete;
  PITEditor& operator=(const PITEditor&) = delete;

  PITManager* _p_manager;
  CATUnicodeString _hosted_buffer;  // "QVHosted" and "QVHostedToolbar"
  CATUnicodeString _panels_buffer;  // "QVPanels"
  CATUnicodeString _pending_target;
};
