// Graphical properties and scenes in context (phase 2): how each occurrence
// below a product context looks in it (its position when it lies in a
// flexible sub-assembly, hidden, visible through its parents) as absolute
// views, its scene overrides as scenes, and the first level's instance
// attributes, so that the second description file carries them to the PDM side.
#include "CATIProduct.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAACmdSaveWrites.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsScenes.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAbsoluteView.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekScene.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "VekConstants.h"

using namespace rq3writes;

namespace {

const char* text(const CATUnicodeString& value) { return value.CastToCharPtr(); }

// The occurrence's view in the context item, made when it has none yet.
RQ3CAAVekAbsoluteView* viewInContext(RQ3CAAVekAbsoluteOccurrence* occurrence, RQ3CAAVekItem* contextItem) {
  VekAbsoluteView* linked = occurrence->getLinkedAbsoluteView(contextItem);
  if (linked && linked->instanceOf(_CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME))
    return static_cast<RQ3CAAVekAbsoluteView*>(linked);
  RQ3CAAVekAbsoluteView* created = nullptr;
  if (FAILED(contextItem->createAbsoluteView(occurrence, created))) return nullptr;
  return created;
}

}  // namespace

long RQ3CAACmdSaveUtility::manageGraphicalPropertiesForContext(
    unsigned char flexibility, unsigned char hideShow, unsigned char scenes, unsigned char mapping,
    RQ3CAAVekItem* contextItem, CATIProduct_var contextProduct, RQ3CAAVekWorkSpace* workspace,
    RQ3CAAVekAbsoluteOccurrence* parentOccurrence, unsigned char parentVisible, CATUnicodeString contextId,
    CATListValCATUnicodeString scenesData, unsigned char parentFlexible) {
  EMHOperation op(_CteCLASS_NAME, "manageGraphicalPropertiesForContext", EMHOperation::kReturnRecord);
  if (!flexibility && !hideShow && !scenes && !mapping) {
    journal()->writeMsg("No need to manage Flexibility / Visibility(Hide/Show) / Scene / Occmap properties");
    return op.end(0L);
  }
  journal()->writeMsg("manage Flexibility=%d / Visibility(Hide/Show)=%d / Scene=%d / Occmap properties=%d",
                      flexibility, hideShow, scenes, mapping);
  if (contextProduct == NULL_var) {
    journal()->writeMsg("isp_context_product is NULL_var.");
    return op.end(E_FAIL);
  }
  const bool bomOrder = _p_environment && _p_environment->isManageBomOrder();
  if (RQ3CAADebugOptions::getDebugModeValue())
    journal()->writeMsg("manage bom_order=%d (alias CATIA Order instance property)", bomOrder ? 1 : 0);
  if ((workspace != nullptr) == (parentOccurrence != nullptr) || !contextItem || !_p_tools)
    return op.fail(kNullArgument, "ip_workspace or ip_absocc", E_FAIL);

  const CATUnicodeString contextName = contextItem->get_UID();
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* children = nullptr;
  if (workspace) {
    journal()->writeMsg("context_item %s / parent workspace %s", text(contextName),
                        text(workspace->get_UID()));
    if (workspace->getFirstLevelAbsoluteOccurrences(children) < 0 || !children || children->size() == 0) {
      delete children;
      return op.fail(kCallFailed, "getFirstLevelAbsoluteOccurrences", 0L);
    }
  } else {
    journal()->writeMsg("context_item %s / parent abs_occ %s", text(contextName),
                        text(parentOccurrence->get_UID()));
    if (FAILED(parentOccurrence->getChildrenAbsolutes(children)) || !children || children->size() == 0) {
      delete children;
      return op.fail(kCallFailed, "getChildrenAbsolutes", E_FAIL);
    }
  }

  long rc = 0;
  for (int i = 0; i < children->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* child = (*children)[i];
    if (!child) continue;
    journal()->writeMsg("context_item %s / [%d] child_abs_occ %s", text(contextName), i,
                        text(child->get_UID()));
    unsigned char flexible = 0, visible = 1;
    CATIProduct* product = nullptr;
    child->get_CATIAProduct(product);
    if (!product) {
      op.fail(kCallFailed, "get_CATIAProduct");
      continue;
    }
    RQ3CAAVekDocument* document = nullptr;
    child->getAbsoluteDocument(document);
    if (!document) continue;
    const bool isProduct = document->getType() == DOCUMENT_TYPE_CATPRODUCT;

    CATIProduct_var inContext;
    if (flexibility || hideShow) {
      inContext = product->FindInstance(contextProduct);
      if (inContext == NULL_var) {
        op.fail(kNullArgument, "sp_movable_instance_in_context");
        continue;
      }
    }
    CATIProduct* instance = static_cast<CATIProduct*>(inContext);

    if (flexibility) {
      journal()->writeMsg("---- Manage Flexibility ----");
      unsigned char hasComponent = 0, componentFlexible = 0;
      if (!parentFlexible)
        _p_tools->hasAParentComponentWithFlexibilityInContext(product, contextProduct, hasComponent,
                                                              componentFlexible);
      const unsigned char aboveFlexible = hasComponent && componentFlexible ? 1 : 0;
      journal()->writeMsg("context_item %s / abs_occ %s / parent_flexible=%d / parent_component_flexible=%d ",
                          text(contextName), text(child->get_UID()), parentFlexible, aboveFlexible);
      if (parentFlexible || aboveFlexible) {
        RQ3CAAVekAbsoluteView* view = viewInContext(child, contextItem);
        if (!view) {
          op.fail(kCallFailed, "createAbsoluteView");
          continue;
        }
        double matrix[16];
        rc = _p_tools->getAbsoluteMatrix(inContext, matrix);
        if (FAILED(rc))
          op.fail(kCallFailed, "getAbsoluteMatrix");
        else
          view->setAbsoluteMatrix(matrix);
      }
      if (isProduct) rc = _p_tools->getFlexibility(instance, flexible);
    }

    if (hideShow) {
      journal()->writeMsg("---- Manage Visibility (Hide/Show) ----");
      unsigned char hasComponent = 0, componentHidden = 0, hidden = 0;
      _p_tools->hasAParentComponentHideInContext(product, contextProduct, hasComponent, componentHidden);
      RQ3CAAVekAbsoluteView* view = viewInContext(child, contextItem);
      if (!view) {
        op.fail(kCallFailed, "createAbsoluteView");
        continue;
      }
      view->setHasParentComponent(hasComponent);
      rc = _p_tools->findHideShowState(instance, hidden);
      const bool hiddenByComponent = hasComponent && componentHidden;
      view->setHide(hidden || hiddenByComponent ? 1 : 0);
      visible = parentVisible && !hiddenByComponent && !hidden ? 1 : 0;
      view->setVisible(visible);
      view->setParentContextUid(contextId);
      journal()->writeMsg("context_item %s / abs_occ %s / Hide=%d / Visible=%d", text(contextName),
                          text(child->get_UID()), hidden, visible);
    }

    if (scenes && scenesData.Size() > 0) {
      journal()->writeMsg("---- Manage Scenes ----");
      rc = setAllScenesForAbsOcc(contextItem, child, product, scenesData);
      if (rc < 0) op.fail(kCallFailed, "setAllScenesForAbsOcc");
    }

    if (mapping) {
      RQ3CAAVekRelativeOccurrence* relative = nullptr;
      child->getRelativeOccurrence(relative);
      CATIProduct_var father = relative ? product->GetFatherProduct() : CATIProduct_var();
      if (!relative) {
        op.fail(kCallFailed, "getRelativeOccurrence");
      } else if (father != NULL_var) {
        // Right below the context the context itself holds the instance, deeper its father's reference.
        const CATIProduct_var lookup = father->IsEqual(static_cast<CATIProduct*>(contextProduct))
                                           ? contextProduct
                                           : father->GetReferenceProduct();
        CATIProduct_var mapped = lookup == NULL_var ? CATIProduct_var() : product->FindInstance(lookup);
        if (mapped != NULL_var) {
          if (bomOrder && FAILED(child->setCATIAOrderInstanceProperty(static_cast<CATIProduct*>(mapped))))
            journal()->writeMsg("failed to setCATIAOrderInstanceProperty()");
          rc = storeRelativeInstancePropertiesValues(relative, static_cast<CATIProduct*>(mapped));
          if (rc < 0) op.fail(kCallFailed, "storeRelativeInstancePropertiesValues");
        }
      }
    }

    if (isProduct) {
      rc = manageGraphicalPropertiesForContext(flexibility, hideShow, scenes, 0, contextItem, contextProduct,
                                               nullptr, child, visible, contextId, scenesData, flexible);
      if (rc < 0) {
        op.fail(kCallFailed, "manageGraphicalPropertiesForContext");
        rc = 0;
      }
    }
  }
  delete children;
  return op.end(rc);
}

long RQ3CAACmdSaveUtility::setAllScenesForAbsOcc(RQ3CAAVekItem* contextItem,
                                                 RQ3CAAVekAbsoluteOccurrence* occurrence,
                                                 CATIProduct* product,
                                                 CATListValCATUnicodeString scenesData) {
  EMHOperation op(_CteCLASS_NAME, "setAllScenesForAbsOcc", EMHOperation::kQuiet);
  if (scenesData.Size() == 0) {
    journal()->writeMsg("data list is empty, exit function");
    return op.end(0L);
  }
  if (!contextItem || !occurrence || !product) return op.fail(kNullArgument, "ip_item or ip_absocc", E_FAIL);
  RQ3CAAToolsScenes tools;
  CATUnicodeString path;
  unsigned char componentParents = 0;
  tools.getParentsWithComponents(product, path, componentParents);  // its result is always the root's failure
  long rc = 0;
  // Every position is a possible start of a match, not only each fourth one.
  for (int p = 1; p <= scenesData.Size(); ++p) {
    if (scenesData[p] != path) continue;
    const CATUnicodeString scene = p + 1 <= scenesData.Size() ? scenesData[p + 1] : CATUnicodeString();
    const CATUnicodeString position = p + 2 <= scenesData.Size() ? scenesData[p + 2] : CATUnicodeString();
    const CATUnicodeString marker = p + 3 <= scenesData.Size() ? scenesData[p + 3] : CATUnicodeString();
    CATUnicodeString parentHidden, parentComponentHidden, componentHidden;
    tools.hasParentHideInScene(product, scenesData, scene, parentHidden, parentComponentHidden);
    if (componentParents) tools.hasParentComponentHideInScene(product, scenesData, scene, componentHidden);
    CATUnicodeString hide;
    if (componentParents && componentHidden == "TRUE" && parentHidden != "TRUE")
      hide = "TRUE";
    else if (!marker.IsNull() && parentHidden != "TRUE" && componentHidden != "TRUE" &&
             parentComponentHidden != "TRUE")
      hide = marker;
    if (hide.IsNull() && position.IsNull()) continue;
    RQ3CAAVekScene* made = nullptr;
    if (FAILED(contextItem->createScene(occurrence, scene, made)) || !made)
      return op.fail(kCallFailed, "createScene", E_FAIL);
    if (!hide.IsNull()) made->setHideScene(hide);
    made->setNameScene(scene);
    if (!position.IsNull()) made->setMatrixScene(position);
    rc = 0;
  }
  return op.end(rc);
}
