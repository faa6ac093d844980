/*
 * Finds and repairs the links that CATIA documents keep as attributes of features in their
 * applicative containers. A public link method first looks up the container by its late type, then
 * walks the features of one type and hands each link to a lambda. The lambda resolves the link
 * through the host or falls back to the path stored in it, and then lists, opens or re-links the
 * document. Interfaces obtained on the way are counted and released here, while documents are
 * passed on uncounted. The last three methods answer yes or no from a document's roots or root
 * container.
 */
#include "APICATDocument.h"

#include <functional>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIContainer.h"
#include "CATIDocRoots.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATIPrtContainer.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATSequenceOctet.h"
#include "UTILFile.h"
#include "UTILString.h"

// Late type and attribute names must match the host's spelling exactly. These objects are
// constructed at program start, so static initialisers in other source files must not rely on
// them.
const CATUnicodeString APICATDocument::_CteCATCOMPPLY_TYPE("CATCompPly");
const CATUnicodeString APICATDocument::_CteCATELECBEHAVIOURCONT_TYPE("CATElecBehaviourCont");
const CATUnicodeString APICATDocument::_CteCATSPECXMAN_TYPE("CATSpecXMan");
const CATUnicodeString APICATDocument::_CteCATXDLREPOSITORY_TYPE("CATXDLRepository");
const CATUnicodeString APICATDocument::_CteCATXDOCLINKCONT_TYPE("CATXDocLinkCont");
const CATUnicodeString APICATDocument::_Cte_CONTEXT_ATTR_NAME("Context");
const CATUnicodeString APICATDocument::_Cte_ELEC_FMBD_LINK_ATTR_NAME("_Elec_Fmbd_Link");
const CATUnicodeString APICATDocument::_Cte_ELEC_TYPE_ATTR_NAME("_Elec_Type");

namespace {

// Compares the exact type name given by IsA(): an object of a derived type does not match. A null
// object or a missing type name answers false.
bool hasLateType(const CATBaseUnknown* object, const CATUnicodeString& type) {
  return object && object->IsA() && CATUnicodeString(object->IsA()) == type;
}

// The length test comes first so that the start position cannot be negative. For "a.CATPart" and
// ".CATPart" the lengths are 9 and 8, so the 8 characters from position 1 are compared.
bool endsWith(const CATUnicodeString& text, const CATUnicodeString& ending) {
  int n = text.GetLengthInChar(), m = ending.GetLengthInChar();
  return n >= m && text.SubString(n - m, m) == ending;
}

// The returned interface is counted and the caller must release it. A null object and an
// unsupported interface both give null, so callers need a single test.
template <class I>
I* query(CATBaseUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

// Takes the first member whose late type matches. The output is set to null before any check, so
// it is defined on failure too.
HRESULT findContainer(CATDocument* document, const CATUnicodeString& type, CATIContainer*& container) {
  container = nullptr;
  if (!document) return E_FAIL;
  CATIContainer* compound = document->GetCompoundContainer();
  if (!compound) return E_FAIL;
  CATListValCATBaseUnknown_var* members = nullptr;
  compound->ListMembersHere("CATIContainer", members);
  compound->Release();
  if (members) {
    for (int i = 1; i <= members->Size() && !container; ++i) {
      CATIContainer* member = query<CATIContainer>((*members)[i], IID_CATIContainer);
      if (!member) continue;
      if (hasLateType(member, type))
        container = member;  // counted for the caller
      else
        member->Release();
    }
    // The list is ours to delete. The container found outlives it because query() took a separate
    // reference.
    delete members;
  }
  return container ? S_OK : E_FAIL;
}

// A link attribute found on a link feature.
struct Link {
  // Both pointers are borrowed from walkLinks, which releases them as soon as the callback
  // returns. A callback must not keep them.
  CATISpecAttrAccess* access;
  CATISpecAttrKey* key;
};

// Calls fn for every feature of the container of featureType whose link
// carrier has the key; the carrier is the feature's result for flattening
// features, the feature itself otherwise. fn answers false to stop the walk.
void walkLinks(CATIContainer* container, const CATUnicodeString& featureType, bool throughResult,
               const CATUnicodeString& keyName, const std::function<bool(const Link&)>& fn) {
  CATListValCATBaseUnknown_var* members = nullptr;
  container->ListMembersHere("CATISpecObject", members);
  if (!members) return;
  bool go = true;
  // The stop flag is tested only here, so after fn answers false the key, the access and the
  // feature are still released and the list is still deleted.
  for (int i = 1; i <= members->Size() && go; ++i) {
    CATISpecObject* feature = query<CATISpecObject>((*members)[i], IID_CATISpecObject);
    if (!feature) continue;
    if (hasLateType(feature, featureType)) {
      CATBaseUnknown* carrier = nullptr;
      if (throughResult) {
        carrier = feature->GetResult();
      } else {
        // The extra reference puts both branches on the same footing: the single Release below
        // fits the feature itself as well as the result object.
        carrier = feature;
        carrier->AddRef();
      }
      CATISpecAttrAccess* access = query<CATISpecAttrAccess>(carrier, IID_CATISpecAttrAccess);
      // The access interface holds its own reference, so the carrier can go before the key is
      // read.
      if (carrier) carrier->Release();
      if (access) {
        if (CATISpecAttrKey* key = access->GetAttrKey(keyName.CastToCharPtr())) {
          go = fn(Link{access, key});
          key->Release();
        }
        access->Release();
      }
    }
    feature->Release();
  }
  delete members;
}

// Resolves the link: true when it gives a linked object; document is that
// object's document (null when it has none).
bool resolve(const Link& link, int mode, CATDocument*& document) {
  // True with a null document is a possible outcome, so callers must test both the result and the
  // document.
  document = nullptr;
  CATILinkableObject* linked = link.access->GetExternalObject(link.key, mode);
  if (!linked) return false;
  document = linked->GetDocument();
  // The document must be fetched before this release. It is handed on uncounted and stays the
  // host's.
  linked->Release();
  return true;
}

// For callers that need not tell an unresolved link from a linked object without a document: both
// give null.
CATDocument* resolvedDocument(const Link& link, int mode) {
  CATDocument* document = nullptr;
  resolve(link, mode, document);
  return document;
}

// The result is S_OK even when nothing is found, so callers have to test the path and not the
// code.
HRESULT storedPath(CATISpecAttrAccess* access, CATISpecAttrKey* key, const CATUnicodeString& ending,
                   bool mustExist, CATUnicodeString& path) {
  path = CATUnicodeString();
  if (!access || !key) return S_OK;
  SEQUENCE(octet) storage;
  access->GetExternalLinkStorage(key, storage);
  CATListValCATUnicodeString texts;
  UTILString::getStrings(storage, texts);
  for (int i = 1; i <= texts.Size(); ++i) {
    if (!endsWith(texts[i], ending)) continue;
    if (!mustExist || UTILFile::existingFile(texts[i])) path = texts[i];
    // The first text with the ending decides, even if its file is missing. With "a.CATProduct"
    // missing and "b.CATProduct" present, in that order, the path stays empty.
    break;
  }
  return S_OK;
}

bool hasDocumentType(CATDocument* document, const char* type) {
  return document && hasLateType(document, type);
}

}  // namespace

APICATDocument::APICATDocument() {}

APICATDocument::~APICATDocument() {}

HRESULT APICATDocument::getCATElecBehaviourCont(CATDocument* document, CATIContainer*& container) {
  return findContainer(document, _CteCATELECBEHAVIOURCONT_TYPE, container);
}

HRESULT APICATDocument::getCATXDocLinkCont(CATDocument* document, CATIContainer*& container) {
  return findContainer(document, _CteCATXDOCLINKCONT_TYPE, container);
}

HRESULT APICATDocument::getCATProductPointedByElecFmbdLink(CATISpecAttrAccess* access, CATISpecAttrKey* key,
                                                           CATUnicodeString& path) {
  return storedPath(access, key, ".CATProduct", true, path);
}

// Existence is not checked because linkPointedMMLDocs uses only the file name of this path and
// looks for it in another folder.
HRESULT APICATDocument::getCATPartPointedByMMLLink(CATISpecAttrAccess* access, CATISpecAttrKey* key,
                                                   CATUnicodeString& path) {
  return storedPath(access, key, ".CATPart", false, path);
}

HRESULT APICATDocument::getFlatteningPointedDocs(CATDocument* document, CATListValCATUnicodeString& fileNames,
                                                 CATListPtrCATDocument& documents) {
  fileNames.RemoveAll();
  documents.RemoveAll();
  if (!document) return S_OK;
  CATIContainer* container = nullptr;
  if (FAILED(getCATElecBehaviourCont(document, container))) return E_FAIL;
  walkLinks(container, _CteCATSPECXMAN_TYPE, true, _Cte_ELEC_FMBD_LINK_ATTR_NAME, [&](const Link& link) {
    CATUnicodeString name;
    CATDocument* linked = nullptr;
    if (resolve(link, 4, linked)) {
      if (hasDocumentType(linked, "CATProduct")) {
        name = linked->StorageName();
      } else {
        // A link that resolves to something other than a product leaves the name empty and is
        // skipped below. Its stored path is not consulted.
        linked = nullptr;
      }
    } else {
      getCATProductPointedByElecFmbdLink(link.access, link.key, name);
    }
    // Both lists grow together so that equal positions belong together. The first link with a name
    // decides: if it was unresolved, the document stays null even when a later link of the same
    // name resolves.
    if (!name.IsNull() && !fileNames.Locate(name)) {
      fileNames.Append(name);
      documents.Append(linked);
    }
    return true;
  });
  container->Release();
  return S_OK;
}

HRESULT APICATDocument::linkPointedFlatteningDocs(CATDocument* document, unsigned char load,
                                                  CATListPtrCATDocument& documents) {
  documents.RemoveAll();
  if (!document) return E_FAIL;
  CATIContainer* container = nullptr;
  if (FAILED(getCATElecBehaviourCont(document, container))) return E_FAIL;
  walkLinks(container, _CteCATSPECXMAN_TYPE, true, _Cte_ELEC_FMBD_LINK_ATTR_NAME, [&](const Link& link) {
    CATDocument* linked = nullptr;
    bool resolved = resolve(link, 4, linked);
    if (!resolved && load) {
      CATUnicodeString path;
      getCATProductPointedByElecFmbdLink(link.access, link.key, path);
      // Returning true only skips this link. One without a usable path, or whose file does not
      // open, does not end the walk or change the result.
      if (path.IsNull()) return true;
      CATDocument* opened = nullptr;
      if (FAILED(CATDocumentServices::OpenDocument(path, opened, FALSE))) return true;
      // The opened document is not listed directly. The link is resolved again, and only what it
      // then points to goes through the checks below.
      if (opened) resolved = resolve(link, 4, linked);
    }
    if (resolved && linked && isElectricalCATProduct(linked) && linked->IsPointedBy(document) &&
        !documents.Locate(linked))
      documents.Append(linked);
    return true;
  });
  container->Release();
  return S_OK;
}

HRESULT APICATDocument::loadAndLinkPointedFlatteningDoc(CATDocument* document, const CATUnicodeString& path,
                                                        CATDocument*& loaded) {
  loaded = nullptr;
  HRESULT hr = E_FAIL;
  if (!document) return hr;
  CATIContainer* container = nullptr;
  if (FAILED(getCATElecBehaviourCont(document, container))) return hr;
  walkLinks(container, _CteCATSPECXMAN_TYPE, true, _Cte_ELEC_FMBD_LINK_ATTR_NAME, [&](const Link& link) {
    CATUnicodeString stored;
    getCATProductPointedByElecFmbdLink(link.access, link.key, stored);
    if (stored != path) return true;
    CATDocument* opened = nullptr;
    // The pointing test has to come before the link is resolved: a document that already points to
    // the opened one counts as linked and keeps the failure code.
    if (SUCCEEDED(CATDocumentServices::OpenDocument(path, opened, FALSE)) && opened &&
        !opened->IsPointedBy(document)) {
      if (CATDocument* linked = resolvedDocument(link, 4)) {
        loaded = linked;
        hr = S_OK;
      }
    }
    return false;  // only the first link with that path
  });
  container->Release();
  return hr;
}

HRESULT APICATDocument::getPointedDocumentsByExternalLinkForDWG(CATDocument* drawing,
                                                                CATListPtrCATDocument& documents) {
  documents.RemoveAll();
  CATIContainer* container = nullptr;
  // A null drawing also ends here, with an empty list and S_OK.
  if (FAILED(getCATXDocLinkCont(drawing, container))) return S_OK;
  walkLinks(container, _CteCATXDLREPOSITORY_TYPE, false, _Cte_CONTEXT_ATTR_NAME, [&](const Link& link) {
    // A null document covers both an unresolved link and one without a document. Such links are
    // skipped without an error.
    CATDocument* linked = resolvedDocument(link, 0);
    if (linked && !documents.Locate(linked)) documents.Append(linked);
    return true;
  });
  container->Release();
  return S_OK;
}

HRESULT APICATDocument::linkPointedMMLDocs(CATDocument* document, const CATUnicodeString& folder) {
  CATIContainer* container = nullptr;
  if (FAILED(getCATXDocLinkCont(document, container))) return S_OK;
  // The folder is joined to file names: make sure a separator stands between
  // them (the folder's own kind: a backslash unless it only uses slashes).
  CATUnicodeString directory = folder;
  int length = directory.GetLengthInChar();
  if (length > 0) {
    char16_t last = directory.GetChar(length - 1);
    if (last != u'\\' && last != u'/') {
      // "C:/data" becomes "C:/data/", while "C:\data", a mixed path or a plain "data" gets a
      // backslash. An empty folder is left empty, so the bare file name is looked up.
      bool slashesOnly = directory.SearchSubString("\\") < 0 && directory.SearchSubString("/") >= 0;
      directory.Append(slashesOnly ? "/" : "\\");
    }
  }
  HRESULT hr = S_OK;
  walkLinks(container, _CteCATXDLREPOSITORY_TYPE, false, _Cte_CONTEXT_ATTR_NAME, [&](const Link& link) {
    CATDocument* linked = nullptr;
    if (resolve(link, 4, linked)) {
      // A link that already resolves is only checked, never re-pointed. The failure is remembered
      // while the walk goes on, and later successes do not clear it.
      if (!linked || !linked->IsPointedBy(document)) hr = E_FAIL;
      return true;
    }
    CATUnicodeString path;
    getCATPartPointedByMMLLink(link.access, link.key, path);
    if (path.IsNull()) return true;
    CATUnicodeString dir, file;
    // Only the file name is used. A stored "C:\old\Bolt.CATPart" with the folder "D:\new" is
    // looked up as "D:\new\Bolt.CATPart".
    UTILFile::splitPathAndFileName(path, dir, file);
    CATDocument* target = nullptr;
    // The lookup covers documents already in the session and opens nothing. A part that is not
    // loaded leaves its link unresolved without changing the result.
    if (SUCCEEDED(CATDocumentServices::GetDocumentInSession(directory + file, target)) && target) {
      HRESULT set = link.access->SetExternalObject(link.key, target);
      // When several links fail, the code of the last failure is returned.
      if (FAILED(set)) hr = set;
    }
    return true;
  });
  container->Release();
  return hr;
}

unsigned char APICATDocument::isElectricalCATProduct(CATDocument* document) {
  if (!hasDocumentType(document, "CATProduct")) return 0;
  CATIDocRoots* roots = query<CATIDocRoots>(document, IID_CATIDocRoots);
  if (!roots) return 0;
  CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
  roots->Release();
  unsigned char electrical = 0;
  if (list && list->Size() > 0) {
    // Lists count from 1, so this is the first root; further roots are ignored.
    CATISpecObject* root = query<CATISpecObject>((*list)[1], IID_CATISpecObject);
    if (root) {
      if (hasLateType(root, "ASMPRODUCT")) {
        if (CATISpecAttrAccess* access = query<CATISpecAttrAccess>(root, IID_CATISpecAttrAccess)) {
          // The presence of the attribute is enough: its value is not read.
          if (CATISpecAttrKey* key = access->GetAttrKey(_Cte_ELEC_TYPE_ATTR_NAME.CastToCharPtr())) {
            electrical = 1;
            key->Release();
          }
          access->Release();
        }
      }
      root->Release();
    }
  }
  delete list;
  return electrical;
}

unsigned char APICATDocument::hasPly(CATDocument* document) {
  if (!hasDocumentType(document, "CATPart")) return 0;
  CATInit* init = query<CATInit>(document, IID_CATInit);
  if (!init) return 0;
  // The cast relies on the interface name passed to GetRootContainer being the same as the type
  // cast to. Change both together.
  auto* root = static_cast<CATIPrtContainer*>(init->GetRootContainer("CATIPrtContainer"));
  init->Release();
  if (!root) return 0;
  CATIContainer* container = query<CATIContainer>(root, IID_CATIContainer);
  root->Release();
  if (!container) return 0;
  CATListValCATBaseUnknown_var* members = nullptr;
  container->ListMembersHere("CATISpecObject", members);
  container->Release();
  unsigned char found = 0;
  if (members) {
    // Stops at the first ply. The late type is read directly from the list entry, so no interface
    // has to be queried or released.
    for (int i = 1; i <= members->Size() && !found; ++i)
      if (hasLateType((*members)[i], _CteCATCOMPPLY_TYPE)) found = 1;
    delete members;
  }
  return found;
}

unsigned char APICATDocument::isParentDocument(CATDocument* parent, CATDocument* child) {
  if (!hasDocumentType(parent, "CATProduct")) return 0;
  if (!hasDocumentType(child, "CATProduct") && !hasDocumentType(child, "CATPart")) return 0;
  CATIDocRoots* roots = query<CATIDocRoots>(parent, IID_CATIDocRoots);
  if (!roots) return 0;
  CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
  roots->Release();
  unsigned char found = 0;
  if (list && list->Size() > 0) {
    // The _var types query the interface on assignment and release it themselves, so this block
    // has no Release calls. A failed query leaves them null, hence the tests before use.
    CATIProduct_var root = (*list)[1];
    CATListValCATBaseUnknown_var* children = root ? root->GetChildren("CATIProduct") : nullptr;
    if (children) {
      for (int i = 1; i <= children->Size() && !found; ++i) {
        CATIProduct_var instance = (*children)[i];
        if (!instance) continue;
        // The reference is asked for because the instance belongs to the parent's structure, while
        // the reference leads to the document that defines the component.
        CATIProduct_var reference = instance->GetReferenceProduct();
        CATILinkableObject_var linkable = reference;
        // Documents are compared by address, so the child must be the very document loaded in the
        // session. Deeper levels are not searched: a grandchild gives 0.
        if (linkable && linkable->GetDocument() == child) found = 1;
      }
      delete children;
    }
  }
  delete list;
  return found;
}
