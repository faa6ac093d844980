// The stand-in's CATIA model, inside: documents hold references (product
// definitions), references hold instance records, and product objects are
// either a reference or an instance reached along a path of records from a
// root reference (one object per path, kept by that root).
//
// Ownership: the session holds one count on each loaded document; a document
// holds its references, root container, part feature and design tables; a
// reference holds its instance records, its user-property publisher and the
// product objects of the paths that start at it. When a document leaves the
// session every object it holds is detached (it answers failures from then on)
// and released, so that handles a caller still holds stay safe.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATIABase.h"
#include "CATIADesignTable.h"
#include "CATIAParameters.h"
#include "CATIAPart.h"
#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATIAttributesDescription.h"
#include "CATIBlockMovable.h"
#include "CATICatalogChapter.h"
#include "CATICatalogDescription.h"
#include "CATICkeNaming.h"
#include "CATICkeParm.h"
#include "CATICkeRelation.h"
#include "CATIDesignTable.h"
#include "CATIElecAttrAccess.h"
#include "CATIInstance.h"
#include "CATIModelEvents.h"
#include "CATIMovable.h"
#include "CATIOsmExtendable.h"
#include "CATIParmPublisher.h"
#include "CATIPrdObjectPublisher.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATIProductInSession.h"
#include "CATIPrtContainer.h"
#include "CATIRedrawEvent.h"
#include "CATISpecObject.h"
#include "CATIVisProperties.h"
#include "CATModelObject.h"
#include "CATModelStandIn.h"
#include "CATSession.h"
#include "ModelSpec.h"

class CATAsmProduct;
class CATModelContainer;
class CATModelFeature;
class CATModelChapter;
class CATModelDesignTable;
class CATModelParameter;
class CATModelPublisher;

namespace catmodel {
namespace impl {

struct ReferenceData;

// A shape representation: a file under a name. cache: the document loaded in
// its place (a cgr cache file), empty when the file itself is loaded.
struct Rep {
  CATUnicodeString name, type, path, cache;
};

// An instance of a reference below a father reference, stored in the father's
// document.
// How many instance records have gone so far: a path object can have gone
// stale only when this changed. Inlined: nearly every call on a product reads it.
inline uint64_t& goneRecords() {
  static uint64_t gone = 0;
  return gone;
}

// Moves with every change of where a record leads (its loaded document, its
// work mode, what it targets) and with a reference detached: a path found to
// hold, or not, holds or not while neither this nor goneRecords() moved.
inline uint64_t& bindingChanges() {
  static uint64_t changes = 0;
  return changes;
}

struct InstanceRecord {
  InstanceRecord() = default;
  InstanceRecord(const InstanceRecord&) = default;
  InstanceRecord& operator=(const InstanceRecord&) = default;
  ~InstanceRecord() { ++goneRecords(); }
  uint64_t id = 0;
  ReferenceData* father = nullptr;  // owns the record
  CATUnicodeString name, description, activeShape;
  // The reference: the root of the document stored as targetPath, or, when
  // targetPath is empty, the component reference targetRef of the father's document.
  CATUnicodeString targetPath;
  std::string targetRef;
  CATDocument* target = nullptr;  // the loaded document of targetPath (kept by the session)
  CATUnicodeString partNumber;    // the reference's part number as last seen
  double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  bool flexible = false;
  int show = 0;
  int mode = 3;                                // host work mode
  CATUnicodeString cgrPath;                    // the cgr cache file shown in visualisation mode
  std::vector<Rep> visuReps;                   // the reference's representations as last seen
  AttributeSet attributes;                     // the instance's own (specification) attributes
  int ghostChildren = 0;                       // children recorded below it that its reference dropped
  std::vector<CATUnicodeString> publications;  // the reference's publications as last seen

  bool isComponent() const { return targetPath.IsNull() != 0; }
};

struct ReferenceData {
  CATAsmProduct* self = nullptr;  // the reference's product object
  std::string id;
  CATDocument* document = nullptr;  // null once detached
  CATUnicodeString partNumber, name, description, defaultRep;
  CATUnicodeString masterName;              // a part's own representation
  CATUnicodeString featureType, superType;  // empty: a plain product
  // The PDM properties (CATIPrdProperties); source 0 unknown, 1 made, 2 bought.
  CATUnicodeString definition, revision, nomenclature, descriptionRef;
  int source = 0;
  std::vector<Rep> reps;
  int mode = 3;
  std::vector<std::shared_ptr<InstanceRecord>> instances;
  CATModelPublisher* publisher = nullptr;  // counted; null until there are user properties
  AttributeSet attributes;                 // the product's own (specification) attributes
  // Electrical attributes: names in order, with a knowledge value or none (the
  // specification attribute of that name is then the value).
  bool electrical = false;
  std::vector<std::pair<CATUnicodeString, CATICkeParm_var>> elec;
  // Publications: a name and the id of the feature of the document it publishes ("part": the part feature).
  std::vector<std::pair<CATUnicodeString, std::string>> publications;
};

struct DocumentData {
  std::string type;
  CATUnicodeString storage;
  bool hasUuid = true;
  CATUuid uuid;
  bool saved = false;  // has a file
  bool dirty = false;
  bool direct = false;  // opened for itself (not only as used by another document)
  bool inSession = false;
  int locks = 0;
  // The document environment SetDocEnvironment chose; empty: by the storage name.
  std::string environment;
  std::vector<CATAsmProduct*> references;  // counted; the first is the root when hasRoot
  bool hasRoot = false;
  CATModelContainer* container = nullptr;          // counted
  CATModelFeature* feature = nullptr;              // counted; part documents
  std::vector<CATModelDesignTable*> designTables;  // counted
  std::vector<CATModelChapter*> chapters;          // counted; catalogs, the first is the root chapter
  CATUnicodeString source;                         // an export: the document it was made from
  // Containers besides the root container (applicative ones), and the compound
  // container listing them all.
  std::vector<CATModelContainer*> appContainers;  // counted
  CATModelContainer* compound = nullptr;          // counted, made on demand
  int nextFeatureId = 1;
  // Drawings.
  CATModelDrawing* drawing = nullptr;  // counted
  std::vector<CATModelSheet*> sheets;  // counted, in the drawing's order
  CATModelSheet* currentSheet = nullptr;
  int standard = 1;
  // Scenes of a product document (its root product's).
  std::vector<SceneData> scenes;
  // Analyses: the linked-document features; process documents: the product list.
  std::vector<CATModelFeature*> analysisLinks;         // counted
  CATModelAnalysisManager* analysisManager = nullptr;  // counted
  CATProductListPPR* productList = nullptr;            // counted
  // The provider list (CATIProviders): the interface each was added under.
  std::vector<std::pair<IID, CATBaseUnknown*>> providers;  // counted
  // Moves with every change of what the document links to (linksChanged).
  uint64_t linkVersion = 0;
  bool linksQueued = false;  // in the session's list of documents to read again
  uint64_t loadOrder = 0;    // when it came into the session: its place among the session's documents
};

// Which documents of the session link to which, so that a question about one
// document does not walk every other: each document's links as read at its
// link version, by name and by document. Its answers are candidates (a
// superset); pointsTo decides.
struct LinkIndex {
  struct NameHash {
    size_t operator()(const CATUnicodeString& name) const;
  };
  struct Read {
    uint64_t version = 0;
    std::vector<CATUnicodeString> names;  // paths compared with a storage name
    std::vector<CATDocument*> targets;    // documents of instance records
    std::vector<CATDocument*> bound;      // documents of resolved links (compared by their name)
  };
  // Records filed by a hash of a key they hold (their path, their loaded
  // document): one array of slots, open addressing, so that filing a
  // document's records takes no block per record and a look-up reads one
  // slot after the other. The key itself is read from the record.
  class RecordTable {
   public:
    void clear(size_t records);
    void insert(size_t hash, InstanceRecord* record);
    // Takes the record out of the slot filed under that hash; false when not there.
    bool erase(size_t hash, const InstanceRecord* record);
    // Each record filed under the hash (records of other keys too: the caller compares).
    template <class Visit>
    void each(size_t hash, Visit visit) const {
      if (_slots.empty()) return;
      for (size_t at = hash & _mask; _slots[at].record; at = (at + 1) & _mask)
        if (_slots[at].hash == hash) visit(_slots[at].record);
    }

   private:
    struct Slot {
      size_t hash = 0;
      InstanceRecord* record = nullptr;  // null: free
    };
    void grow();
    std::vector<Slot> _slots;
    size_t _mask = 0, _used = 0;
  };
  // A document's instance records by their loaded document and by their path,
  // as of its link version: a save repoints the few that name it.
  struct Records {
    bool built = false;
    uint64_t version = 0;
    RecordTable byTarget, byPath;
  };
  std::unordered_map<const CATDocument*, Read> read;
  std::unordered_map<const CATDocument*, Records> records;
  std::unordered_map<CATUnicodeString, std::vector<CATDocument*>, NameHash> byName;
  std::unordered_map<const CATDocument*, std::vector<CATDocument*>> byTarget, byBound;
  std::vector<CATDocument*> changed;  // to read again before the next question
};

struct SessionData {
  std::string name;
  std::vector<CATDocument*> documents;  // counted, load order
  // The same documents as a set: whether a pointer held elsewhere is one of
  // them, without walking the list.
  std::unordered_set<const CATDocument*> loaded;
  // The documents by storage name, either separator taken as one, each name's
  // in load order: what findLoaded looks up.
  std::unordered_map<std::string, std::vector<CATDocument*>> byStorage;
  CATListPtrCATDocument list;
  std::vector<CATFrmEditor*> editors;  // counted
  uint64_t nextLoadOrder = 1;
  LinkIndex links;
};

// ---- Session services (ModelSession.cpp) ----
CATSession* session();
CATDocument* findLoaded(const CATUnicodeString& storage);
// Gives a document of the session another storage name.
void setStorage(CATDocument* document, const CATUnicodeString& storage);
// The path to hand to the file system: the DLName form resolved through the
// DLName table; other names unchanged.
std::string physicalPath(const CATUnicodeString& storage);
// Reads the file and adds the document to the session (not the documents it
// uses: sync does that). Null and a reason when it cannot.
CATDocument* loadFile(const CATUnicodeString& storage, bool direct, std::string& reason);
// Adds a document built in memory.
void addToSession(CATDocument* document);
// Loads what the loaded documents use, binds instance records to them, then
// unloads the documents nothing keeps.
void sync();
void record(const catmodel::Event& event);
uint64_t newRecordId();
void markDirty(CATDocument* document);
// Gives a document read or made in memory its root container (and checks it).
void completeDocument(CATDocument* document);
// Writes a file through the layer (text mode: CR LF line ends), all or nothing.
bool writeTextFile(const std::string& path, const std::string& text);
bool readTextFile(const std::string& path, std::string& text);
// One line of the document format: fields escaped and joined by tabs.
std::string formatLine(const std::vector<std::string>& fields);
// The same line appended to a text in place.
void appendLine(std::string& out, const std::vector<std::string>& fields);
void appendLine(std::string& out, std::initializer_list<std::string_view> fields);
std::string numberText(double value);
void appendNumber(std::string& out, double value);
std::string uuidText(const CATUuid& uuid);
// A field read whole: a number, an integer, a flag "0" or "1" (false for
// anything else, the value left alone); the text of field i, empty past the last.
bool parseNumber(const std::string& text, double& value);
bool parseInt(const std::string& text, int& value);
bool parseFlag(const std::string& text, bool& value);
CATUnicodeString fieldText(const std::vector<std::string>& fields, size_t i);
// The product reference of that id in the document's lines; null when none.
ReferenceData* referenceById(CATDocument* document, const std::string& id);
// The builder's DLNames and the state of the model's records.
void forgetDLNameLater(const std::string& name);
void destroySession();
void clearRecords();
// A closed editor leaves the session's list (its count goes with it to the
// caller) and what nothing keeps any more is unloaded.
void editorEnded(CATFrmEditor* editor);

// ---- Design tables (ModelDesignTable.cpp) ----
// A table file as the stand-in writes it: a text file (rows of tab-separated
// cells), or a workbook ("CATModelWorkbook" and its active sheet on line 1,
// then each sheet: a line "sheet<TAB><name>" and its rows).
struct TableFile {
  struct Sheet {
    std::string name;
    std::vector<std::vector<std::string>> rows;
  };
  int active = 1;
  std::vector<Sheet> sheets;
};
// ".xls", ".xlsx", ".xlsm" (any case): a workbook of several sheets.
bool isWorkbookPath(const CATUnicodeString& path);
bool parseTableFile(const std::string& text, bool workbook, TableFile& file);
std::string tableFileText(const TableFile& file, bool workbook);
// The first parameter of that full name that a publisher of the document publishes.
CATModelParameter* findParameter(CATDocument* document, const CATUnicodeString& fullName);
// The "designTable" and "dtParam" lines (readSpecLine's answers).
int readDesignTableLine(CATDocument* document, const std::vector<std::string>& fields, std::string& reason);
std::string writeDesignTableLines(CATDocument* document);

// ---- Catalogs (ModelCatalog.cpp) ----
// The "chapter" and "description" lines.
int readCatalogLine(CATDocument* document, const std::vector<std::string>& fields, std::string& reason);
std::string writeCatalogLines(CATDocument* document);

// ---- Links ----
// The reference a record stands for; null in visualisation mode or when its
// document is not loaded.
ReferenceData* referenceOf(const InstanceRecord& record);
CATAsmProduct* referenceObject(const ReferenceData* data);
CATAsmProduct* rootOf(CATDocument* document);
bool sameReference(const InstanceRecord& a, const InstanceRecord& b);
// Whether this document links to other (file-level links, any work mode).
bool pointsTo(CATDocument* document, CATDocument* other);
// Every change of what a document links to (what pointsTo reads of it) calls this
// (ModelLinks.cpp).
void linksChanged(CATDocument* document);
// linksChanged for a change that only adds a name the document links to (the
// index then keeps what it read of the document, with that name).
void linkNamed(CATDocument* document, const CATUnicodeString& name);
// A document saved from `old` to `path`, with the names' hashes taken once
// for all the documents that point to it.
struct Repointing {
  Repointing(const CATDocument* target, const CATUnicodeString& old, const CATUnicodeString& path);
  const CATDocument* target;
  const CATUnicodeString &old, &path;
  size_t oldHash, pathHash;
};
// The document's instances of `target` or of `old` now name `path`, as
// linkNamed; true when there was one.
bool repointInstances(CATDocument* document, const Repointing& saved);
// The document leaves the session: the index of links forgets it.
void forgetLinks(CATDocument* document);
// The session's documents that may link to `name` or hold `target` (by an
// instance record or a resolved link), in load order: a superset, each once.
std::vector<CATDocument*> linkCandidates(const CATDocument* target, const CATUnicodeString& name);
// The session's documents that point to the document, in load order.
std::vector<CATDocument*> pointingDocuments(CATDocument* document);
// The session's documents whose storage name is `storage` or differs from it by separators only.
std::vector<CATDocument*> documentsNamed(const CATUnicodeString& storage);

// ---- The document format (ModelFormat.cpp) ----
std::string writeDocument(CATDocument* document);
// The specification lines (ModelSpecFormat.cpp): readSpecLine answers 1 for a
// line it read, 0 for a key it does not know, -1 (and a reason) for a bad line.
int readSpecLine(CATDocument* document, const std::vector<std::string>& fields, std::string& reason);
std::string writeSpecLines(CATDocument* document);
// Fills a new document; false and a reason for text that is not a document.
bool readDocument(const std::string& text, CATDocument* document, std::string& reason);

std::string utf8(const CATUnicodeString& text);
CATUnicodeString fromUtf8(const std::string& text);
CATUnicodeString fileNameOf(const CATUnicodeString& path);
bool fileExists(const std::string& hostPathText);

struct Access {
  static CATDocument* newDocument(const std::string& type) {
    auto* d = new CATDocument;
    d->_d->type = type;
    return d;
  }
  static DocumentData& data(const CATDocument* d) { return *d->_d; }
  static CATSession* newSession(const char* name) { return new CATSession(name); }
  static SessionData& data(const CATSession* s) { return *s->_d; }
  static CATFrmEditor* newEditor(CATDocument* d) { return new CATFrmEditor(d); }
  // A fault a test set on the document for an operation of the host's services.
  static bool faulted(const CATDocument& d, const char* operation, HRESULT& result) {
    return d.Faulted(operation, result);
  }
  static void detachEditor(CATFrmEditor* e) { e->_document = nullptr; }
  // The session ends: the editor is closed without delay.
  static void endEditor(CATFrmEditor* e) { e->end(true); }
  // Detaches and releases what the document holds.
  static void detach(CATDocument* d);
  static CATCSO* csoOf(CATFrmEditor* e) { return e->_cso; }
  static CATHSO* hsoOf(CATFrmEditor* e) { return e->_hso; }
};

// ---- Features and containers (ModelSpec.cpp) ----
// Detaches and releases the document's containers, features, drawing, scenes
// and analysis data (the root container itself stays, emptied).
void detachSpecData(CATDocument* document);
// A new feature id of the document ("f<n>").
std::string newFeatureId(CATDocument* document);
// Every feature of the document: the part feature, then each container's in order.
std::vector<CATModelFeature*> allFeatures(CATDocument* document);
CATModelFeature* featureById(CATDocument* document, const std::string& id);
CATModelContainer* appContainer(CATDocument* document, const CATUnicodeString& name);
// The bodies of a part (the root container's features of the body role), main body first.
std::vector<CATModelFeature*> bodiesOf(CATDocument* document);
// The product (not counted: its root keeps it) a feature base stands for: the
// instance as reached from the root of the document that holds its record, or
// the reference.
CATAsmProduct* baseProduct(ReferenceData* reference, InstanceRecord* record);
// The documents the document's drawing views, analysis links and bound links show.
void linkedPaths(CATDocument* document, std::vector<CATUnicodeString>& paths);
// Whether one of linkedPaths' paths is `name`, without listing them.
bool linksTo(CATDocument* document, const CATUnicodeString& name);
// linkedPaths with each bound link's document in place of its name.
void linkedNames(CATDocument* document, std::vector<CATUnicodeString>& names,
                 std::vector<CATDocument*>& bound);

// ---- Catalogs of feature startups ----
struct StartupDefinition {
  std::string catalog, client, lateType;
  std::vector<std::pair<std::string, int>> attributes;
};
const StartupDefinition* findStartup(const std::string& catalog, const std::string& lateType);
void forgetCatalogs();

// ---- Selection records, printers and the electrical framework ----
void recordSelection(const char* set, const char* kind, CATPathElement* path, int flag);
void clearSelectionRecords();
void forgetPrinters();
void clearPrintRecords();
void applyElectricalFramework();
// The components a test refused (catmodel::refuseComponent) are made again.
void forgetRefusedComponents();

}  // namespace impl
}  // namespace catmodel

using catmodel::impl::AttributeSet;
using catmodel::impl::CATModelAttrAccess;
using catmodel::impl::CATModelSpecDefaults;
using catmodel::impl::DocumentData;
using catmodel::impl::InstanceRecord;
using catmodel::impl::ReferenceData;

// ---- Products ----------------------------------------------------------------------

class CATAsmProduct : public CATModelObject,
                      public catmodel::impl::CATModelPublishing,
                      public CATIProduct,
                      public CATIProductInSession,
                      public CATIPrdProperties,
                      public CATILinkableObject,
                      public CATIMovable,
                      public CATIBlockMovable,
                      public CATIVisProperties,
                      public CATModelSpecDefaults,
                      public CATModelAttrAccess,
                      public CATIOsmExtendable,
                      public CATIRedrawEvent,
                      public CATIModelEvents,
                      public CATIInertia,
                      public CATIElecAttrAccess,
                      public CATIAttributesDescription,
                      public CATIInstance,
                      public CATIPrdObjectPublisher,
                      public CATIAlias,
                      public virtual CATIAProduct {
  CATDeclareClass;

 public:
  // A reference of a document.
  explicit CATAsmProduct(CATDocument* document);
  ~CATAsmProduct() override;
  using CATModelObject::Faulted;
  using CATModelObject::QueryInterface;
  HRESULT QueryInterface(const IID& iid, void** out) override;

  ReferenceData* ref() const { return _ref.get(); }
  bool isReference() const { return _ref != nullptr; }
  // The product object of a path of records below a root reference (made once).
  static CATAsmProduct* occurrence(CATAsmProduct* root,
                                   const std::vector<std::shared_ptr<InstanceRecord>>& path);
  // The product object of this path (or reference) followed by the record (made
  // once). This one must hold: a check for stale paths keeps only those.
  CATAsmProduct* below(const std::shared_ptr<InstanceRecord>& record);
  // Forgets the document: records, publisher and path objects go.
  void detach();

  // The records of this path when it still holds (each the child of the one
  // before); false for a detached object or a broken path.
  bool resolve(std::vector<InstanceRecord*>& records) const;
  // What resolve answers, with its last record only (null for a reference).
  bool resolves(InstanceRecord*& last) const;
  // The reference this product stands for (itself for a reference).
  ReferenceData* currentReference() const {
    if (_ref) return _ref->document ? _ref.get() : nullptr;
    return resolvedLast() ? _resolvedReference : nullptr;
  }
  InstanceRecord* lastRecord() const { return resolvedLast(); }
  // The last record of a path that holds; null for a reference, a detached object
  // or a broken path. Asked for nearly every call on a product: the last answer
  // holds while no record went and none was bound anew (a detached root drops
  // its paths first).
  InstanceRecord* resolvedLast() const {
    if (_ref || !_root) return nullptr;
    if (_resolvedGone != catmodel::impl::goneRecords() ||
        _resolvedBindings != catmodel::impl::bindingChanges())
      resolveAgain();
    return _resolved;
  }
  CATAsmProduct* root() const { return _root; }
  CATDocument* ownerDocument() const;  // where this product's data is stored
  // Shape representations as the host lists them.
  bool shapeNames(std::vector<CATUnicodeString>& names) const;
  bool shapePath(const CATUnicodeString& name, CATUnicodeString& path, CATUnicodeString* loadedPath) const;
  CATUnicodeString masterPath() const;
  CATUnicodeString instanceName() const;

  // CATIProduct
  CATIProduct_var GetReferenceProduct() override;
  CATIProduct_var GetFatherProduct() override;
  int IsReference() override;
  CATIProduct_var FindInstance(const CATIProduct_var& context) override;
  int GetChildrenCount() override;
  CATListValCATBaseUnknown_var* GetChildren(const char* interfaceName) override;
  HRESULT RemoveProduct(const CATIProduct_var& child) override;
  HRESULT ReplaceProduct(const CATIProduct_var& child, const CATIProduct_var& reference) override;
  HRESULT GetPrdInstanceName(CATUnicodeString& name) override;
  HRESULT SetPrdInstanceName(const CATUnicodeString& name) override;
  CATUnicodeString GetPartNumber() override;
  HRESULT SetPartNumber(const CATUnicodeString& partNumber) override;
  int AddShapeRepresentation(const CATUnicodeString& type, const CATUnicodeString& file,
                             const CATUnicodeString& name) override;
  int AddShapeRepresentation(CATILinkableObject* representation, const CATUnicodeString& name) override;
  HRESULT RemoveShapeRep(const CATUnicodeString& name) override;
  HRESULT GetShapeRep(CATILinkableObject*& representation, const CATUnicodeString& name) override;
  HRESULT GetAllShapesNames(CATListValCATUnicodeString*& names, int all) override;
  HRESULT GetDefaultShapeName(CATUnicodeString& name, int flag) override;
  HRESULT SetDefaultRep(const CATUnicodeString& name) override;
  // CATIProductInSession
  HRESULT GetActiveShapeName(CATUnicodeString& name) override;
  HRESULT SetActiveShapeRep(const CATUnicodeString& name, int allInstances) override;
  HRESULT GetDefaultShapeRep(CATILinkableObject*& representation) override;
  // CATIPrdProperties
  HRESULT GetDescriptionInst(CATUnicodeString& description) override;
  HRESULT SetDescriptionInst(const CATUnicodeString& description) override;
  HRESULT GetDefinition(CATUnicodeString& definition) override;
  HRESULT SetDefinition(const CATUnicodeString& definition) override;
  HRESULT GetRevision(CATUnicodeString& revision) override;
  HRESULT SetRevision(const CATUnicodeString& revision) override;
  HRESULT GetNomenclature(CATUnicodeString& nomenclature) override;
  HRESULT SetNomenclature(const CATUnicodeString& nomenclature) override;
  HRESULT GetDescriptionRef(CATUnicodeString& description) override;
  HRESULT SetDescriptionRef(const CATUnicodeString& description) override;
  HRESULT GetSource(int& source) override;
  HRESULT GetUserProperties(CATIParmPublisher*& publisher, int create) override;
  // CATIAttributesDescription, CATIInstance
  HRESULT List(CATListValCATAttributeInfos* list) override;
  CATIValue* GetValue(const CATUnicodeString& name) override;
  // CATIAlias, answered by a document's root product only (as a catalog
  // browser's description gives it): the document's file name. It cannot be renamed so.
  CATUnicodeString GetAlias() override;
  void SetAlias(const CATUnicodeString&) override {}
  // CATILinkableObject
  CATDocument* GetDocument() override;
  // CATIMovable
  HRESULT GetAbsPosition(CATMathTransformation& position) override;
  HRESULT GetPosition(CATMathTransformation& position, CATIMovable* context) override;
  HRESULT SetPosition(const CATMathTransformation& position) override;
  // CATIBlockMovable
  CATBoolean IsFlexible() override;
  HRESULT SetRigid() override;
  HRESULT SetFlexible() override;
  // CATIVisProperties
  HRESULT IsGeomTypeDefined(CATVisGeomType geomType) override;
  HRESULT GetPropertiesAtt(CATVisPropertiesValues& values, CATVisPropertyType kind,
                           CATVisGeomType geomType) override;
  // CATISpecObject (its GetType is the feature type; the attribute kind keeps its own)
  using CATModelAttrAccess::GetType;
  CATUnicodeString GetName() override;
  CATUnicodeString GetType() override;
  CATUnicodeString GetSuperType() override;
  int Update(CATISpecObject* domain) override;
  // A part's products answer their part feature's state.
  int IsUpToDate() override;
  // CATIOsmExtendable
  HRESULT QueryExtension(const char* extensionId, const IID& iid, void** extension) override;
  HRESULT AddExtension(const char* extensionId) override;
  HRESULT RemoveExtension(const char* extensionId) override;
  // CATIRedrawEvent
  void Redraw() override;
  // CATIModelEvents
  void Dispatch(CATNotification& notification) override;
  // CATIInertia (a part's)
  HRESULT GetInertia(double* density, double* mass, double* centre, double* matrix, double* axes,
                     double* moments, double* volume, double* wetArea) override;
  CATISpecAttrKey* AddAttribute(const CATUnicodeString& name, int kind, int elementKind) override;
  CATIContainer* GetFeatContainer() override;
  // CATIParmPublisher: a reference's parameter sets; an instance answers for its reference.
  void GetDirectChildren(const char* interfaceName, CATListValCATISpecObject_var& children) override;
  void GetAllChildren(const char* interfaceName, CATListValCATISpecObject_var& children) override;
  CATListValCATBaseUnknown_var* GetAllChildren(const char* interfaceName) override;
  HRESULT Append(const CATISpecObject_var& child) override;
  HRESULT RemoveChild(const CATISpecObject_var& child) override;
  CATIContainer_var GetContainer() override;
  // CATIElecAttrAccess
  HRESULT ListAttributeNames(CATListValCATUnicodeString& names) override;
  HRESULT GetValue(const CATUnicodeString& name, CATICkeParm_var& value) override;
  // CATIPrdObjectPublisher (ModelPublications.cpp)
  int ListPublications(CATListValCATUnicodeString& names) override;
  HRESULT GetDirectObject(const CATUnicodeString& name, CATBaseUnknown*& object) override;
  // CATIABase, CATIAProduct
  HRESULT GetItem(const CATBSTR& name, CATBaseDispatch*& item) override;
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_Products(CATIAProducts*& products) override;
  HRESULT get_UserRefProperties(CATIAParameters*& parameters) override;
  HRESULT get_DescriptionInstance(CATBSTR& description) override;
  HRESULT GetNumberOfShapes(short& count) override;
  HRESULT GetShapePathName(const CATBSTR& shapeName, CATBSTR& path) override;
  HRESULT GetMasterShapeRepresentationPathName(CATBSTR& path) override;
  HRESULT GetMasterShapeRepresentation(CAT_VARIANT_BOOL load, CATIABase*& representation) override;

  // The children of this product as product objects, in order.
  std::vector<CATAsmProduct*> childObjects() const;
  // The child at that position (from 0); null past the last.
  CATAsmProduct* childObject(size_t index) const;
  // Adds an instance of the document's root at the end; null when refused.
  InstanceRecord* addInstance(CATDocument* target);
  // The instance names of this path below its root, "/" between them ("" for a reference).
  CATUnicodeString pathText() const;
  // The record (or reference) an extension of this product is attached to.
  bool extensionBase(ReferenceData*& holder, std::shared_ptr<InstanceRecord>& record) const;

 protected:
  AttributeSet* attributeSet() override;
  CATDocument* attributeDocument() override;
  bool attributeFault(const char* operation, HRESULT& result) override { return Faulted(operation, result); }
  CATDocument* publisherDocument() override;
  CATModelContainer* publisherContainer() override;
  AttributeSet* publisherAttributes() override { return attributeSet(); }
  bool publisherFault(const char* operation, HRESULT& result) override { return Faulted(operation, result); }

 private:
  // A PDM property of the reference (the reference itself, or an instance's).
  HRESULT getReferenceText(const char* operation, CATUnicodeString ReferenceData::*field,
                           CATUnicodeString& value);
  HRESULT setReferenceText(const char* operation, CATUnicodeString ReferenceData::*field,
                           const CATUnicodeString& value);
  // The reference's publishing side (null for a detached or broken path).
  catmodel::impl::CATModelPublishing* referencePublishing() const;
  CATModelFeature* findExtension(const char* extensionId) const;
  // below() in two steps: the object already made (after stale paths are
  // dropped), then a new one for a record this path leads to.
  CATAsmProduct* madeBelow(uint64_t id);
  CATAsmProduct* makeBelow(InstanceRecord* record, const std::weak_ptr<InstanceRecord>& held);
  // resolvedLast's walk of the records, for a path of a root, and its answers kept.
  InstanceRecord* walkRecords() const;
  void resolveAgain() const;
  CATAsmProduct() = default;                         // a path object
  std::unique_ptr<ReferenceData> _ref;               // a reference
  CATAsmProduct* _root = nullptr;                    // a path: its root reference
  std::vector<std::weak_ptr<InstanceRecord>> _path;  // a path: its records
  // The same records, read where a record is known alive (its weak one not
  // expired): asked on nearly every call, without taking a share of each.
  std::vector<InstanceRecord*> _records;
  // goneRecords() when every record of the path was last seen alive: while no
  // record went since, resolvedLast reads the records without their weak ones.
  mutable uint64_t _aliveAt = ~uint64_t(0);
  // resolvedLast's last answer, and goneRecords() and bindingChanges() then.
  mutable InstanceRecord* _resolved = nullptr;
  mutable ReferenceData* _resolvedReference = nullptr;  // the one _resolved stands for
  mutable uint64_t _resolvedGone = ~uint64_t(0), _resolvedBindings = ~uint64_t(0);
  // FindInstance's last answer for a path: the context asked, the object found
  // (held by its root), and goneRecords() and bindingChanges() then.
  const CATAsmProduct* _foundIn = nullptr;
  CATAsmProduct* _found = nullptr;
  uint64_t _foundGone = ~uint64_t(0), _foundBindings = ~uint64_t(0);
  // childObject's answers by position, and goneRecords() and bindingChanges() then.
  mutable std::vector<CATAsmProduct*> _children;
  mutable uint64_t _childrenGone = ~uint64_t(0), _childrenBindings = ~uint64_t(0);
  // A path: the object of its path less the last record (its root for a path
  // of one). Not counted: the root holds both, and drops a path's father only
  // with the path, as a record gone from the father's path is gone from it too.
  CATAsmProduct* _up = nullptr;
  // A path object's key in its root: the object of the path less the last
  // record (the root for a path of one) and that record's id.
  struct PathKey {
    const CATAsmProduct* up;
    uint64_t id;
    bool operator==(const PathKey& other) const { return up == other.up && id == other.id; }
  };
  struct PathKeyHash {
    size_t operator()(const PathKey& key) const {
      uint64_t h = (reinterpret_cast<uintptr_t>(key.up) >> 4) * 0x9E3779B97F4A7C15ull;
      return static_cast<size_t>((h ^ key.id) * 1099511628211ull);
    }
  };
  // A reference: its path objects (counted), each found from its father's in one look.
  std::unordered_map<PathKey, CATAsmProduct*, PathKeyHash> _paths;
  uint64_t _pathsCheckedAt = 0;  // goneRecords() when stale paths were dropped
};

// ---- Objects of documents -----------------------------------------------------------

class CATModelTableSheet;

// A design table (ModelDesignTable.cpp): a member of its document's root
// container, published besides by a relation set where the host keeps it (a
// part's under its root product). Its sheet reads the table file.
class CATModelDesignTable : public CATModelObject,
                            public CATIDesignTable,
                            public CATICkeRelation,
                            public CATICkeNaming,
                            public CATModelSpecDefaults,
                            public CATILinkableObject,
                            public virtual CATIADesignTable {
  CATDeclareClass;

 public:
  // A column of the table and the parameter it drives: a full name among the
  // parameters of the owner document (empty: the table's own).
  struct Association {
    CATUnicodeString name, column, owner, parameter;
  };

  CATModelDesignTable(CATDocument* document, const CATUnicodeString& name, const CATUnicodeString& path);
  ~CATModelDesignTable() override;
  // CATISpecObject
  CATUnicodeString GetName() override { return _name; }
  CATUnicodeString GetType() override { return "DesignTable"; }
  int Update(CATISpecObject* domain) override { return 0; }
  CATIContainer* GetFeatContainer() override;
  // CATILinkableObject
  CATDocument* GetDocument() override { return _document; }
  // CATIABase, CATIADesignTable
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_FilePath(CATBSTR& path) override;
  // CATICkeNaming
  HRESULT GetKnowledgeName(CATUnicodeString& name) override;
  // CATIDesignTable
  HRESULT GetSheet(CATICkeSheet*& sheet) override;
  HRESULT GetAssociatedParameterNames(CATListValCATUnicodeString& names) override;
  CATICkeParm_var GetParameterFromName(const CATUnicodeString& name) override;
  int GetColumnFromParameter(const CATICkeParm_var& parameter) override;
  CATUnicodeString GetCell(int row, int column) override;
  int GetCurrentConfiguration() override;
  HRESULT SetCurrentConfiguration(int configuration) override;
  HRESULT ManageCycles(CATBoolean manage) override;

  // ---- The model's side ----
  void detach();
  CATDocument* document() const { return _document; }
  const CATUnicodeString& name() const { return _name; }
  const CATUnicodeString& path() const { return _path; }
  void setPath(const CATUnicodeString& path) { _path = path; }
  int configuration() const { return _configuration; }
  void setConfiguration(int configuration) { _configuration = configuration; }
  std::vector<Association>& associations() { return _associations; }
  catmodel::impl::CATModelPublishing* publishedBy() const { return _publishedBy; }
  void setPublishedBy(catmodel::impl::CATModelPublishing* owner) { _publishedBy = owner; }

 private:
  CATModelParameter* parameterOf(const Association& association) const;
  CATDocument* _document;
  CATUnicodeString _name, _path;
  CATModelTableSheet* _sheet;  // counted
  int _configuration = 1;
  std::vector<Association> _associations;
  catmodel::impl::CATModelPublishing* _publishedBy = nullptr;
};

// ---- Catalogs -----------------------------------------------------------------------

class CATModelDescription;

class CATModelChapter : public CATModelObject,
                        public CATICatalogChapter,
                        public CATILinkableObject,
                        public CATIAlias {
  CATDeclareClass;

 public:
  CATModelChapter(CATDocument* document, const CATUnicodeString& name) : _document(document), _name(name) {}
  ~CATModelChapter() override;
  // CATICatalogChapter
  CATUnicodeString GetChapterName() override;
  HRESULT ListDescriptions(CATListValCATBaseUnknown_var*& descriptions) override;
  // CATILinkableObject
  CATDocument* GetDocument() override { return _document; }
  // CATIAlias
  CATUnicodeString GetAlias() override { return _name; }
  void SetAlias(const CATUnicodeString& name) override;

  void detach();
  CATDocument* document() const { return _document; }
  // kind: CATModelDescription::Kind; target: a storage name, empty for this catalog.
  CATModelDescription* add(const CATUnicodeString& name, int kind, const CATUnicodeString& target,
                           const CATUnicodeString& object);
  const std::vector<CATModelDescription*>& descriptions() const { return _descriptions; }

 private:
  CATDocument* _document;  // null once detached
  CATUnicodeString _name;
  std::vector<CATModelDescription*> _descriptions;  // counted
};

class CATModelDescription : public CATModelObject, public CATICatalogDescription {
  CATDeclareClass;

 public:
  enum Kind { Object = 0, Chapter = 1, Keywords = 2 };
  CATModelDescription(CATModelChapter* chapter, const CATUnicodeString& name, int kind,
                      const CATUnicodeString& target, const CATUnicodeString& object)
      : _chapter(chapter), _name(name), _kind(kind), _target(target), _object(object) {}
  HRESULT GetObject(CATBaseUnknown*& object) override;
  CATBoolean IsChapterDescription() override;
  HRESULT GetChapter(CATICatalogChapter*& chapter) override;
  HRESULT GetDocumentName(CATUnicodeString& fileName) override;
  CATBoolean HasNoDocument() override;
  HRESULT GetDescriptionType(int& type) override;
  HRESULT GetName(CATUnicodeString& name) override {
    name = _name;
    return S_OK;
  }
  HRESULT SetObjectName(const CATUnicodeString& storageName) override;

  void detach() { _chapter = nullptr; }
  const CATUnicodeString& name() const { return _name; }
  int kind() const { return _kind; }
  const CATUnicodeString& target() const { return _target; }
  const CATUnicodeString& objectName() const { return _object; }

 private:
  CATDocument* targetDocument() const;
  CATModelChapter* _chapter;  // its owner; null once detached
  CATUnicodeString _name;
  int _kind;
  CATUnicodeString _target, _object;
};

// A knowledge parameter (ModelKnowledge.cpp). Its value is kept as text: a
// string as it is, an integer in decimal, a boolean "true"/"false", a real or
// a magnitude's value (in its storage unit) as the shortest number text.
class CATModelParameter : public CATModelObject,
                          public CATICkeParm,
                          public CATModelSpecDefaults,
                          public CATModelAttrAccess,
                          public CATIAlias {
  CATDeclareClass;

 public:
  // document: where it belongs (null for the values of attributes and electrical products).
  CATModelParameter(const CATUnicodeString& type, const CATUnicodeString& fullName, bool set,
                    const CATUnicodeString& value, CATDocument* document = nullptr);
  ~CATModelParameter() override;
  // CATICkeParm
  CATUnicodeString Name() const override { return _fullName; }
  CATUnicodeString GetPathName() const override;
  CATUnicodeString Show() const override;
  CATICkeInst_var Value() const override;
  CATICkeType_var Type() const override;
  int IsSet() const override { return _set ? 1 : 0; }
  HRESULT Valuate(const CATUnicodeString& text) override;
  HRESULT Valuate(int value) override;
  HRESULT Valuate(double value) override;
  HRESULT Valuate(CATCke::Boolean value) override;
  HRESULT ValuateFromString(const CATUnicodeString& textWithUnit) override;
  int GetUserAccess() const override { return _access; }
  HRESULT SetUserAccess(int mode) override;
  CATBoolean IsShownToUser() const override { return _shown ? TRUE : FALSE; }
  HRESULT SetShownToUser(CATBoolean shown) override;
  CATBoolean IsLocked() const override { return _locked ? TRUE : FALSE; }
  HRESULT SetLocked(CATBoolean locked) override;
  HRESULT Rename(const CATUnicodeString& name) override;
  // CATISpecObject
  CATUnicodeString GetName() override { return _fullName; }
  CATUnicodeString GetType() override { return _type; }
  using CATModelAttrAccess::GetType;
  int Update(CATISpecObject* domain) override { return 0; }
  CATISpecAttrKey* AddAttribute(const CATUnicodeString& name, int kind, int elementKind) override;
  // CATIAlias: the last segment of the full name.
  CATUnicodeString GetAlias() override;
  void SetAlias(const CATUnicodeString& name) override { Rename(name); }

  // ---- The model's side ----
  const CATUnicodeString& type() const { return _type; }
  const CATUnicodeString& value() const { return _value; }
  CATDocument* document() const { return _document; }
  catmodel::impl::CATModelPublishing* publisher() const { return _publisher; }
  // Publishing: once published the full name keeps its path.
  void setPublisher(catmodel::impl::CATModelPublishing* publisher, const CATUnicodeString& path);
  void setDocument(CATDocument* document) { _document = document; }
  // As read from a file.
  void setState(int access, bool locked, bool shown) {
    _access = access;
    _locked = locked;
    _shown = shown;
  }
  AttributeSet& attributes() { return _attributes; }
  // Its publisher or document is gone: it answers failures from then on.
  void detach();

 protected:
  AttributeSet* attributeSet() override { return _detached ? nullptr : &_attributes; }
  CATDocument* attributeDocument() override { return _document; }
  bool attributeFault(const char* operation, HRESULT& result) override { return Faulted(operation, result); }

 private:
  // Stores a value text of the parameter's own form.
  HRESULT store(const char* operation, const std::string& value);
  CATUnicodeString _type, _fullName;
  bool _set;
  CATUnicodeString _value;
  CATDocument* _document;
  catmodel::impl::CATModelPublishing* _publisher = nullptr;
  bool _named = false;  // published once: its path is set
  bool _detached = false;
  int _access = CATICkeParm::ReadWrite;
  bool _locked = false, _shown = false;
  AttributeSet _attributes;
};

// The user properties of a reference (its full names start "<part number>\Properties\").
class CATModelPublisher : public CATModelObject, public catmodel::impl::CATModelPublishing {
  CATDeclareClass;

 public:
  explicit CATModelPublisher(ReferenceData* reference) : _reference(reference) {}
  // Publishes a parameter read from a file (takes the count).
  void append(CATModelParameter* parameter);
  ReferenceData* reference() const { return _reference; }
  // Its reference is gone.
  void detach();

 protected:
  CATDocument* publisherDocument() override;
  CATModelContainer* publisherContainer() override;
  CATUnicodeString publisherPath() override;
  bool publisherFault(const char* operation, HRESULT& result) override { return Faulted(operation, result); }

 private:
  ReferenceData* _reference;  // null once detached
};

// The automation collection of a product's children.
class CATModelProducts : public CATModelObject, public virtual CATIAProducts {
  CATDeclareClass;

 public:
  explicit CATModelProducts(CATAsmProduct* product);
  ~CATModelProducts() override;
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_Count(CATLONG& count) override;
  HRESULT get__NewEnum(IUnknown*& enumerator) override;
  HRESULT Item(const CATVariant& index, CATIAProduct*& product) override;
  HRESULT AddComponentsFromFiles(const CATSafeArrayVariant& files, const CATBSTR& method) override;

  // A walk asks every product for its children, leaves too, and lets the
  // collection go at once: the blocks are kept for the next one.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size);

 private:
  CATAsmProduct* _product;  // counted
};

// The automation collection of a reference's user properties, as they are
// when it is asked.
class CATModelParameters : public CATModelObject, public virtual CATIAParameters {
  CATDeclareClass;

 public:
  explicit CATModelParameters(CATAsmProduct* product);
  ~CATModelParameters() override;
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_Count(CATLONG& count) override;
  HRESULT get__NewEnum(IUnknown*& enumerator) override;
  HRESULT Item(const CATVariant& index, CATBaseUnknown*& parameter) override;

 private:
  std::vector<CATBaseUnknown*> parameters() const;  // not counted
  CATAsmProduct* _product;                          // counted
};

// A shape representation seen through automation, without loading it.
class CATModelShapeRep : public CATModelObject, public virtual CATIABase {
  CATDeclareClass;

 public:
  CATModelShapeRep(const CATUnicodeString& name, CATAsmProduct* product);
  ~CATModelShapeRep() override;
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;

 private:
  CATUnicodeString _name;
  CATAsmProduct* _product;  // counted
};

CATBSTR newBSTR(const CATUnicodeString& text);
CATUnicodeString fromBSTR(const CATBSTR text);
