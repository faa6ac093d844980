// The instance a multi-model assembly reference reaches: its path is relative
// to the pointing part's own instance ("..!" one level up, then instance
// names down), so it is rolled up through the model's occurrences (and the
// CATIA components between them) and walked down again, through the model
// where it has occurrences and through CATIA's structure where it has not.
#include "CATIProduct.h"
#include "CATListValCATBaseUnknown_var.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "VekConstants.h"

using namespace rq3saveout;

namespace {

const CATUnicodeString kUp("..!");
const CATUnicodeString kPathWithSeparators("catiapathinstancewithsep");

RQ3CAAVekAbsoluteOccurrence* asOccurrence(VekComponent* component) {
  return catiaSide<RQ3CAAVekAbsoluteOccurrence>(component, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
}
RQ3CAAVekWorkSpace* asWorkSpace(VekComponent* component) {
  return catiaSide<RQ3CAAVekWorkSpace>(component, _CteRQ3CAAVekWORKSPACE_CLASSNAME);
}

// The father of a product instance (counted), null at the top.
CATIProduct* fatherOf(CATIProduct* product) {
  if (!product) return nullptr;
  CATIProduct_var father = product->GetFatherProduct();
  if (father == NULL_var) return nullptr;
  CATIProduct* out = static_cast<CATIProduct*>(father);
  // The smart handle drops its own count when this method returns, so the raw pointer takes one
  // more, which the caller has to release.
  out->AddRef();
  return out;
}

// The father of a product instance when it is a CATIA component (counted),
// else null; one that is not is released here.
CATIProduct* componentFatherOf(CATIProduct* product, RQ3CAAToolsCommon* tools) {
  CATIProduct* father = fatherOf(product);
  // Without the tools nothing can be recognised as a component: the father is dropped, and the
  // loops that climb through components stop at once.
  if (father && (!tools || !tools->isComponent(father))) {
    father->Release();
    father = nullptr;
  }
  return father;
}

CATUnicodeString bangs(CATUnicodeString text) {
  // Unique ids and the Parent_Comp property are brought to the separator of the link paths before
  // they are compared: "A.1/B.1" becomes "A.1!B.1".
  text.ReplaceAll("/", "!");
  return text;
}

CATUnicodeString joined(const CATUnicodeString& path, const CATUnicodeString& name) {
  // An empty path must not leave a leading separator: "" and "B.1" give "B.1", while "A.1" and
  // "B.1" give "A.1!B.1".
  return path.GetLengthInChar() == 0 ? name : path + "!" + name;
}

// A document's full name before the save.
CATUnicodeString oldFullName(RQ3CAAVekDocument* document) {
  CATUnicodeString path, old;
  document->getPathName(path);
  document->getOriginalDocumentName(old);
  return path.GetLengthInChar() == 0 ? old : path + "\\" + old;
}

}  // namespace

// Tries the work space's occurrences of the pointing file one after the other, since the same
// relative path can lead somewhere from one of them and nowhere from another. A walk down that
// succeeds returns at once; a path that only climbs lets the loop run on. The product comes back
// counted, the component does not. When no occurrence leads anywhere the result is still 0, so the
// caller has to test the product for null.
HRESULT RQ3CAACmdSaveUtility::manageMMLAssyRefOccurrences(CATUnicodeString contextFile,
                                                          RQ3CAAVekWorkSpace* workspace,
                                                          CATUnicodeString pointingFileName,
                                                          CATUnicodeString instancePath,
                                                          CATUnicodeString& solidName, CATIProduct*& product,
                                                          VekComponent*& component) {
  const char* operation = "manageMMLAssyRefOccurrences";
  product = nullptr;
  component = nullptr;
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  if (workspace) workspace->getWorkSpaceAbsolutes(occurrences);
  if (!occurrences || occurrences->size() == 0) {
    delete occurrences;
    journal()->writeMsg("No absolute occurrence found on workspace");
    return E_FAIL;
  }
  HRESULT rc = 0;
  for (int i = 0; i < occurrences->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
    if (!occurrence) continue;
    RQ3CAAVekDocument* document = nullptr;
    occurrence->getAbsoluteDocument(document);
    if (!document) {
      journal()->writeMsg("getAbsoluteDocument is failed.");
      rc = E_FAIL;
      break;
    }
    if (!sameIgnoringCase(document->getStringProperty(kShortFileName), pointingFileName)) continue;
    CATIProduct* pointingProduct = nullptr;
    occurrence->get_CATIAProduct(pointingProduct);
    if (!pointingProduct) {
      report(operation, kCallFailed, "RQ3CAAVekAbsoluteOccurrence::get_CATIAProduct");
      rc = E_FAIL;
      break;
    }
    // Each occurrence starts from a fresh copy, because the roll-up consumes the climbing tokens
    // of the path it is given.
    CATUnicodeString path = instancePath;
    RQ3CAAVekAbsoluteOccurrence* context = nullptr;
    unsigned char contextIsWorkSpace = 0, noSuchParent = 0;
    rollUpParentInstancePath(pointingProduct, occurrence, path, context, contextIsWorkSpace, noSuchParent);
    // This occurrence stands too high in the tree for the number of levels to climb; another
    // occurrence of the same document may stand deep enough.
    if (noSuchParent) continue;
    // A path that does not climb first has no context to walk from: the link
    // is passed over as one whose context is not found.
    if (!context && !contextIsWorkSpace) continue;
    CATUnicodeString solid;
    // With the work space as context the built path starts empty. With an occurrence it starts as
    // that occurrence's own path, cut down to what lies below the context file.
    if (context) {
      solid = context->getStringProperty(kPathWithSeparators);
      updateInstancePathUpToContext(context, contextFile, solid);
    }
    CATIProduct* from = nullptr;
    if (contextIsWorkSpace)
      workspace->get_ActiveProduct(from);
    else
      context->get_CATIAProduct(from);
    VekComponent* fromComponent = contextIsWorkSpace ? static_cast<VekComponent*>(workspace) : context;
    // What is left after the roll-up decides the case: "..!B.1" leaves "B.1" to walk down, while
    // "..!..!" leaves nothing and designates the context itself.
    if (path.GetLengthInChar() > 0 && path != "!") {
      CATIProduct* found = nullptr;
      RQ3CAAVekAbsoluteOccurrence* foundOccurrence = nullptr;
      unsigned char isFound = 0;
      if (FAILED(getProductTopDownTree(from, fromComponent, path, found, foundOccurrence, solid, isFound))) {
        report(operation, kCallFailed, "RQ3CAACmdSaveUtility::getProductTopDownTree");
        rc = E_FAIL;
        break;
      }
      // Not finding the name is no failure: the next occurrence of the pointing file is tried. A
      // failed call, in contrast, ends the whole search.
      if (!isFound) continue;
      // An earlier occurrence may already have given a product by climbing alone; its count is
      // returned before the pointer is replaced.
      if (product) product->Release();
      product = found;
      // Null when the walk ended on a CATIA component or on an instance known to CATIA alone; the
      // product is then the sole result. The list is deleted just after, so this pointer relies on
      // the list not owning its occurrences.
      component = foundOccurrence;
      solidName = solid;
      delete occurrences;
      return 0;
    }
    // Only climbing: the context itself; the last such occurrence gives it.
    if (!from) {
      report(operation, kNullObject, "opi_latest_cati_product");
      rc = E_FAIL;
      break;
    }
    if (product) product->Release();
    product = from;
    // The context's product is borrowed here, so it gets a count of its own to match the one that
    // the walk down hands over.
    product->AddRef();
    component = fromComponent;
    solidName = solid;
  }
  delete occurrences;
  // A failure on a later occurrence discards the product kept from an earlier one, so that a
  // failed call hands back no count to release.
  if (FAILED(rc) && product) {
    product->Release();
    product = nullptr;
  }
  return rc;
}

// Consumes the leading "..!" tokens of the path while climbing from the pointing instance, and
// leaves the names to walk down. Take "..!..!B.1" from an occurrence whose parent P stands
// directly under the work space: the first token leads to P, the second finds no parent, and since
// no token is left the work space is the context for "B.1". With a third token in front,
// noSuchParent is set instead.
HRESULT RQ3CAACmdSaveUtility::rollUpParentInstancePath(
    CATIProduct* product, RQ3CAAVekAbsoluteOccurrence* occurrence, CATUnicodeString& path,
    RQ3CAAVekAbsoluteOccurrence*& context, unsigned char& contextIsWorkSpace, unsigned char& noSuchParent) {
  context = nullptr;
  contextIsWorkSpace = 0;
  noSuchParent = 0;
  const int first = path.SearchSubString(kUp);
  // Neither the context nor one of the flags is set for such a path, which is how the caller
  // recognises a link to pass over.
  if (first < 0) return 0;
  if (first > 0) {
    // Not climbing from the pointing instance: only the token goes.
    path.ReplaceSubString(kUp, "");
    return 0;
  }
  RQ3CAAVekAbsoluteOccurrence* current = occurrence;
  CATIProduct* currentProduct = product;
  // Fathers come back counted, so the starting product is counted too; every step of the climb can
  // then release the current one in the same way.
  if (currentProduct) currentProduct->AddRef();
  while (path.SearchSubString(kUp) == 0) {
    path.ReplaceSubString(kUp, "");
    // The CATIA components between the instance and its parent occurrence.
    for (CATIProduct* father = componentFatherOf(currentProduct, _p_tools); father;
         father = componentFatherOf(currentProduct, _p_tools)) {
      // A component is a level in CATIA but not among the parent occurrences, so it uses up a
      // token of its own. With one component between the instance and its parent P, "..!..!B.1"
      // ends at P and not one occurrence higher.
      path.ReplaceSubString(kUp, "");
      currentProduct->Release();
      currentProduct = father;
    }
    RQ3CAAVekAbsoluteOccurrence* parent = nullptr;
    if (current) current->getParentAbsolute(parent);
    if (!parent) {
      // No parent occurrence means that the work space has been reached. A token still in the path
      // asks for a level above it, which does not exist.
      if (path.SearchSubString(kUp) >= 0) {
        noSuchParent = 1;
        journal()->writeMsg("Roll up stopped because no existing parent");
      } else {
        contextIsWorkSpace = 1;
        journal()->writeMsg("Roll up stopped because parent is workspace");
      }
      current = nullptr;
      break;
    }
    current = parent;
    if (currentProduct) currentProduct->Release();
    currentProduct = nullptr;
    current->get_CATIAProduct(currentProduct);
    // Matches the release at the next step or after the loop, as for the starting product.
    if (currentProduct) currentProduct->AddRef();
  }
  if (currentProduct) currentProduct->Release();
  if (!noSuchParent && !contextIsWorkSpace) context = current;
  return 0;
}

// Climbs from the occurrence itself to the first one whose document had the context file's name
// before the save, and cuts that one's own path out of the given path. With "A.1" as the path of
// the context, "A.1!B.1" becomes "B.1". Without a match up to the top the path stays as it was.
HRESULT RQ3CAACmdSaveUtility::updateInstancePathUpToContext(RQ3CAAVekAbsoluteOccurrence* occurrence,
                                                            CATUnicodeString contextFile,
                                                            CATUnicodeString& path) {
  for (RQ3CAAVekAbsoluteOccurrence* current = occurrence; current;) {
    RQ3CAAVekDocument* document = nullptr;
    current->getAbsoluteDocument(document);
    if (document && sameIgnoringCase(oldFullName(document), contextFile)) {
      const CATUnicodeString own = current->getStringProperty(kPathWithSeparators);
      if (own.GetLengthInChar() == 0) return 0;
      // The separator goes along with the prefix, so that none is left in front. The other branch
      // serves the case where the occurrence is itself the context and its whole path goes,
      // leaving an empty one.
      if (path.SearchSubString(own + "!") >= 0)
        path.ReplaceSubString(own + "!", "");
      else
        path.ReplaceSubString(own, "");
      return 0;
    }
    RQ3CAAVekAbsoluteOccurrence* parent = nullptr;
    current->getParentAbsolute(parent);
    current = parent;
  }
  return 0;
}

// Resolves the first name of the path below root and calls itself for the rest. The name is looked
// up among the model's occurrences, then among its components, then in CATIA's structure. The
// product found is counted for the caller. A name that no search knows gives 0 with found at 0;
// E_FAIL is kept for a null root or a child without parent. The built path grows by one name per
// level resolved, even if a deeper one is then missing.
HRESULT RQ3CAACmdSaveUtility::getProductTopDownTree(CATIProduct* root, VekComponent* component,
                                                    CATUnicodeString path, CATIProduct*& product,
                                                    RQ3CAAVekAbsoluteOccurrence*& occurrence,
                                                    CATUnicodeString& builtPath, unsigned char& found) {
  const char* operation = "getProductTopDownTree";
  product = nullptr;
  occurrence = nullptr;
  found = 0;
  if (!root) {
    report(operation, kNullArgument, "ipi_root_cati_product");
    return E_FAIL;
  }
  const int bang = path.SearchSubString("!");
  // "Sub.1!Part.1" has its separator at 5, which gives "Sub.1" and, from position 6 over 12 - 5 -
  // 1 = 6 characters, "Part.1". A trailing separator leaves an empty rest, so that name counts as
  // the last.
  const CATUnicodeString name = bang < 0 ? path : path.SubString(0, bang);
  const CATUnicodeString rest =
      bang < 0 ? CATUnicodeString() : path.SubString(bang + 1, path.GetLengthInChar() - bang - 1);
  const bool last = rest.GetLengthInChar() == 0;

  // As an occurrence of the model, when it stands where the path says.
  RQ3CAAVekAbsoluteOccurrence* child = nullptr;
  CATIProduct* childProduct = nullptr;
  // This flag hides the helper function of the same name for the rest of the method.
  unsigned char asOccurrence = 0;
  if (component) searchAsAbsoluteInVek(component, name, child, childProduct, asOccurrence);
  if (asOccurrence && child) {
    CATUnicodeString expected;
    // Nothing has been built yet, so a child below a CATIA component brings the path of its
    // components along. It goes into the built path itself and so also into the solid name that
    // the caller receives.
    if (builtPath.GetLengthInChar() == 0) {
      CATIProduct* father = fatherOf(childProduct);
      if (father && _p_tools && _p_tools->isComponent(father))
        builtPath = bangs(child->getStringProperty("Parent_Comp"));
      if (father) father->Release();
      expected = joined(builtPath, name);
    } else {
      // The model lists a child that sits inside components directly under its parent occurrence.
      // The names of those components are therefore collected upwards and each put in front: first
      // "C2!", then "C1!C2!".
      CATUnicodeString prefix;
      CATIProduct* current = childProduct;
      if (current) current->AddRef();
      for (CATIProduct* father = componentFatherOf(current, _p_tools); father;
           father = componentFatherOf(current, _p_tools)) {
        CATUnicodeString instance;
        father->GetPrdInstanceName(instance);
        // A slash that belongs to an instance name must not pass for a level separator, which
        // bangs() turns into "!" in the unique id.
        instance.ReplaceAll("/", "%=%");
        prefix = instance + "!" + prefix;
        current->Release();
        current = father;
      }
      if (current) current->Release();
      RQ3CAAVekAbsoluteOccurrence* parent = nullptr;
      child->getParentAbsolute(parent);
      if (!parent) {
        report(operation, kNullArgument, "p_absparent");
        return E_FAIL;
      }
      expected = bangs(parent->get_UID()) + "!" + prefix + name;
    }
    // The name alone can match a child inside another component. When its unique id does not
    // confirm the place, the other two searches take over.
    if (bangs(child->get_UID()) != expected) asOccurrence = 0;
  }

  CATIProduct* next = nullptr;  // counted
  RQ3CAAVekAbsoluteOccurrence* nextOccurrence = nullptr;
  bool isComponent = false;
  if (asOccurrence && child) {
    next = childProduct;
    if (next) next->AddRef();
    nextOccurrence = child;
  } else {
    unsigned char inModel = 0;
    CATIProduct* componentProduct = nullptr;
    // Below an instance that CATIA alone knows there is no model component, and the walk goes on
    // in CATIA's structure only.
    if (component) searchAsComponentInVek(component, name, componentProduct, inModel);
    if (inModel && componentProduct) {
      next = componentProduct;
      next->AddRef();
      isComponent = true;
    } else {
      unsigned char inCATIA = 0, catiaComponent = 0;
      // This search already returns a counted product, whereas the two model searches do not and
      // get their count here.
      searchInstanceInCATIA(root, name, next, inCATIA, catiaComponent);
      if (!inCATIA && next) {
        next->Release();
        next = nullptr;
      }
      isComponent = catiaComponent != 0;
    }
  }
  if (!next) return 0;  // not found at this level
  builtPath = joined(builtPath, name);
  HRESULT rc = 0;
  if (!last) {
    // A component keeps the model component of its parent; a CATIA child none.
    VekComponent* below = isComponent ? component : nextOccurrence;
    rc = getProductTopDownTree(next, below, rest, product, occurrence, builtPath, found);
    // Intermediate levels are released once the walk below them is over; the product found at the
    // end has its own count.
    next->Release();
    return rc;
  }
  product = next;  // the caller's count
  occurrence = isComponent ? nullptr : nextOccurrence;
  found = 1;
  return 0;
}

// The first child whose instance name matches, ignoring case, is taken. The product is handed over
// without a count added here. An absent or empty list of children is reported but returns 0, so
// that the walk goes on to the component and CATIA searches.
HRESULT RQ3CAACmdSaveUtility::searchAsAbsoluteInVek(VekComponent* component, CATUnicodeString name,
                                                    RQ3CAAVekAbsoluteOccurrence*& occurrence,
                                                    CATIProduct*& product, unsigned char& found) {
  occurrence = nullptr;
  product = nullptr;
  found = 0;
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* children = nullptr;
  if (RQ3CAAVekWorkSpace* workspace = asWorkSpace(component))
    workspace->getFirstLevelAbsoluteOccurrences(children);
  else if (RQ3CAAVekAbsoluteOccurrence* parent = asOccurrence(component))
    parent->getChildrenAbsolutes(children);
  if (!children || children->size() == 0) {
    delete children;
    report("searchAsAbsoluteInVek", kCallFailed, "RQ3CAAVekAbsoluteOccurrence::getChildrenAbsolute");
    return 0;
  }
  for (int i = 0; i < children->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* child = (*children)[i];
    CATUnicodeString instance;
    if (child) child->getInstanceName(instance);
    if (!child || !sameIgnoringCase(instance, name)) continue;
    occurrence = child;
    child->get_CATIAProduct(product);
    found = 1;
    break;
  }
  delete children;
  return 0;
}

// Looks through the components of the component's whole document, not just those at the current
// level. The first matching name ends the search, and without a product it counts as not found.
HRESULT RQ3CAACmdSaveUtility::searchAsComponentInVek(VekComponent* component, CATUnicodeString name,
                                                     CATIProduct*& product, unsigned char& found) {
  product = nullptr;
  found = 0;
  RQ3CAAVekDocument* document = nullptr;
  if (RQ3CAAVekWorkSpace* workspace = asWorkSpace(component))
    workspace->getWorkSpaceDefaultDocument(document);
  else if (RQ3CAAVekAbsoluteOccurrence* occurrence = asOccurrence(component))
    occurrence->getAbsoluteDocument(document);
  if (!document) {
    report("searchAsComponentInVek", kNullObject, "p_root_doc");
    return 0;
  }
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
  document->getCATIAComponents(components);
  for (int i = 0; components && i < components->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* candidate = (*components)[i];
    CATUnicodeString componentName;
    if (candidate) candidate->getComponentName(componentName);
    if (!candidate || !sameIgnoringCase(componentName, name)) continue;
    candidate->get_CATIAProduct(product);
    found = product ? 1 : 0;
    break;
  }
  delete components;
  return 0;
}

HRESULT RQ3CAACmdSaveUtility::searchInstanceInCATIA(CATIProduct* parent, CATUnicodeString name,
                                                    CATIProduct*& child, unsigned char& found,
                                                    unsigned char& isComponent) {
  child = nullptr;
  found = 0;
  isComponent = 0;
  if (!parent || !_p_tools) return E_FAIL;
  CATListValCATBaseUnknown_var* children = parent->GetChildren();
  // CATIA lists are numbered from 1, hence the bounds.
  for (int i = 1; children && i <= children->Size() && !found; ++i) {
    CATIProduct_var candidate = (*children)[i];
    if (candidate == NULL_var) continue;
    CATUnicodeString instance;
    _p_tools->getPrdInstanceNameWithoutNewLines(static_cast<CATIProduct*>(candidate), instance);
    if (!sameIgnoringCase(instance, name)) continue;
    child = static_cast<CATIProduct*>(candidate);
    // The count has to be taken before the handle goes out of scope and the list is deleted, as
    // both may hold the instance.
    child->AddRef();
    found = 1;
  }
  delete children;
  if (found) {
    CATDocument* document = nullptr;
    isComponent = _p_tools->isAComponent(child, parent, document);
  }
  return 0;
}
