// The test's side of the CATIA model: build a world of documents in a few
// lines, change it, make objects fail, register scripts, and read back what
// the stand-in saw.
//
//   catmodel::SessionBuilder b(dir());
//   auto& bolt = b.part("Bolt.CATPart");
//   auto& sub = b.product("Sub.CATProduct");
//   sub.instance(bolt).translated(10, 0, 0);            // "Bolt.1"
//   auto& top = b.product("Top.CATProduct");
//   top.instance(sub, "Sub.1").flexible();
//   top.instance(b.part("Bracket.CATPart")).visualisation();
//   top.component("Housing").shapeRep("Default", b.cgr("Housing.cgr"));
//   b.part("Bolt.CATPart").sideFile("<DatFileVersion>\n2\n</DatFileVersion>\n");
//   b.build();                                          // writes the files, opens Top
//   CATIProduct* bolt1 = catmodel::findProduct(b.document(top), "Sub.1/Bolt.1");
//
// build() writes every document as a file of the stand-in's format below the
// builder's folder, replaces any session by a new one and opens the documents
// given to open() (by default those no other document uses), which loads what
// they use, and clears the records (events() shows what came after). Everything
// the builder describes can also be had by opening the files it wrote.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CATAutomationTypes.h"
#include "CATMathTransformation.h"
#include "WinTypes.h"

class CATBaseUnknown;
class CATDocument;
class CATFrmEditor;
class CATIProduct;
class CATSession;

namespace catmodel {

class DocumentSpec;
class ReferenceSpec;
class SessionBuilder;

// An instance of a reference below a father.
class InstanceSpec {
 public:
  InstanceSpec() = default;
  InstanceSpec(const InstanceSpec&) = delete;
  InstanceSpec& operator=(const InstanceSpec&) = delete;
  InstanceSpec& name(const std::string& instanceName);
  InstanceSpec& description(const std::string& text);
  InstanceSpec& at(const CATMathTransformation& placement);
  InstanceSpec& at(const std::vector<double>& coefficients);  // 12 numbers
  InstanceSpec& translated(double x, double y, double z);
  // Show attribute 1 (hidden); showAttribute sets any value (0 and 2 shown, 1 and 3 hidden).
  InstanceSpec& hidden(bool hidden = true);
  InstanceSpec& showAttribute(int value);
  InstanceSpec& flexible(bool flexible = true);
  // The host work mode, 0 visualisation .. 3 design (default); any number is kept.
  InstanceSpec& workMode(int hostMode);
  // Work mode 0: only the cgr cache file of the part is loaded (written by the
  // builder as <cache folder>/cgr/<file name>.cgr unless cgrCache says where).
  InstanceSpec& visualisation();
  InstanceSpec& cgrCache(const std::string& path);
  InstanceSpec& activeShape(const std::string& shapeName);

  const std::string& instanceName() const { return _name; }

 private:
  friend class SessionBuilder;
  friend class ReferenceSpec;
  ReferenceSpec* _father = nullptr;
  DocumentSpec* _document = nullptr;    // the instanced document, or
  ReferenceSpec* _component = nullptr;  // the instanced component of the father's document
  std::string _name, _description, _activeShape, _cgr;
  double _placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  int _show = 0, _mode = 3;
  bool _flexible = false;
};

// A product reference: the root of a document, or a component living in it.
class ReferenceSpec {
 public:
  ReferenceSpec() = default;
  ReferenceSpec(const ReferenceSpec&) = delete;
  ReferenceSpec& operator=(const ReferenceSpec&) = delete;
  ReferenceSpec& partNumber(const std::string& partNumber);
  // The reference's own description.
  ReferenceSpec& description(const std::string& text);
  // User properties, under the full name "<part number>\Properties\<name>".
  ReferenceSpec& property(const std::string& name, const std::string& value);  // String
  ReferenceSpec& property(const std::string& name, const char* value);         // String
  ReferenceSpec& property(const std::string& name, bool value);                // Boolean
  ReferenceSpec& property(const std::string& name, int value);                 // Integer
  ReferenceSpec& property(const std::string& name, double value);              // Real
  // A property of a type that has no value.
  ReferenceSpec& unsetProperty(const std::string& name, const std::string& type);
  // A shape representation; the type defaults to the file's document type.
  ReferenceSpec& shapeRep(const std::string& name, const DocumentSpec& file, const std::string& type = "");
  ReferenceSpec& shapeRep(const std::string& name, const std::string& path, const std::string& type);
  // The representation's document is loaded as this cgr cache file instead.
  ReferenceSpec& shapeRepLoadedAs(const std::string& name, const DocumentSpec& cache);
  ReferenceSpec& defaultRep(const std::string& name);
  // A part's own representation name (default "Default").
  ReferenceSpec& masterRepName(const std::string& name);

  // An instance of a document's root; the name defaults to "<part number>.<n>".
  InstanceSpec& instance(DocumentSpec& child, const std::string& name = "");
  // An instance of a component of this reference's document.
  InstanceSpec& instance(ReferenceSpec& component, const std::string& name = "");
  // A new component reference in this reference's document (a product without a
  // file of its own), not instanced yet.
  ReferenceSpec& newComponent(const std::string& partNumber);
  // The same, instanced here once.
  ReferenceSpec& component(const std::string& partNumber, const std::string& instanceName = "");

  DocumentSpec& document() const { return *_document; }
  const std::string& getPartNumber() const { return _partNumber; }

 private:
  friend class SessionBuilder;
  friend class DocumentSpec;
  struct Property {
    std::string type, name, value;
    bool set;
  };
  struct RepSpec {
    std::string name, type, path, cache;
  };
  std::string uniqueName(const std::string& partNumber) const;
  DocumentSpec* _document = nullptr;
  std::string _id, _partNumber, _description, _defaultRep, _masterName = "Default";
  std::vector<Property> _properties;
  std::vector<RepSpec> _reps;
  std::deque<InstanceSpec> _instances;
};

// A document: its file, its type and its root reference.
class DocumentSpec {
 public:
  DocumentSpec() = default;
  DocumentSpec(const DocumentSpec&) = delete;
  DocumentSpec& operator=(const DocumentSpec&) = delete;
  // ---- The root reference ----
  DocumentSpec& partNumber(const std::string& partNumber);
  DocumentSpec& description(const std::string& text);
  template <class T>
  DocumentSpec& property(const std::string& name, T value) {
    _root.property(name, value);
    return *this;
  }
  DocumentSpec& shapeRep(const std::string& name, const DocumentSpec& file, const std::string& type = "");
  DocumentSpec& defaultRep(const std::string& name);
  InstanceSpec& instance(DocumentSpec& child, const std::string& name = "") {
    return _root.instance(child, name);
  }
  InstanceSpec& instance(ReferenceSpec& component, const std::string& name = "") {
    return _root.instance(component, name);
  }
  ReferenceSpec& newComponent(const std::string& partNumber) { return _root.newComponent(partNumber); }
  ReferenceSpec& component(const std::string& partNumber, const std::string& instanceName = "") {
    return _root.component(partNumber, instanceName);
  }
  ReferenceSpec& root() { return _root; }

  // ---- The document ----
  // The part feature's name (part documents; default: the part number).
  DocumentSpec& featureName(const std::string& name);
  DocumentSpec& designTable(const std::string& name, const std::string& sourcePath);
  // No document descriptor (GetDocumentDescriptor fails).
  DocumentSpec& withoutDescriptor();
  // The side file "<file>.dat" with this text (lines end with "\n"; written with CR LF).
  DocumentSpec& sideFile(const std::string& text);
  // Unsaved changes after the build.
  DocumentSpec& modified();
  // Stored in the folder of a DLName (SessionBuilder::dlName); its storage name is
  // the DLName form U+0001 U+0002 "\" <dlName> "\" <file name>.
  DocumentSpec& inDLName(const std::string& dlName);
  // A new document that was never saved: no file, the storage name is the bare
  // file name.
  DocumentSpec& unsaved();

  // The storage name the document has in the session.
  std::string storageName() const;
  // Where its file is (a path of the test's file system).
  std::string filePath() const;
  const std::string& fileName() const { return _fileName; }
  const std::string& type() const { return _type; }

 private:
  friend class SessionBuilder;
  friend class ReferenceSpec;
  SessionBuilder* _builder = nullptr;
  std::string _fileName, _type, _featureName, _sideFile, _dlName;
  bool _hasRoot = false, _descriptor = true, _modified = false, _unsaved = false, _hasSideFile = false;
  ReferenceSpec _root;
  std::deque<ReferenceSpec> _components;
  std::vector<std::pair<std::string, std::string>> _designTables;
};

class SessionBuilder {
 public:
  // Files go below the folder (which must exist).
  explicit SessionBuilder(const std::string& folder);
  SessionBuilder(const SessionBuilder&) = delete;
  SessionBuilder& operator=(const SessionBuilder&) = delete;

  // A document file below the folder (sub-folders allowed: "a/b/Bracket.CATPart").
  // The same name gives the same spec. Part and product documents have a root
  // product whose part number is the file name without extension.
  DocumentSpec& part(const std::string& fileName);
  DocumentSpec& product(const std::string& fileName);
  DocumentSpec& cgr(const std::string& fileName);
  // Any type; by default the type is taken from the extension (".CATDrawing",
  // ".catalog", ".model", ".CATShape", ".wrl", ".jt", ...; otherwise "model").
  DocumentSpec& document(const std::string& fileName, const std::string& type = "");

  // Defines a DLName whose folder is below the builder's folder.
  SessionBuilder& dlName(const std::string& name, const std::string& subFolder);
  // Where visualisation instances find their cgr cache files (default "<folder>/cache").
  SessionBuilder& cacheFolder(const std::string& path);
  // A document to open at build (default: the documents no other one uses).
  SessionBuilder& open(DocumentSpec& document);
  // Any other file below the folder (binary, as given).
  SessionBuilder& file(const std::string& relativePath, const std::string& bytes);
  SessionBuilder& sessionName(const std::string& name);

  // Writes the files, replaces the session, opens the documents. Returns the session.
  CATSession* build();

  // After build: the loaded document of a spec (null when it is not loaded).
  CATDocument* document(const DocumentSpec& spec) const;
  const std::string& folder() const { return _folder; }
  std::string cgrCachePath(const DocumentSpec& part) const;

 private:
  friend class DocumentSpec;
  friend class ReferenceSpec;
  DocumentSpec& add(const std::string& fileName, const std::string& type, bool hasRoot);
  std::string text(const DocumentSpec& spec) const;
  std::string instanceLines(const InstanceSpec& instance, const ReferenceSpec& father) const;
  std::string _folder, _cache, _sessionName = "CATIA";
  std::deque<DocumentSpec> _documents;
  std::map<std::string, std::string> _dlNames;
  std::vector<std::pair<std::string, std::string>> _files;
  std::vector<DocumentSpec*> _open;
};

// ---- Reading the world ----
CATDocument* findDocument(const std::string& storageName);
// The product at a path of instance names below the document's root, "/"
// between names ("" is the root itself); borrowed (the model holds it). Null
// when there is none.
CATIProduct* findProduct(CATDocument* document, const std::string& instancePath);
// A design table of the document by name (borrowed), null when none.
CATBaseUnknown* findDesignTable(CATDocument* document, const std::string& name);
// Storage names of the loaded documents, in session order.
std::vector<std::string> documentsInSession();
int lockCount(CATDocument* document);
// The editors CATIIniInteractiveSession::Open made, in order.
std::vector<CATFrmEditor*> editors();

// What the model was asked to do, in order. kind: "open" (document: the storage
// name asked for), "save", "saveAs" (path, format), "remove", "update" (document:
// the product's instance name), "setWorkMode" (format: the mode as text).
struct Event {
  std::string kind, document, path, format;
  HRESULT result = S_OK;
};
std::vector<Event> events();
std::vector<Event> events(const std::string& kind);

// ---- Faults ----
// The object (any interface of a model object) stops answering the interface.
void refuseInterface(CATBaseUnknown* object, const char* interfaceName);
// The operation (named as in its interface) returns result instead of working.
void failCall(CATBaseUnknown* object, const char* operation, HRESULT result = E_FAIL);
// The operation throws the host's CATError with this message.
void throwOnCall(CATBaseUnknown* object, const char* operation, const std::string& message);
void clearFaults(CATBaseUnknown* object);

// ---- Scripts ----
struct ScriptCall {
  std::string library, program, function;
  int libraryType = 0;
  std::vector<std::string> arguments;  // BSTRs in UTF-8, numbers as decimal text
  HRESULT result = S_OK;
};
// What a script does: it may write files, and sets the script's result.
typedef std::function<HRESULT(const ScriptCall& call, CATVariant& result)> ScriptBody;
// Registers what the program file of that name (without folder) does.
void registerScript(const std::string& programFileName, ScriptBody body);
std::vector<ScriptCall> scriptsRun();

// Ends the session, forgets the records, the registered scripts and the
// DLNames that builders defined.
void reset();

}  // namespace catmodel
