// The identifiers that the save gives multi-model assembly links.
#include "CATDocument.h"
#include "CATIDocRoots.h"
#include "CATINavigateObject.h"
#include "CATIPrtPart.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATListValCATBaseUnknown_var.h"
#include "JNLManager.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILString.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// Attribute that holds the identifier on the features below the part, read when the root product
// has none for the reference.
const char* const kLinkUuid = "LinkUuid";

// The first text of the attribute: a list's first element, else the text itself.
CATUnicodeString firstText(CATISpecAttrAccess* access, CATISpecAttrKey* key) {
  // storeUuidAndLnkFileName writes a list of identifier and file name, so the first element is the
  // identifier; an attribute of another type is read as one text.
  if (access->GetType(key) != tk_list) return access->GetString(key);
  CATListValCATUnicodeString texts;
  access->GetStringList(key, texts);
  return texts.Size() > 0 ? texts[1] : CATUnicodeString();
}

}  // namespace

// Keeps an identifier stable across saves. It is taken from the root product's attribute named
// after the reference, else from the first matching feature that has one, and is generated only
// when both fail. The result is written back with the file name. An empty reference clears uuid; a
// document without a usable root product leaves it untouched. The return value is 0 in all of
// these cases.
long RQ3CAAToolsCommon::storeUuidAndLnkFileName(CATDocument* document, CATUnicodeString reference,
                                                CATUnicodeString linkFileName, CATUnicodeString& uuid) {
  journal()->writeMsg("reference %s", reference.CastToCharPtr());
  if (reference.IsNull()) {
    uuid = CATUnicodeString();
    return 0;
  }
  auto roots = query<CATIDocRoots>(document);
  if (roots == NULL_var) return 0;
  CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
  CATBaseUnknown* first = list && list->Size() > 0 ? static_cast<CATBaseUnknown*>((*list)[1]) : nullptr;
  auto product = query<CATIProduct>(first);
  // Deleted only now because first is a bare pointer taken from the list; product holds its own
  // reference from here on.
  delete list;
  auto spec = query<CATISpecObject>(product);
  auto access = query<CATISpecAttrAccess>(product);
  if (product == NULL_var || spec == NULL_var || access == NULL_var) return 0;

  uuid = CATUnicodeString();
  if (CATISpecAttrKey* key = access->GetAttrKey(reference.CastToCharPtr())) {
    uuid = firstText(access, key);
    key->Release();
    journal()->writeMsg("key uuid %s", uuid.CastToCharPtr());
  }
  if (uuid.IsNull()) {
    CATListValCATISpecObject_var* features = getRefSpecObject(document, reference);
    // Stops at the first feature that yields an identifier, so the order of the feature list
    // decides between several.
    for (int i = 1; features && i <= features->Size() && uuid.IsNull(); ++i) {
      auto featureAccess = query<CATISpecAttrAccess>((*features)[i]);
      CATISpecAttrKey* key = featureAccess == NULL_var ? nullptr : featureAccess->GetAttrKey(kLinkUuid);
      if (!key) continue;
      uuid = featureAccess->GetString(key);
      key->Release();
      journal()->writeMsg("key uuid sous ref %s", uuid.CastToCharPtr());
    }
    delete features;
  }
  if (uuid.IsNull()) uuid = UTILString::genUuid();

  journal()->writeMsg("set uuid %s and %s with %s", uuid.CastToCharPtr(), linkFileName.CastToCharPtr(),
                      reference.CastToCharPtr());
  CATListValCATUnicodeString value;
  // The identifier must come first, since firstText takes element 1 on the next save.
  value.Append(uuid);
  value.Append(linkFileName);
  RQ3CAAToolsCADDOCProperties::setAttributeOnCATISpecObject(spec, reference, value);
  return 0;
}

// The caller must delete the returned list. It is never null: an empty reference or a root without
// a navigable part gives an empty list.
CATListValCATISpecObject_var* RQ3CAAToolsCommon::getRefSpecObject(CATDocument* document,
                                                                  CATUnicodeString reference) {
  auto* features = new CATListValCATISpecObject_var;
  if (reference.IsNull()) return features;
  CATIProduct* root = nullptr;
  getActiveCATIProduct(document, root);
  auto part = query<CATIPrtPart>(root);
  auto navigation = query<CATINavigateObject>(part);
  if (navigation != NULL_var) getListSpecObjects(navigation, features, reference);
  // Releases the product handed out by getActiveCATIProduct, after the navigation that started
  // from it is done.
  if (root) root->Release();
  return features;
}

// Walks the tree depth first, so a matching node comes before its own descendants in the list. The
// starting object itself is not tested.
void RQ3CAAToolsCommon::getListSpecObjects(CATINavigateObject* object, CATListValCATISpecObject_var* list,
                                           CATUnicodeString text) {
  if (!object || !list) return;
  CATListValCATBaseUnknown_var* children = object->GetChildren();
  for (int i = 1; children && i <= children->Size(); ++i) {
    auto child = query<CATINavigateObject>((*children)[i]);
    if (child == NULL_var) continue;
    CATListValCATUnicodeString* identifiers = child->GetIdentificators();
    for (int k = 1; identifiers && k <= identifiers->Size(); ++k) {
      // A match anywhere in an identifier is enough, and a node is added once for each identifier
      // that matches.
      if ((*identifiers)[k].SearchSubString(text) < 0) continue;
      auto spec = query<CATISpecObject>(child);
      if (spec != NULL_var) list->Append(spec);
    }
    delete identifiers;
    // Goes down whether or not the child matched, so matches below unrelated nodes are found too.
    getListSpecObjects(child, list, text);
  }
  delete children;
}
