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

// The pointer belongs to the string passed in, so with a temporary string it lasts only until the
// end of the full expression. Use it directly as a journal argument and do not keep it.
const char* text(const CATUnicodeString& value) { return value.CastToCharPtr(); }

// The occurrence's view in the context item, made when it has none yet.
RQ3CAAVekAbsoluteView* viewInContext(RQ3CAAVekAbsoluteOccurrence* occurrence, RQ3CAAVekItem* contextItem) {
  VekAbsoluteView* linked = occurrence->getLinkedAbsoluteView(contextItem);
  // The link is typed as the base view class, so the class name is checked before the cast. A
  // linked view of another class is passed over and a new one is created below.
  if (linked && linked->instanceOf(_CteRQ3CAAVekABSOLUTEVIEW_CLASSNAME))
    return static_cast<RQ3CAAVekAbsoluteView*>(linked);
  RQ3CAAVekAbsoluteView* created = nullptr;
  // Null tells the caller that the occurrence has no place to record its properties; both callers
  // then give up on that child.
  if (FAILED(contextItem->createAbsoluteView(occurrence, created))) return nullptr;
  return created;
}

// The context the walk records in: its item, its product and identifier.
struct Context {
  RQ3CAAVekItem* item;
  // The product, name and identifier are references to variables of the calling method, so a
  // Context must not outlive the call that built it.
  const CATIProduct_var& product;
  const CATUnicodeString& name;  // the item's UID, for the journal
  const CATUnicodeString& id;
};

// One child below the context: what its steps read, and what its own
// children inherit (flexible, visible).
struct ChildInContext {
  // The defaults matter when a pass is switched off: flexible stays 0 and visible stays 1, and
  // those are the values the next level down inherits.
  RQ3CAAVekAbsoluteOccurrence* occurrence = nullptr;
  CATIProduct* product = nullptr;
  CATIProduct_var inContext;  // its instance in the context product
  bool isProduct = false;
  unsigned char flexible = 0, visible = 1;
};

// The first-level occurrences of the work space, or the children of the
// occurrence; a parent without any ends the operation (0 for a work space,
// E_FAIL for an occurrence).
long readChildren(EMHOperation& op, const Context& context, RQ3CAAVekWorkSpace* workspace,
                  RQ3CAAVekAbsoluteOccurrence* parentOccurrence,
                  TYPVectorPRQ3CAAVekAbsoluteOccurrence*& children) {
  if (workspace) {
    journal()->writeMsg("context_item %s / parent workspace %s", text(context.name),
                        text(workspace->get_UID()));
    // An empty list counts as a failure too, so after a normal return the caller has at least one
    // entry. The list is deleted and the pointer cleared here because the caller returns at once
    // when the operation has ended, without reaching its own delete.
    if (workspace->getFirstLevelAbsoluteOccurrences(children) < 0 || !children || children->size() == 0) {
      delete children;
      children = nullptr;
      return op.fail(kCallFailed, "getFirstLevelAbsoluteOccurrences", 0L);
    }
    return 0;
  }
  journal()->writeMsg("context_item %s / parent abs_occ %s", text(context.name),
                      text(parentOccurrence->get_UID()));
  // A sub-assembly with no children ends here with E_FAIL. The recursive caller reports that and
  // resets its result to 0, so an empty sub-assembly does not stop its siblings from being
  // handled.
  if (FAILED(parentOccurrence->getChildrenAbsolutes(children)) || !children || children->size() == 0) {
    delete children;
    children = nullptr;
    return op.fail(kCallFailed, "getChildrenAbsolutes", static_cast<long>(E_FAIL));
  }
  return 0;
}

// Its position when it lies in a flexible sub-assembly, and whether it is a
// flexible sub-assembly itself; false when its view cannot be made.
bool manageFlexibility(EMHOperation& op, RQ3CAAToolsCommon* tools, const Context& context,
                       unsigned char parentFlexible, ChildInContext& c, long& rc) {
  journal()->writeMsg("---- Manage Flexibility ----");
  unsigned char hasComponent = 0, componentFlexible = 0;
  // The search through the parent components is needed only when the parent is not flexible. A
  // flexible parent already decides that the position must be stored, and both flags then stay 0.
  if (!parentFlexible)
    tools->hasAParentComponentWithFlexibilityInContext(c.product, context.product, hasComponent,
                                                       componentFlexible);
  const unsigned char aboveFlexible = hasComponent && componentFlexible ? 1 : 0;
  journal()->writeMsg("context_item %s / abs_occ %s / parent_flexible=%d / parent_component_flexible=%d ",
                      text(context.name), text(c.occurrence->get_UID()), parentFlexible, aboveFlexible);
  // Only an occurrence below something flexible gets an absolute matrix. One whose own
  // sub-assembly is flexible but whose parents are rigid gets none here; its flexibility takes
  // effect one level down, through c.flexible.
  if (parentFlexible || aboveFlexible) {
    RQ3CAAVekAbsoluteView* view = viewInContext(c.occurrence, context.item);
    if (!view) {
      op.fail(kCallFailed, "createAbsoluteView");
      return false;
    }
    double matrix[16];
    rc = tools->getAbsoluteMatrix(c.inContext, matrix);
    // The matrix array is not initialised, so it is handed to the view only after a successful
    // call. A failure here is reported but does not make the method return false, and the child's
    // other steps still run.
    if (FAILED(rc))
      op.fail(kCallFailed, "getAbsoluteMatrix");
    else
      view->setAbsoluteMatrix(matrix);
  }
  // Read after the position because it concerns the children: the value becomes parentFlexible in
  // the recursive call. Occurrences that are not products have no level below them to inherit it
  // and keep 0.
  if (c.isProduct) rc = tools->getFlexibility(static_cast<CATIProduct*>(c.inContext), c.flexible);
  return true;
}

// Whether it is hidden, and visible through its parents; false when its
// view cannot be made.
bool manageHideShow(EMHOperation& op, RQ3CAAToolsCommon* tools, const Context& context,
                    unsigned char parentVisible, ChildInContext& c, long& rc) {
  journal()->writeMsg("---- Manage Visibility (Hide/Show) ----");
  unsigned char hasComponent = 0, componentHidden = 0, hidden = 0;
  tools->hasAParentComponentHideInContext(c.product, context.product, hasComponent, componentHidden);
  // Unlike the flexibility step, this one needs a view for each child it handles, hidden or not,
  // because the visible state and the context identifier are recorded as well.
  RQ3CAAVekAbsoluteView* view = viewInContext(c.occurrence, context.item);
  if (!view) {
    op.fail(kCallFailed, "createAbsoluteView");
    return false;
  }
  view->setHasParentComponent(hasComponent);
  rc = tools->findHideShowState(static_cast<CATIProduct*>(c.inContext), hidden);
  const bool hiddenByComponent = hasComponent && componentHidden;
  // Hide combines the occurrence's own state with that of a parent component. With hidden=0,
  // hasComponent=1 and componentHidden=1 the view gets Hide=1, although the instance itself is
  // shown.
  view->setHide(hidden || hiddenByComponent ? 1 : 0);
  // Visible also takes in the parents above. With parentVisible=0 and nothing hidden at this
  // level, the view gets Hide=0 and Visible=0: not hidden itself, yet not seen. The result is kept
  // in c.visible so that the next level inherits it.
  c.visible = parentVisible && !hiddenByComponent && !hidden ? 1 : 0;
  view->setVisible(c.visible);
  view->setParentContextUid(context.id);
  journal()->writeMsg("context_item %s / abs_occ %s / Hide=%d / Visible=%d", text(context.name),
                      text(c.occurrence->get_UID()), hidden, c.visible);
  return true;
}

// The instance whose properties the child's relative occurrence maps: right
// below the context the context itself holds it, deeper its father's
// reference. Null when there is none (a missing relative occurrence reported).
CATIProduct_var mappedInstance(EMHOperation& op, const Context& context, const ChildInContext& c,
                               RQ3CAAVekRelativeOccurrence*& relative) {
  relative = nullptr;
  c.occurrence->getRelativeOccurrence(relative);
  if (!relative) {
    op.fail(kCallFailed, "getRelativeOccurrence");
    return CATIProduct_var();
  }
  CATIProduct_var father = c.product->GetFatherProduct();
  if (father == NULL_var) return CATIProduct_var();
  // FindInstance needs the product that holds the child. For a direct child that is the context
  // product; deeper down, the instance is sought in the reference of its father, so the result
  // does not depend on where that father is placed.
  const CATIProduct_var lookup = father->IsEqual(static_cast<CATIProduct*>(context.product))
                                     ? context.product
                                     : father->GetReferenceProduct();
  return lookup == NULL_var ? CATIProduct_var() : c.product->FindInstance(lookup);
}

}  // namespace

// Walks the tree depth first. The first call is given either a work space or a parent occurrence,
// and each child that is a CATProduct is then passed back in as the parent occurrence, with its
// own visible and flexible states as the inherited ones. A child that cannot be handled is skipped
// with its whole subtree, while its siblings go on.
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
  // Without an environment the order is not managed. The flag is used only in the mapping step
  // below.
  const bool bomOrder = _p_environment && _p_environment->isManageBomOrder();
  if (RQ3CAADebugOptions::getDebugModeValue())
    journal()->writeMsg("manage bom_order=%d (alias CATIA Order instance property)", bomOrder ? 1 : 0);
  // The two tests are equal when both parents are given or when neither is, so exactly one of them
  // must be set. This also covers the item and the tools, which the steps below use without
  // testing them again.
  if ((workspace != nullptr) == (parentOccurrence != nullptr) || !contextItem || !_p_tools)
    return op.fail(kNullArgument, "ip_workspace or ip_absocc", E_FAIL);

  const CATUnicodeString contextName = contextItem->get_UID();
  const Context context{contextItem, contextProduct, contextName, contextId};
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* children = nullptr;
  const long read = readChildren(op, context, workspace, parentOccurrence, children);
  // The operation has already been closed by readChildren, and the list is already deleted, so its
  // value is returned as it is instead of calling op.end again.
  if (op.ended()) return read;

  long rc = 0;
  for (int i = 0; i < children->size(); ++i) {
    ChildInContext c;
    c.occurrence = (*children)[i];
    if (!c.occurrence) continue;
    journal()->writeMsg("context_item %s / [%d] child_abs_occ %s", text(contextName), i,
                        text(c.occurrence->get_UID()));
    c.occurrence->get_CATIAProduct(c.product);
    if (!c.product) {
      op.fail(kCallFailed, "get_CATIAProduct");
      continue;
    }
    RQ3CAAVekDocument* document = nullptr;
    c.occurrence->getAbsoluteDocument(document);
    if (!document) continue;
    c.isProduct = document->getType() == DOCUMENT_TYPE_CATPRODUCT;
    // The instance in the context is looked up only for the two steps that read it. With scenes or
    // mapping alone it stays null, so those steps must not rely on c.inContext.
    if (flexibility || hideShow) {
      c.inContext = c.product->FindInstance(contextProduct);
      if (c.inContext == NULL_var) {
        op.fail(kNullArgument, "sp_movable_instance_in_context");
        continue;
      }
    }
    // Flexibility comes first and may create the view, which the hide/show step then finds again
    // through viewInContext. If either step cannot get a view, the child is left out of the
    // scenes, the mapping and the descent.
    if (flexibility && !manageFlexibility(op, _p_tools, context, parentFlexible, c, rc)) continue;
    if (hideShow && !manageHideShow(op, _p_tools, context, parentVisible, c, rc)) continue;

    if (scenes && scenesData.Size() > 0) {
      journal()->writeMsg("---- Manage Scenes ----");
      rc = setAllScenesForAbsOcc(contextItem, c.occurrence, c.product, scenesData);
      if (rc < 0) op.fail(kCallFailed, "setAllScenesForAbsOcc");
    }

    if (mapping) {
      RQ3CAAVekRelativeOccurrence* relative = nullptr;
      CATIProduct_var mapped = mappedInstance(op, context, c, relative);
      if (mapped != NULL_var) {
        // A failure to store the order is only written to the journal; the instance properties are
        // stored all the same.
        if (bomOrder &&
            FAILED(c.occurrence->setCATIAOrderInstanceProperty(static_cast<CATIProduct*>(mapped))))
          journal()->writeMsg("failed to setCATIAOrderInstanceProperty()");
        rc = storeRelativeInstancePropertiesValues(relative, static_cast<CATIProduct*>(mapped));
        if (rc < 0) op.fail(kCallFailed, "storeRelativeInstancePropertiesValues");
      }
    }

    if (c.isProduct) {
      // Mapping is passed as 0, so instance attributes are stored for the level of the first call
      // only. The work space is null because the child is now the parent, which keeps the rule
      // that exactly one of the two is given.
      rc = manageGraphicalPropertiesForContext(flexibility, hideShow, scenes, 0, contextItem, contextProduct,
                                               nullptr, c.occurrence, c.visible, contextId, scenesData,
                                               c.flexible);
      if (rc < 0) {
        op.fail(kCallFailed, "manageGraphicalPropertiesForContext");
        // A failure below has been reported and must not become the result of this level.
        rc = 0;
      }
    }
  }
  delete children;
  return op.end(rc);
}

// The scene data is a flat list of four strings per entry: occurrence path, scene name, position
// and hide marker. The path computed for this product is searched in it, and each match that
// carries a position or a hide state creates a scene on the context item.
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
    // The list counts from 1, and a match near its end may lack some of its followers. With 8
    // strings and a match at 5, the scene is at 6, the position at 7 and the marker at 8; a match
    // at 7 has a scene at 8 and leaves the other two unset.
    const CATUnicodeString scene = p + 1 <= scenesData.Size() ? scenesData[p + 1] : CATUnicodeString();
    const CATUnicodeString position = p + 2 <= scenesData.Size() ? scenesData[p + 2] : CATUnicodeString();
    const CATUnicodeString marker = p + 3 <= scenesData.Size() ? scenesData[p + 3] : CATUnicodeString();
    CATUnicodeString parentHidden, parentComponentHidden, componentHidden;
    tools.hasParentHideInScene(product, scenesData, scene, parentHidden, parentComponentHidden);
    // Asked only when there are components among the parents; otherwise componentHidden stays
    // unset and cannot count as "TRUE" in the tests below.
    if (componentParents) tools.hasParentComponentHideInScene(product, scenesData, scene, componentHidden);
    CATUnicodeString hide;
    // A hidden parent component is written onto the occurrence itself, unless another parent is
    // already hidden in the scene. The entry's own marker is used only when nothing above is
    // hidden. In the remaining cases hide stays null and no hide state is stored.
    if (componentParents && componentHidden == "TRUE" && parentHidden != "TRUE")
      hide = "TRUE";
    else if (!marker.IsNull() && parentHidden != "TRUE" && componentHidden != "TRUE" &&
             parentComponentHidden != "TRUE")
      hide = marker;
    // With neither a hide state nor a position there is nothing to override, so no empty scene is
    // created.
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
