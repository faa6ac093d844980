// One run of an installation script: CATIA's documents and the scripting
// object, had as a script has them. The object comes from the installation's
// seed part, opened for the run and closed after it (unless the user had it
// open): in a window of its own (Documents.Open), or read into the session
// without one (Documents.Read).
#pragma once

#include <string>
#include <vector>

#include "CATAutomationTypes.h"

class CATIADocument;
class CATIADocuments;
class CATIAProduct;
class CATFrmEditor;
class RQ3IACAACATScriptFactory;

namespace rq3scripts {

// A script's text (the caller frees it with SysFreeString), and back.
CATBSTR bstr(const std::string& text);
std::string text(const CATBSTR& value);

// How a script has the seed part: a script whose work walks CATIA's windows
// reads it, so that it shows in none.
enum class SeedPart { inWindow, read };

class ScriptRun {
 public:
  // The script's folder lies in the installation directory, whose "env"
  // folder holds the seed part.
  explicit ScriptRun(const std::string& scriptFolder, SeedPart seedPart = SeedPart::inWindow);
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
  // Reads a document into CATIA's session without a window (Documents.Read); a
  // loaded one is given as it is. Counted, null when it does not load.
  static CATIADocument* read(const std::string& path);
  // The full names of the documents open in CATIA, the seed part left out.
  std::vector<std::string> documentNames() const;
  // The document open in CATIA of that file name (counted), null when none is.
  CATIADocument* openDocument(const std::string& fileName) const;

  // What a script reaches of CATIA beside its documents, as a CATScript writes
  // it; the stand-in's automation has no product document, selection or
  // product replacement, so these take the host's own interfaces in their
  // place. Each result is counted (the caller releases it); null when there is none.
  // CATIA.ActiveDocument, as the script found it before it opened the seed part.
  CATIADocument* activeDocument() const;
  // The user's window back to the front (factory.activateWindowInCATIA
  // active.Name): opening the seed part took it, and the system works on the
  // active window's document and selection.
  void backToUser() const;
  // document.Product: the root product of a document.
  static CATIAProduct* rootProduct(CATIADocument* document);
  // CATIA.ActiveDocument.Selection: the products the user has selected in it, in order.
  std::vector<CATIAProduct*> selectedProducts() const;
  // father.Products.ReplaceComponent(instance, path, False): the instance takes
  // the root product of the document at that path as its reference.
  bool replaceComponent(CATIAProduct* instance, const std::string& path) const;

 private:
  CATIADocuments* _documents = nullptr;
  CATFrmEditor* _active = nullptr;
  CATIADocument* _seed = nullptr;
  bool _seedWasOpen = false;
  RQ3IACAACATScriptFactory* _factory = nullptr;
};

}  // namespace rq3scripts
