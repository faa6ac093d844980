// The scripting object: its registration, the members of every automation
// object, the command frame, the list of loaded documents and the answer of a
// method not built yet.
#include "RQ3ECAACATScriptFactory.h"

#include <cstdio>

#include "APIApplicationFrame.h"
#include "CATDictionary.h"
#include "CATDocument.h"
#include "CATIADocument.h"
#include "CATIAPart.h"
#include "CATIAProduct.h"
#include "CATIProduct.h"
#include "JNLManager.h"
#include "RQ3CAACATScriptOperation.h"
#include "RQ3CAACmdBaseCommand.h"
#include "TIE_RQ3IACAACATScriptFactory.h"

CATImplementClass(RQ3ECAACATScriptFactory, DataExtension, CATBaseUnknown, MechanicalPart);

const CATUnicodeString RQ3ECAACATScriptFactory::_CteCLASS_NAME("RQ3ECAACATScriptFactory::");
const char* const RQ3ECAACATScriptFactory::_CteNAME = "CAACATScriptFactory";

// Each entry is a CATBaseUnknown pointer with one reference owned by the list. The list is static,
// so all instances of the extension share it: addLoadedDocument fills it, activateInstance takes
// one entry out, and initCommand and releaseCommand empty it.
CATListPtrCATBaseUnknown RQ3ECAACATScriptFactory::_list_of_loaded_docs;

RQ3ECAACATScriptFactory::RQ3ECAACATScriptFactory() = default;
RQ3ECAACATScriptFactory::~RQ3ECAACATScriptFactory() = default;

// ---- Registration -----------------------------------------------------------------------

CATBaseUnknown* CreateTIERQ3IACAACATScriptFactoryRQ3ECAACATScriptFactory() {
  return static_cast<RQ3IACAACATScriptFactory*>(new TIERQ3IACAACATScriptFactory<RQ3ECAACATScriptFactory>);
}

void RQ3CAACATScriptImplRegistration() {
  RQ3CAACATScriptInterfacesRegistration();
  CATDictionaryAdd("MechanicalPart", "RQ3IACAACATScriptFactory", "RQ3ECAACATScriptFactory",
                   &CreateTIERQ3IACAACATScriptFactoryRQ3ECAACATScriptFactory);
}

// ---- The members every automation object has ------------------------------------------

namespace {

// The extended part's automation object (counted), or the query's failure.
HRESULT partOf(CATBaseUnknown* extension, CATIAPart*& part) {
  part = nullptr;
  void* p = nullptr;
  const HRESULT rc = extension->GetImpl()->QueryInterface(IID_CATIAPart, &p);
  if (SUCCEEDED(rc) && p) part = static_cast<CATIAPart*>(p);
  // A query that succeeds without a pointer becomes E_FAIL, so a caller that sees success can use
  // the part without a null test.
  return part ? S_OK : (FAILED(rc) ? rc : E_FAIL);
}

}  // namespace

HRESULT RQ3ECAACATScriptFactory::get_Application(CATIAApplication*& application) {
  application = nullptr;
  CATIAPart* part = nullptr;
  const HRESULT rc = partOf(this, part);
  if (FAILED(rc)) return rc;
  const HRESULT answer = part->get_Application(application);
  part->Release();
  return answer;
}

HRESULT RQ3ECAACATScriptFactory::get_Parent(CATBaseDispatch*& parent) {
  parent = nullptr;
  CATIAPart* part = nullptr;
  const HRESULT rc = partOf(this, part);
  // The reference counted by the query is not released here: it passes to the caller with the
  // pointer.
  if (SUCCEEDED(rc)) parent = part;
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::get_Name(CATBSTR& name) {
  RQ3CAACATScriptOperation::setText(name, _CteNAME);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::put_Name(const CATBSTR&) {
  // A script cannot rename the object: the call leaves its trace on standard output, flushed at
  // once, and changes nothing.
  std::printf("%s\n", (_CteCLASS_NAME + "put_Name").CastToCharPtr());
  std::fflush(stdout);
  return E_NOTIMPL;
}

HRESULT RQ3ECAACATScriptFactory::GetItem(const CATBSTR&, CATBaseDispatch*& item) {
  item = nullptr;
  std::printf("%s\n", (_CteCLASS_NAME + "GetItem").CastToCharPtr());
  std::fflush(stdout);
  return E_NOTIMPL;
}

// ---- The command frame and the loaded documents ----------------------------------------

void RQ3ECAACATScriptFactory::emptyLoadedDocuments() {
  // The list holds plain pointers, so its references are given back one by one before the entries
  // are dropped; RemoveAll alone would leak them.
  for (int i = 1; i <= _list_of_loaded_docs.Size(); ++i)
    if (CATBaseUnknown* document = _list_of_loaded_docs[i]) document->Release();
  _list_of_loaded_docs.RemoveAll();
}

int RQ3ECAACATScriptFactory::loadedDocumentCount() { return _list_of_loaded_docs.Size(); }

HRESULT RQ3ECAACATScriptFactory::initCommand() {
  // The list is emptied even when init fails, so no command starts with documents of an earlier
  // one; the answer is still that of init.
  const HRESULT rc = RQ3CAACmdBaseCommand::init();
  emptyLoadedDocuments();
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::releaseCommand() {
  // The command's exchange files stay: the script may still need them.
  const HRESULT rc = RQ3CAACmdBaseCommand::release(1);
  emptyLoadedDocuments();
  return rc;
}

namespace {

// The document's base interface (counted), or the query's failure.
HRESULT baseOf(CATIADocument* document, CATBaseUnknown*& base) {
  // addLoadedDocument and activateInstance both search the list by the pointer obtained here, so
  // an entry must be stored in this form to be found again.
  base = nullptr;
  void* p = nullptr;
  const HRESULT rc = document->QueryInterface(IID_CATBaseUnknown, &p);
  if (SUCCEEDED(rc)) base = static_cast<CATBaseUnknown*>(p);
  return rc;
}

}  // namespace

HRESULT RQ3ECAACATScriptFactory::addLoadedDocument(CATIADocument* iDocument) {
  RQ3CAACATScriptOperation op("addLoadedDocument");
  if (!op.required(iDocument, "ipi_document")) return E_FAIL;
  CATBaseUnknown* base = nullptr;
  const HRESULT rc = baseOf(iDocument, base);
  if (FAILED(rc) || !base) return FAILED(rc) ? rc : E_FAIL;
  // Locate answers 0 for an absent entry. A document added twice stays one entry with one
  // reference, and the second call still succeeds.
  if (!_list_of_loaded_docs.Locate(base)) {
    base->AddRef();
    _list_of_loaded_docs.Append(base);
  }
  // Gives back the query's reference; the one from AddRef stays with the list.
  base->Release();
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::activateInstance(CATIADocument* iDocument, CATIAProduct* iProduct) {
  if (!iDocument || !iProduct) return E_INVALIDARG;
  CATBaseUnknown* base = nullptr;
  if (FAILED(baseOf(iDocument, base)) || !base) return E_FAIL;
  // Only documents registered by addLoadedDocument are activated. The entry is used up by the
  // activation: a second call for the same document answers S_FALSE unless it was added again.
  const int position = _list_of_loaded_docs.Locate(base);
  if (!position) {
    base->Release();
    return S_FALSE;
  }
  CATDocument* document = RQ3CAACATScriptOperation::document(iDocument);
  if (!document) {
    base->Release();
    return E_FAIL;
  }
  CATIProduct* product = nullptr;
  HRESULT rc = iProduct->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&product));
  if (FAILED(rc) || !product) {
    base->Release();
    return FAILED(rc) ? rc : E_FAIL;
  }
  JNLManager::getInstance()->writeMsg("ActivateInstance for %s", document->StorageName().CastToCharPtr());
  rc = APIApplicationFrame::activateInstance(document, product);
  // The list's reference goes whether or not the activation succeeded; base still holds the
  // query's reference until the end of the method.
  if (CATBaseUnknown* entry = _list_of_loaded_docs[position])
    entry->Release();
  else
    JNLManager::getInstance()->writeMsg("_list_of_loaded_docs[%d] is NULL", position);
  _list_of_loaded_docs.RemovePosition(position);
  product->Release();
  base->Release();
  return rc;
}

// ---- A method not built yet ------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::notBuilt(int number, const char* method) {
  // The frame supplies the full name for the message: a method "x" is logged as
  // "RQ3ECAACATScriptFactory::x". The caller gets E_FAIL, and its outputs are not touched here.
  RQ3CAACATScriptOperation op(method);
  JNLManager::getInstance()->writeMsg("%s (method %d of the scripting interface) is not part of this build.",
                                      op.context().CastToCharPtr(), number);
  return E_FAIL;
}
