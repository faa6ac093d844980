// The inbound field: the editor of the hidden toolbar. It holds a counted
// reference to the window-handle manager, reads each message the companion
// sets, and gathers the JSON chunks of the web pages until their last one,
// in one buffer per page target. A buffer holds at most
// _CtePAGE_BUFFER_LIMIT characters: a message that grows past it is dropped
// whole (its later chunks too, up to its last), and so is the message still
// pending for a target when another target's last chunk comes.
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
  // The JSON gathered for a target so far; empty for a target without a buffer.
  CATUnicodeString gathered(const CATUnicodeString& target);

  // The most characters a target's buffer holds (4 Mi).
  static const int _CtePAGE_BUFFER_LIMIT;

 private:
  PITEditor(const PITEditor&) = delete;
  PITEditor& operator=(const PITEditor&) = delete;

  // What one target's page has been sent so far, until the last chunk.
  struct PageBuffer {
    CATUnicodeString json;
    bool dropping = false;  // past the limit: the rest of the message goes too
  };
  // The buffer of "QVHosted", "QVHostedToolbar" or "QVPanels"; null for any other target.
  PageBuffer* bufferOf(const CATUnicodeString& target);
  // Empties the buffer, noting in the web-client log why its message goes.
  void drop(const CATUnicodeString& target, PageBuffer& buffer, const char* why);

  PITManager* _p_manager;
  PageBuffer _hosted_buffer;   // "QVHosted"
  PageBuffer _toolbar_buffer;  // "QVHostedToolbar"
  PageBuffer _panels_buffer;   // "QVPanels"
  CATUnicodeString _pending_target;
};
