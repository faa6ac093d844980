// An agent valued by the user's selection in any document window
// (catframe::userSelects): it takes the selected paths whose object (the
// path's last element) answers one of its element types, named by interface,
// and is valued when there is at least one. Each selection replaces its value.
#pragma once

#include <string>
#include <vector>

#include "CATDialogAgent.h"

class CATPathElement;
class CATSO;

class CATOtherDocumentAgent : public CATDialogAgent {
  CATDeclareClass;

 public:
  // The two names are the host's command names the agent works with; kept as given.
  CATOtherDocumentAgent(const CATString& name, const CATString& commandName, const CATString& engineName);
  ~CATOtherDocumentAgent() override;

  const CATString& GetCommandName() const { return _commandName; }
  const CATString& GetEngineName() const { return _engineName; }

  // The element types: the first replaces the list, the others add to it.
  void SetElementType(const char* interfaceName);
  void AddElementType(const char* interfaceName);
  const std::vector<std::string>& GetElementTypes() const { return _types; }

  // The selected paths of the value (the agent's set, borrowed; empty when not valued).
  CATSO* GetListOfValues() const { return _values; }
  // Clears the value: not valued, the set emptied.
  void InitializeValue();

  // The user's selection: values the agent when it is active and some path fits.
  bool TakeSelection(const std::vector<CATPathElement*>& paths);

 private:
  CATString _commandName;
  CATString _engineName;
  std::vector<std::string> _types;
  CATSO* _values;  // owned
};
