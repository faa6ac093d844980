// One run of an installation script: CATIA's documents and the scripting
// object, had as a script has them. The object comes from the installation's
// seed part, opened for the run and closed after it (unless the user had it
// open).
#pragma once

#include <string>
#include <vector>

#include "CATAutomationTypes.h"

class CATIADocument;
class CATIADocuments;
class RQ3IACAACATScriptFactory;

namespace rq3scripts {

// A script's text (the caller frees it with SysFreeString), and back.
CATBSTR bstr(const std::string& text);
std::string text(const CATBSTR& value);

class ScriptRun {
 public:
  // The script's folder lies in the installation directory, whose "env"
  // folder holds the seed part.
  explicit ScriptRun(const std::string& scriptFolder);
  ~ScriptRun();
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  // Null when CATIA, the seed part or its object could not be had.
  RQ3IACAACATScriptFactory* factory() const { return _factory; }
  // A value of the installation's configuration; empty when it has none.
  std::string varEnv(const char* key) const;
  // Writes a line into the journal.
  void journal(const std::string& line) const;
  // Opens a document in CATIA (Documents.Open); counted, null when it does not open.
  CATIADocument* open(const std::string& path) const;
  // The full names of the documents open in CATIA, the seed part left out.
  std::vector<std::string> documentNames() const;

 private:
  CATIADocuments* _documents = nullptr;
  CATIADocument* _seed = nullptr;
  bool _seedWasOpen = false;
  RQ3IACAACATScriptFactory* _factory = nullptr;
};

}  // namespace rq3scripts
