// Scenes of an assembly through the host's automation interfaces.
#include "RQ3CAAToolsScenes.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "CATBaseDispatch.h"
#include "CATDocument.h"
#include "CATIABase.h"
#include "CATIACollection.h"
#include "CATIAProduct.h"
#include "CATIAScene.h"
#include "CATIASceneProductData.h"
#include "CATIProduct.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATMathTransformation.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILFile.h"
#include "UTILMatrix.h"
#include "WinError.h"
#include "oaidl.h"
#include "oleauto.h"

using rq3tools::journal;

const CATUnicodeString RQ3CAAToolsScenes::_CteCLASS_NAME = "RQ3CAAToolsScenes::";

namespace {

// Both texts are written by readScenesDataInAssy and compared again by hiddenInScene and the
// parent checks, so writers and readers must share the same spelling.
const char kTrue[] = "TRUE";
const char kFalse[] = "FALSE";

// Takes over the string: it is freed here once copied, so the caller must not free or use it
// again. Null gives an empty text.
CATUnicodeString fromBSTR(CATBSTR text) {
  CATUnicodeString out;
  if (text) {
    out.BuildFromWChar(text);
    SysFreeString(text);
  }
  return out;
}

CATBSTR toBSTR(const char* text) {
  // The extra element makes the loop copy the terminator too, which SysAllocString needs to find
  // the end. Characters are widened one by one, which suits plain ASCII names. The caller frees
  // the result.
  std::vector<WCHAR> buffer(std::strlen(text) + 1);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<WCHAR>(text[i]);
  return SysAllocString(buffer.data());
}

// An interface of an automation object (COM or host side), counted; null when refused.
template <class I>
I* automation(IUnknown* object, const IID& iid) {
  void* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, &out))) return nullptr;
  return static_cast<I*>(out);
}
template <class I>
I* automation(CATBaseUnknown* object, const IID& iid) {
  void* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, &out))) return nullptr;
  return static_cast<I*>(out);
}

// The name of an automation object.
CATUnicodeString nameOf(IUnknown* object) {
  // The name stays empty when the interface or the name is refused. Callers append it all the
  // same, so a scene keeps its place in their lists.
  CATUnicodeString name;
  if (CATIABase* base = automation<CATIABase>(object, IID_CATIABase)) {
    CATBSTR text = nullptr;
    if (SUCCEEDED(base->get_Name(text))) name = fromBSTR(text);
    base->Release();
  }
  return name;
}

// The next scene of the enumerator (counted), null at the end or on failure.
IUnknown* fetchScene(IEnumVARIANT* scenes, HRESULT& rc) {
  VARIANT value;
  VariantInit(&value);
  ULONG fetched = 0;
  // At the end of the list Next answers S_FALSE, which counts as success, so the number fetched
  // has to be tested as well. Callers can thus tell the end, a null scene with a success code,
  // from a failing enumerator.
  rc = scenes->Next(1, &value, &fetched);
  IUnknown* scene = nullptr;
  if (SUCCEEDED(rc) && fetched == 1 && value.vt == VT_DISPATCH && value.pdispVal) {
    scene = value.pdispVal;
    // Clearing the variant drops the reference it holds, so the scene needs one of its own first.
    scene->AddRef();
  }
  VariantClear(&value);
  return scene;
}

// The 12 numbers of the position of the scene data; false when they cannot be read.
bool readPosition(CATIASceneProductData* data, double position[12]) {
  // The call fills an array of 12 variants, numbered from 0, and each must hold a double. Any
  // other type makes the whole position unreadable, and the output may then be partly filled, so
  // it is used only after true.
  SAFEARRAY* components = SafeArrayCreateVector(VT_VARIANT, 0, 12);
  if (!components) return false;
  bool read = SUCCEEDED(data->GetPosition(*components));
  for (LONG i = 0; read && i < 12; ++i) {
    VARIANT v;
    VariantInit(&v);
    LONG index = i;
    if (FAILED(SafeArrayGetElement(components, &index, &v)) || v.vt != VT_R8)
      read = false;
    else
      position[i] = v.dblVal;
    // The element is a copy made for this loop, so it is cleared on the failing turn too.
    VariantClear(&v);
  }
  SafeArrayDestroy(components);
  return read;
}

// The list holds plain pointers and does not delete what they point to. It is emptied afterwards
// so that no pointer to a deleted matrix remains.
void freePositions(CATListPtrCATMathTransformation& positions) {
  for (int i = 1; i <= positions.Size(); ++i) delete positions[i];
  positions.RemoveAll();
}

// Entry i is the path, i+1 the scene and i+3 "TRUE" (positions with three entries after them only).
bool hiddenInScene(const CATListValCATUnicodeString& data, const CATUnicodeString& path,
                   const CATUnicodeString& scene) {
  // The list also holds tags such as <CATProduct>, so records do not start at fixed steps and each
  // index is tried. With a path at 3, the scene is at 4 and the flag at 6; a list of 6 entries is
  // thus still read up to start 3.
  for (int i = 1; i + 3 <= data.Size(); ++i)
    if (data[i] == path && data[i + 1] == scene && data[i + 3] == kTrue) return true;
  return false;
}

// Visits the product's ancestors from its parent up while visit answers true.
// A walk that reaches the root ends on the parent that is not there: its result
// is getParent's failure (E_FAIL when it answered none), after failed() says so.
template <class Visit, class Failed>
HRESULT climbAncestors(RQ3CAAToolsCommon& tools, CATIProduct* product, Visit visit, Failed failed) {
  CATIProduct* current = product;
  // The extra reference lets the loop release current the same way on each turn, the starting
  // product included. The product must not be null, which the callers check first.
  current->AddRef();
  HRESULT rc = S_OK;
  for (;;) {
    CATIProduct* ancestor = nullptr;
    rc = tools.getParent(current, ancestor);
    // The child is released only after its parent has been obtained from it.
    current->Release();
    current = ancestor;
    if (FAILED(rc) || !ancestor) {
      failed();
      if (SUCCEEDED(rc)) rc = E_FAIL;
      break;
    }
    // A visit that answers false ends the climb with the success code of getParent; the ancestor
    // reached is released below.
    if (!visit(ancestor)) break;
  }
  if (current) current->Release();
  return rc;
}

}  // namespace

RQ3CAAToolsScenes::RQ3CAAToolsScenes() { initClassVariables(); }

RQ3CAAToolsScenes::~RQ3CAAToolsScenes() {}

long RQ3CAAToolsScenes::initClassVariables() { return 0; }

long RQ3CAAToolsScenes::getAllScenesOnRoot(CATIProduct* root, IEnumVARIANT*& scenes, long& count) {
  EMHOperation trace(_CteCLASS_NAME, "getAllScenesOnRoot", EMHOperation::kNoResult);
  scenes = nullptr;
  count = 0;
  // Each step leads to the next interface: product, ScenesCollection item, collection, enumerator,
  // IEnumVARIANT. Each one is released once the following has been asked for, and only the last
  // goes to the caller, who must release it.
  CATIAProduct* product = automation<CATIAProduct>(static_cast<CATBaseUnknown*>(root), IID_CATIAProduct);
  if (!product) return trace.end(root ? E_NOINTERFACE : E_FAIL);
  CATBaseDispatch* collectionObject = nullptr;
  CATBSTR name = toBSTR("ScenesCollection");
  HRESULT rc = product->GetItem(name, collectionObject);
  // Freed before the result is tested, so the failing path frees it too.
  SysFreeString(name);
  product->Release();
  if (FAILED(rc) || !collectionObject) return trace.fail(9001, "p_base_dispatch", FAILED(rc) ? rc : E_FAIL);
  CATIACollection* collection = automation<CATIACollection>(collectionObject, IID_CATIACollection);
  collectionObject->Release();
  IUnknown* enumerator = nullptr;
  if (collection) {
    CATLONG n = 0;
    rc = collection->get_Count(n);
    // The status of the count is replaced by that of the enumerator just below. If only the count
    // is refused, the scenes are still returned, with a count of 0.
    if (SUCCEEDED(rc)) count = n;
    rc = collection->get__NewEnum(enumerator);
    collection->Release();
  }
  if (!collection || FAILED(rc) || !enumerator) {
    trace.fail(9001, "catia_collection_scenes");
    // The count is taken back so that a failure does not return a number of scenes without an
    // enumerator.
    count = 0;
    return trace.end(FAILED(rc) ? rc : E_FAIL);
  }
  void* out = nullptr;
  rc = enumerator->QueryInterface(IID_IEnumVARIANT, &out);
  enumerator->Release();
  if (FAILED(rc) || !out) {
    trace.fail(9001, "o_list_scenes_enum");
    count = 0;
    return trace.end(FAILED(rc) ? rc : E_FAIL);
  }
  scenes = static_cast<IEnumVARIANT*>(out);
  return trace.end(rc);
}

long RQ3CAAToolsScenes::readScenesNamesInAssy(CATIProduct* root, CATListValCATUnicodeString& names) {
  EMHOperation trace(_CteCLASS_NAME, "readScenesNamesInAssy", EMHOperation::kNoResult);
  names.RemoveAll();
  IEnumVARIANT* scenes = nullptr;
  long count = 0;
  HRESULT rc = static_cast<HRESULT>(getAllScenesOnRoot(root, scenes, count));
  if (FAILED(rc) || !scenes) {
    trace.fail(9001, "list_scenes_enum");
    if (scenes) scenes->Release();
    return trace.end(FAILED(rc) ? rc : E_FAIL);
  }
  // The loop stops at the first null scene. rc then holds the outcome of that last fetch: a
  // success code at the normal end, or the failure, with the names read before it still in the
  // list.
  for (IUnknown* scene = fetchScene(scenes, rc); scene; scene = fetchScene(scenes, rc)) {
    names.Append(nameOf(scene));
    scene->Release();
  }
  scenes->Release();
  return trace.end(rc);
}

long RQ3CAAToolsScenes::readScenesDataInAssy(CATUnicodeString rootFileName, CATIProduct* product,
                                             IEnumVARIANT* scenes,
                                             CATListPtrCATMathTransformation parentPositions, long count,
                                             CATListValCATUnicodeString& data) {
  EMHOperation trace(_CteCLASS_NAME, "readScenesDataInAssy", EMHOperation::kNoResult);
  // A root file name marks the outermost call, which clears the list, obtains the enumerator and
  // count, and writes the enclosing tags. The recursive calls pass a null name, share the caller's
  // enumerator and count, and append to the same list.
  const bool first = !rootFileName.IsNull();
  HRESULT rc = S_OK;
  IEnumVARIANT* ownScenes = nullptr;  // the enumerator a first call gets (counted)
  CATUnicodeString rootName;
  if (first) {
    data.RemoveAll();
    if (product) {
      rc = static_cast<HRESULT>(getAllScenesOnRoot(product, ownScenes, count));
      scenes = ownScenes;
      UTILFile::getFileNameWithoutExtension(rootFileName, rootName);
    }
  }
  if (!product) return trace.fail(9001, "ip_parent_catiproduct", E_FAIL);
  if (!scenes) return trace.fail(9001, "list_scenes_enum", FAILED(rc) ? rc : E_FAIL);
  // The list of children belongs to this method and is deleted at the end. When there is none the
  // result is S_OK and no tag is written, so the outermost call returns an empty list.
  CATListValCATBaseUnknown_var* children = FAILED(rc) ? nullptr : product->GetChildren("CATIProduct");
  if (!children) {
    trace.fail(9001, "p_all_children");
    if (ownScenes) ownScenes->Release();
    return trace.end(S_OK);
  }
  if (first) {
    data.Append("<CATProduct>");
    data.Append(rootName);
  }

  RQ3CAAToolsCommon tools;
  const CATMathTransformation identity;
  for (int c = 1; c <= children->Size(); ++c) {
    // The result starts afresh for each child, so what the method finally returns concerns the
    // last child handled.
    rc = S_OK;
    CATIProduct* child =
        automation<CATIProduct>(static_cast<CATBaseUnknown*>((*children)[c]), IID_CATIProduct);
    if (!child) continue;
    CATListPtrCATMathTransformation positions;
    CATUnicodeString path;
    unsigned char hasComponent = 0;
    // Builds the key under which this child's records are stored. hasParentHideInScene builds its
    // keys with the same method, so the two have to keep matching.
    getParentsWithComponents(child, path, hasComponent);
    CATIAProduct* childAutomation =
        automation<CATIAProduct>(static_cast<CATBaseUnknown*>(child), IID_CATIAProduct);

    // Turn n belongs to scene n of the enumerator, and each way through the body appends exactly
    // one matrix. Entry n of positions therefore matches scene n when the list is passed down as
    // parentPositions.
    for (long n = 1; n <= count; ++n) {
      const CATMathTransformation& parent =
          first || n > parentPositions.Size() || !parentPositions[static_cast<int>(n)]
              ? identity
              : *parentPositions[static_cast<int>(n)];
      HRESULT fetch = S_OK;
      IUnknown* scene = fetchScene(scenes, fetch);
      if (!scene) {
        // The scene cannot be had: the child stands where its father does.
        if (FAILED(fetch)) rc = fetch;
        positions.Append(new CATMathTransformation(parent));
        continue;
      }
      // A record starts with path and scene; position and hidden flag follow. hiddenInScene
      // depends on this order.
      data.Append(path);
      data.Append(nameOf(scene));
      // This is the position the child's own children will start from. It remains that of the
      // father unless the scene gives a readable position of its own.
      CATMathTransformation kept = parent;
      CATIAScene* sceneObject = automation<CATIAScene>(scene, IID_CATIAScene);
      scene->Release();
      if (!sceneObject) {
        trace.fail(9001, "catia_scene_object");
        rc = E_FAIL;
        positions.Append(new CATMathTransformation(kept));
        continue;
      }
      CatSceneType type = catScenePartial;
      HRESULT typeRc = sceneObject->get_Type(type);
      if (FAILED(typeRc)) {
        // Unknown kind: taken as partial, so that absence says nothing of visibility.
        trace.fail(9003, "get_Type");
        type = catScenePartial;
      } else {
        journal()->writeMsg(type == catSceneFull ? "it is a full scene" : "it is a partial scene");
      }
      CAT_VARIANT_BOOL exists = VARIANT_FALSE;
      if (!childAutomation) {
        trace.fail(9001, "p_child_catiaproduct");
        rc = E_FAIL;
      } else if (FAILED(rc = sceneObject->ExistsInScene(childAutomation, exists))) {
        trace.fail(9003, "ExistsInScene");
      } else if (exists == VARIANT_FALSE) {
        data.Append("");
        // A full scene is taken to describe the whole assembly, so a product absent from it is
        // marked hidden. Absence from a partial scene gives no such mark.
        data.Append(type == catSceneFull ? kTrue : "");
      } else {
        CATIASceneProductData* sceneData = nullptr;
        rc = sceneObject->GetSceneProductData(childAutomation, sceneData);
        if (FAILED(rc) || !sceneData) {
          trace.fail(9001, "scene_product_data");
          if (SUCCEEDED(rc)) rc = E_FAIL;
        } else {
          double own[12];
          if (readPosition(sceneData, own)) {
            double parentCoefficients[12], absolute[12];
            parent.GetCoefficients(parentCoefficients);
            // The scene's position is relative to the father and is made absolute here. With no
            // rotation, a father at (10, 0, 0) and a child at (0, 5, 0) give (10, 5, 0).
            multiplyPositionMatrix(parentCoefficients, own, absolute);
            char text[288];
            getMatrixString(absolute, text);
            data.Append(text);
            kept = CATMathTransformation(absolute);
          } else {
            data.Append("");
          }
          CAT_VARIANT_BOOL hidden = VARIANT_FALSE;
          if (SUCCEEDED(sceneData->get_Hidden(hidden)))
            data.Append(hidden == VARIANT_FALSE ? kFalse : kTrue);
          else
            data.Append("");
          sceneData->Release();
        }
      }
      sceneObject->Release();
      positions.Append(new CATMathTransformation(kept));
    }
    // The loop has used up the shared enumerator. It must be back at the first scene before the
    // recursion, and the nested call resets it after each of its children, so the next sibling
    // starts from the beginning too.
    scenes->Reset();
    if (childAutomation) childAutomation->Release();

    CATDocument* document = nullptr;
    // Only children stored in a CATProduct document are descended into. The status of the nested
    // call is not kept.
    if (SUCCEEDED(tools.getCATDocument(child, document)) && document &&
        tools.returnDocumentType(document->StorageName()) == DOCUMENT_TYPE_CATPRODUCT)
      readScenesDataInAssy(CATUnicodeString(), child, scenes, positions, count, data);
    // The nested call received a copy of the list holding the same pointers, so the matrices can
    // be deleted only after it has returned.
    freePositions(positions);
    child->Release();
  }
  delete children;
  if (first) data.Append("</CATProduct>");
  if (ownScenes) ownScenes->Release();
  return trace.end(rc);
}

long RQ3CAAToolsScenes::hasParentHideInScene(CATIProduct* product, CATListValCATUnicodeString data,
                                             CATUnicodeString scene, CATUnicodeString& hiddenByOther,
                                             CATUnicodeString& hiddenByComponent) {
  EMHOperation trace(_CteCLASS_NAME, "hasParentHideInScene", EMHOperation::kNoResult);
  hiddenByOther = kFalse;
  hiddenByComponent = kFalse;
  if (!product) return trace.fail(9001, "ip_product", E_FAIL);
  RQ3CAAToolsCommon tools;
  // The product itself is not checked, only what stands above it. Both flags are valid even when
  // the climb ends at the root with a failing result, so callers read the flags for the answer.
  const HRESULT rc = climbAncestors(
      tools, product,
      [&](CATIProduct* ancestor) {
        const bool component = tools.isComponent(ancestor) != 0;
        CATUnicodeString path;
        unsigned char hasComponent = 0;
        getParentsWithComponents(ancestor, path, hasComponent);
        if (hiddenInScene(data, path, scene)) (component ? hiddenByComponent : hiddenByOther) = kTrue;
        // The climb stops early only when both kinds have been found hidden, since a single hit
        // leaves the other flag open.
        return !(hiddenByOther == kTrue && hiddenByComponent == kTrue);
      },
      [&] { trace.fail(9003, "getParent"); });
  return trace.end(rc);
}

long RQ3CAAToolsScenes::hasParentComponentHideInScene(CATIProduct* product, CATListValCATUnicodeString data,
                                                      CATUnicodeString scene, CATUnicodeString& hidden) {
  EMHOperation trace(_CteCLASS_NAME, "hasParentComponentHideInScene", EMHOperation::kNoResult);
  hidden = kFalse;
  if (!product) return trace.fail(9001, "ip_product", E_FAIL);
  RQ3CAAToolsCommon tools;
  const HRESULT rc = climbAncestors(
      tools, product,
      [&](CATIProduct* ancestor) {
        // Only the unbroken run of components directly above the product counts. With a component
        // as parent and a plain product above it, the parent is checked and the climb ends at the
        // product, with a success code.
        if (!tools.isComponent(ancestor)) return false;
        CATUnicodeString path;
        unsigned char hasComponent = 0;
        getParentsWithComponents(ancestor, path, hasComponent);
        if (hiddenInScene(data, path, scene)) hidden = kTrue;
        return hidden != kTrue;
      },
      [&] { trace.fail(9003, "getParent"); });
  return trace.end(rc);
}

long RQ3CAAToolsScenes::getParentsWithComponents(CATIProduct* product, CATUnicodeString& path,
                                                 unsigned char& hasComponent) {
  EMHOperation trace(_CteCLASS_NAME, "getParentsWithComponents", EMHOperation::kNoResult);
  hasComponent = 0;
  if (!product) return trace.fail(9001, "ip_product", E_FAIL);
  RQ3CAAToolsCommon tools;
  // The path runs from the product up to the root: a Bolt in a Wheel in a Car gives
  // Bolt!Wheel!Car. hasComponent speaks of the ancestors only, not of the product.
  tools.getPrdInstanceNameWithoutNewLines(product, path);
  const HRESULT rc = climbAncestors(
      tools, product,
      [&](CATIProduct* ancestor) {
        CATUnicodeString name;
        tools.getPrdInstanceNameWithoutNewLines(ancestor, name);
        path.Append("!");
        path.Append(name);
        if (tools.isComponent(ancestor)) hasComponent = 1;
        // The climb never stops by itself, so it ends where getParent has no more to give and the
        // returned code is a failure even for a complete path. The callers in this class use the
        // path and ignore the code.
        return true;
      },
      [] { journal()->writeMsg("getParent is failed."); });
  return trace.end(rc);
}

long RQ3CAAToolsScenes::multiplyPositionMatrix(double* a, double* b, double* result) {
  EMHOperation op(_CteCLASS_NAME, "multiplyPositionMatrix", EMHOperation::kQuiet);
  if (a && b && result) {
    // The product is built in a local array so that result may be the same array as a or b. A null
    // argument leaves result untouched.
    double out[12];
    // Each axis of b and its origin turned by the rotation of a (whose columns are a's axes).
    for (int v = 0; v < 4; ++v)
      for (int k = 0; k < 3; ++k)
        out[3 * v + k] = a[k] * b[3 * v] + a[3 + k] * b[3 * v + 1] + a[6 + k] * b[3 * v + 2];
    // Only the origin is shifted, as axes are directions. If a turns by 90 degrees about z and has
    // its origin at (10, 0, 0), an origin of (5, 0, 0) in b becomes (0, 5, 0) by rotation and (10,
    // 5, 0) here.
    for (int k = 0; k < 3; ++k) out[9 + k] += a[9 + k];
    std::memcpy(result, out, sizeof out);
  }
  return op.end(0L);
}

void RQ3CAAToolsScenes::getMatrixString(double* position, char* text) {
  // The buffer must hold 288 characters. A number takes at most 23, such as a negative one with 16
  // digits and a three-digit exponent, so 12 numbers and 11 spaces need 287, plus the terminator.
  if (!text) return;
  text[0] = '\0';
  if (!position) return;
  size_t used = 0;
  // snprintf returns the length the text would need, even when it was cut. Testing used before
  // each turn keeps 288 - used from wrapping around to a huge size.
  for (int i = 0; i < 12 && used < 287; ++i) {
    int n = std::snprintf(text + used, 288 - used, i ? " %.16G" : "%.16G", position[i]);
    if (n < 0) break;
    used += static_cast<size_t>(n);
  }
  if (used > 287) text[287] = '\0';
  // The decimal point of the locale must not reach the PDM side.
  for (char* c = text; *c; ++c)
    if (*c == ',') *c = '.';
}

CATUnicodeString RQ3CAAToolsScenes::replaceAll(CATUnicodeString text, const CATUnicodeString& what,
                                               const CATUnicodeString& by) {
  // The text was passed by value, so the replacement works on a copy and the caller's string stays
  // as it was.
  text.ReplaceAll(what, by);
  return text;
}
