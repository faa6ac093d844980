/*
 * Opens the installation's seed part, takes the scripting object from it, and gives scripts their
 * calls on CATIA's documents, selection and products. The constructor notes the user's editor
 * first, then opens or reads the seed part and asks its part for the object; the destructor undoes
 * this in reverse. When a step fails the members it would have set stay null, and the methods that
 * use them test for that and give an empty or null result. Interface pointers are counted by hand
 * throughout.
 */
#include "ScriptRun.h"

#include <vector>

#include "CATApplicationFrame.h"
#include "CATCSO.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATFrmEditor.h"
#include "CATIAApplication.h"
#include "CATIADocument.h"
#include "CATIADocuments.h"
#include "CATIAFactory.h"
#include "CATIAPart.h"
#include "CATIAPartDocument.h"
#include "CATIAProduct.h"
#include "CATIDocRoots.h"
#include "CATIProduct.h"
#include "CATPathElement.h"
#include "CATUnicodeString.h"
#include "RQ3IACAACATScriptFactory.h"
#include "WinPath.h"
#include "oleauto.h"

namespace rq3scripts {

namespace {

const char kSeedPart[] = "env/seedpart_CAA.CATPart";

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Strips all trailing separators, so "C:/inst/scripts//" becomes "C:/inst/scripts"; a path of
// separators alone becomes empty.
std::string withoutTrailingSeparators(std::string path) {
  while (!path.empty() && isSeparator(path.back())) path.pop_back();
  return path;
}

// The folder that holds the script's folder.
std::string parentOf(const std::string& folder) {
  // Trimming comes first, or the cut would fall on the trailing separator: "C:/inst/scripts/"
  // gives "C:/inst", while a bare "scripts" has no parent and gives an empty string.
  const std::string path = withoutTrailingSeparators(folder);
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : withoutTrailingSeparators(path.substr(0, cut));
}

// Null goes in and comes out as null, so calls can be chained without a test between them. A
// pointer that is found carries its own reference, which the caller must release.
template <class I>
I* query(CATBaseUnknown* object, const IID& iid) {
  void* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, &out))) return nullptr;
  return static_cast<I*>(out);
}

std::string fullNameOf(CATIADocument* document) {
  CATBSTR name = nullptr;
  std::string out;
  if (document && SUCCEEDED(document->get_FullName(name))) out = text(name);
  SysFreeString(name);
  return out;
}

}  // namespace

CATBSTR bstr(const std::string& value) {
  CATUnicodeString unicode;
  unicode.BuildFromUTF8(value);
  CATBSTR out = nullptr;
  unicode.ConvertToBSTR(&out);
  return out;
}

std::string text(const CATBSTR& value) {
  CATUnicodeString unicode;
  unicode.BuildFromBSTR(value);
  return unicode.ConvertToUTF8();
}

// The editor is taken in the initialiser list, before the seed part can open a window and become
// the current one; activeDocument, backToUser and selectedProducts depend on that.
ScriptRun::ScriptRun(const std::string& scriptFolder, SeedPart seedPart)
    : _active(CATFrmEditor::GetCurrentEditor()) {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  CATIAApplication* application = frame ? query<CATIAApplication>(frame, IID_CATIAApplication) : nullptr;
  if (!application) return;
  application->get_Documents(_documents);
  application->Release();
  const std::string installation = parentOf(scriptFolder);
  if (!_documents || installation.empty()) return;
  // A seed part the user has open already stays open after the run.
  const std::string seed = installation + "/" + kSeedPart;
  // Must run before _seed is set: documentNames leaves the seed part out once it is known, and an
  // already open one would then go unnoticed and be closed with the run. Both names pass through
  // win::hostPath so that they are compared in the same form.
  for (const std::string& name : documentNames())
    _seedWasOpen = _seedWasOpen || win::hostPath(name) == win::hostPath(seed);
  _seed = seedPart == SeedPart::read ? read(seed) : open(seed);
  CATIAPartDocument* partDocument = query<CATIAPartDocument>(_seed, IID_CATIAPartDocument);
  CATIAPart* part = nullptr;
  if (partDocument) partDocument->get_Part(part);
  CATIAFactory* object = nullptr;
  if (part) {
    CATBSTR alias = bstr(RQ3IACAACATScriptFactory::_CteALIAS);
    part->GetCustomerFactory(alias, object);
    SysFreeString(alias);
  }
  _factory = query<RQ3IACAACATScriptFactory>(object, IID_RQ3IACAACATScriptFactory);
  // The factory holds its own reference from the query, so the objects on the way to it can go.
  for (CATBaseUnknown* held : std::vector<CATBaseUnknown*>{object, part, partDocument})
    if (held) held->Release();
}

ScriptRun::~ScriptRun() {
  if (_factory) _factory->Release();
  if (_seed) {
    // Only the closing depends on who opened the seed part; the run's reference is released either
    // way.
    if (!_seedWasOpen) _seed->Close();
    _seed->Release();
  }
  if (_documents) _documents->Release();
}

std::string ScriptRun::varEnv(const char* key) const {
  if (!_factory) return std::string();
  CATBSTR name = bstr(key);
  CATBSTR value = nullptr;
  const HRESULT rc = _factory->getVarEnvValue(name, value);
  // A failed lookup gives the same empty string as an empty value, so callers cannot tell them
  // apart.
  const std::string out = SUCCEEDED(rc) ? text(value) : std::string();
  SysFreeString(name);
  SysFreeString(value);
  return out;
}

void ScriptRun::journal(const std::string& line) const {
  if (!_factory) return;
  CATBSTR message = bstr(line);
  _factory->JNLWriteMsg(message);
  SysFreeString(message);
}

CATIADocument* ScriptRun::open(const std::string& path) const {
  if (!_documents) return nullptr;
  CATBSTR name = bstr(path);
  CATIADocument* document = nullptr;
  if (FAILED(_documents->Open(name, document))) document = nullptr;
  SysFreeString(name);
  return document;
}

CATIADocument* ScriptRun::read(const std::string& path) {
  CATUnicodeString name;
  name.BuildFromUTF8(path);
  CATDocument* document = nullptr;
  if (FAILED(CATDocumentServices::OpenDocument(name, document)) || !document) return nullptr;
  return query<CATIADocument>(static_cast<CATIADocument*>(document), IID_CATIADocument);
}

std::vector<std::string> ScriptRun::documentNames() const {
  std::vector<std::string> names;
  CATLONG count = 0;
  if (!_documents || FAILED(_documents->get_Count(count))) return names;
  const std::string seed = fullNameOf(_seed);
  // Automation collections count from 1, so a count of 3 asks for items 1, 2 and 3. An item that
  // cannot be had is skipped.
  for (CATLONG i = 1; i <= count; ++i) {
    CATVariant index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    CATIADocument* document = nullptr;
    if (SUCCEEDED(_documents->Item(index, document)) && document) {
      const std::string name = fullNameOf(document);
      if (name != seed) names.push_back(name);
      document->Release();
    }
  }
  return names;
}

CATIADocument* ScriptRun::openDocument(const std::string& fileName) const {
  for (const std::string& name : documentNames()) {
    const size_t cut = name.find_last_of("/\\");
    // Compares the part after the last separator exactly, case included: "C:/work/a.CATPart"
    // matches "a.CATPart". The first match in the collection's order wins.
    if ((cut == std::string::npos ? name : name.substr(cut + 1)) == fileName) return open(name);
  }
  return nullptr;
}

CATIADocument* ScriptRun::activeDocument() const {
  CATDocument* document = _active ? _active->GetDocument() : nullptr;
  return document ? query<CATIADocument>(static_cast<CATIADocument*>(document), IID_CATIADocument) : nullptr;
}

void ScriptRun::backToUser() const {
  CATIADocument* active = activeDocument();
  CATBSTR name = nullptr;
  if (active && _factory && SUCCEEDED(active->get_Name(name))) _factory->activateWindowInCATIA(name);
  SysFreeString(name);
  if (active) active->Release();
}

CATIAProduct* ScriptRun::rootProduct(CATIADocument* document) {
  CATIDocRoots* roots = query<CATIDocRoots>(document, IID_CATIDocRoots);
  if (!roots) return nullptr;
  CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
  CATIAProduct* product =
      list && list->Size() > 0 ? query<CATIAProduct>((*list)[1], IID_CATIAProduct) : nullptr;
  delete list;
  roots->Release();
  return product;
}

std::vector<CATIAProduct*> ScriptRun::selectedProducts() const {
  std::vector<CATIAProduct*> products;
  CATCSO* selection = _active ? _active->GetCSO() : nullptr;
  // The selection counts from 0, unlike the lists above. Elements with no product in their path
  // are skipped, and a product reached by two selected elements appears twice.
  for (int i = 0; selection && i < selection->GetSize(); ++i) {
    CATPathElement* path = (*selection)[i];
    CATBaseUnknown* object = path ? path->FindElement(IID_CATIProduct) : nullptr;
    if (CATIAProduct* product = query<CATIAProduct>(object, IID_CATIAProduct)) products.push_back(product);
    if (object) object->Release();
  }
  return products;
}

// Each step accepts a null from the one before, so a failure anywhere ends in false and still
// reaches the releases. An instance without a father cannot be replaced. The document is released
// but not closed here, even when the replacement fails.
bool ScriptRun::replaceComponent(CATIAProduct* instance, const std::string& path) const {
  CATIProduct* child = query<CATIProduct>(instance, IID_CATIProduct);
  CATIADocument* document = child ? open(path) : nullptr;
  CATIAProduct* root = rootProduct(document);
  CATIProduct* reference = query<CATIProduct>(root, IID_CATIProduct);
  CATIProduct_var father = child ? child->GetFatherProduct() : CATIProduct_var();
  const bool replaced = !!father && reference && SUCCEEDED(father->ReplaceProduct(child, reference));
  for (CATBaseUnknown* held : std::vector<CATBaseUnknown*>{reference, root, document, child})
    if (held) held->Release();
  return replaced;
}

}  // namespace rq3scripts
