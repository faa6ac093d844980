// Active shape representations of a save: what CATIA shows, recorded in the
// model in phase 2 (with the rest of what only the open session knows), and
// made active again once the documents are written.
#include <unordered_map>

#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsScenes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "TYPVectorInt.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPVekLink.h"
#include "VekLink.h"

using namespace rq3saveout;

namespace {

const CATUnicodeString kActiveShapes("ActivateShapes");
// Key that stands in for a component without a name when its default shape is recorded, so that
// the record does not go in under an empty key.
const CATUnicodeString kEmptyInstanceName("EMPTYINSTANCENAME");

// The callers test the result and take null to mean that the component is not an occurrence. They
// then try workspaceOf, so a component that is neither kind falls through both tests without an
// error.
RQ3CAAVekAbsoluteOccurrence* occurrenceOf(VekComponent* component) {
  return catiaSide<RQ3CAAVekAbsoluteOccurrence>(component, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
}
RQ3CAAVekWorkSpace* workspaceOf(VekComponent* component) {
  return catiaSide<RQ3CAAVekWorkSpace>(component, _CteRQ3CAAVekWORKSPACE_CLASSNAME);
}

// The component's list of active (or default) records; null when it has none or is neither kind.
TYPVectorCATUnicodeString* shapeList(VekComponent* component, bool active) {
  // Starts as null so that a component of neither kind reads as having no list. The callers in
  // these sources read the list in place and do not delete it, unlike the component and occurrence
  // lists, which they delete after use.
  TYPVectorCATUnicodeString* list = nullptr;
  if (RQ3CAAVekAbsoluteOccurrence* occurrence = occurrenceOf(component)) {
    journal()->writeMsg("Current object is an absolute occurrence");
    active ? occurrence->getActiveShapes(list) : occurrence->getDefaultShapes(list);
  } else if (RQ3CAAVekWorkSpace* workspace = workspaceOf(component)) {
    journal()->writeMsg("Current object is a workspace");
    active ? workspace->getActiveShapes(list) : workspace->getDefaultShapes(list);
  }
  return list;
}

CATUnicodeString extensionOf(RQ3CAAVekDocument* document) {
  CATUnicodeString fileName;
  if (document) document->getFileName(fileName);
  return UTILFile::getExtension(fileName);
}

// Extensions are held without their dot here ("CATPart"), but the process manager is asked with
// one (".CATPart"). Pass the bare extension, otherwise the dot is doubled.
bool manages(const CATUnicodeString& extension) {
  return PROCManager::getInstance()->manageActiveShapeRep("." + extension);
}

// Which graphical properties phase 2 gathers for a product context. The
// scenes are a work space's only; the mapping follows the document's update
// flag (a missing flag, -1, counts as set).
struct ContextSwitches {
  unsigned char flexibility = 0, hideShow = 0, scenes = 0, mapping = 0;
  bool any() const { return flexibility || hideShow || scenes || mapping; }
};

// Each switch stays 0 unless the process manages that property and the object that holds the
// setting is there, so a missing session or environment turns a property off rather than failing.
// For example, an update flag of 0 leaves mapping at 0, while 1 or -1 takes the value from the
// environment.
ContextSwitches contextSwitches(RQ3CAAVekSession* session, ENVManager* environment, int updateFlag,
                                bool workspace) {
  PROCManager* process = PROCManager::getInstance();
  ContextSwitches s;
  if (process->manageFlexibility() && session) session->getAsManageFlexibility(s.flexibility);
  if (process->manageHideShow()) {
    // An import takes hide/show from the environment and the other commands take it from the
    // session. An import without an environment gets 0 and does not fall back on the session.
    if (process->isCommandImport())
      s.hideShow = environment ? environment->isSaveHideShowManagedOnImport() : 0;
    else if (session)
      session->getAsManageHideShow(s.hideShow);
  }
  if (workspace && process->manageScenes() && environment)
    s.scenes = environment->isSaveScenesManagedOnSave();
  if (updateFlag != 0 && environment) s.mapping = environment->manageOccmappCorproperties();
  return s;
}

}  // namespace

// ---- Recording (phase 2) ---------------------------------------------------------------

long RQ3CAACmdSaveUtility::getActiveShapeRepresentation(CATIProduct* product, VekComponent* component,
                                                        CATUnicodeString key, unsigned char workspaceRoot) {
  // Reads the name of the shape shown on the product and adds it to the component's list under the
  // key. The key is the file extension when the product is the component's own, and the instance
  // name when it is a child below it. The re-activation searches with the same kind of key, so a
  // change to how keys are formed has to be made on both sides.
  OutputOperation op("getActiveShapeRepresentation");
  // The extension is checked for a root, where the key is known to be one; with the flag at 0 the
  // key may be an instance name, which says nothing about a file type. The property is set on the
  // session, so it reaches beyond this work space.
  if (workspaceRoot && !manages(key)) {
    journal()->writeMsg("Does not manage shape rep on part workspace");
    _p_session->addBooleanProperty("Read_ActiveShapes", 0);
    return op.end(0);
  }
  if (key == "CATDrawing" || key == "CATProcess" || key == "CATAnalysis") {
    journal()->writeMsg("Does not manage shape rep on drawing/process/analysis");
    return op.end(0);
  }
  CATUnicodeString name;
  if (!product || FAILED(_p_tools->getActiveShapeRepresentation(product, name)))
    return op.fail(kCallFailed, "getActiveShapeRepresentation", E_FAIL);
  journal()->writeMsg("active shape representation for %s is %s",
                      component ? component->get_UID().CastToCharPtr() : "", name.CastToCharPtr());
  // An empty name adds no record. If the key has no other record, the re-activation finds nothing
  // under it and leaves the product as it is.
  if (name.IsNull()) {
    journal()->writeMsg("ActiveShapeRepresentation is empty");
    return op.end(0);
  }
  long rc = 0;
  // A component that is neither an occurrence nor a work space records nothing and still ends with
  // 0, because rc keeps its initial value.
  if (RQ3CAAVekAbsoluteOccurrence* occurrence = occurrenceOf(component))
    rc = occurrence->addActiveShape(key, name);
  else if (RQ3CAAVekWorkSpace* workspace = workspaceOf(component))
    rc = workspace->addActiveShape(key, name);
  if (rc < 0) return op.fail(kCallFailed, "addActiveShape", E_FAIL);
  return op.end(0);
}

long RQ3CAACmdSaveUtility::getDefaultShapeRepresentation(CATIProduct* product, VekComponent* component,
                                                         CATUnicodeString key, unsigned char workspaceRoot) {
  // Counterpart of getActiveShapeRepresentation for the default shape: the name comes from the
  // switch manager and goes to the separate list of defaults. Both lists use the same keys, so one
  // component can hold an active and a default name under one key.
  OutputOperation op("getDefaultShapeRepresentation");
  if (component && component->getBooleanProperty("IsBrokenIcon")) {
    if (RQ3CAADebugOptions::getDebugModeValue()) journal()->writeMsg("Component is a broken icon");
    return op.end(0);
  }
  // Applies when the key is the extension of a part. In a save of a selection the default is
  // recorded if there is a product and it is not a reference; in the other commands it is recorded
  // unless the part is the work space root. So outside a save of a selection, a root part is
  // skipped and a part occurrence, which comes with workspaceRoot at 0, is recorded.
  if (key == "CATPart") {
    const bool goOn = PROCManager::getInstance()->isCommandSaveSelected() ? product && !product->IsReference()
                                                                          : !workspaceRoot;
    if (!goOn) {
      journal()->writeMsg("Does not manage default shape representation on part");
      return op.end(0);
    }
  }
  CATUnicodeString name;
  // A missing switch manager counts as a failed call, not as a reason to skip, so the caller gets
  // an error and not an empty default.
  if (!product || !_p_switch_manager || FAILED(_p_switch_manager->getDefaultRepName(product, name)))
    return op.fail(kCallFailed, "getDefaultRepName", E_FAIL);
  journal()->writeMsg("default shape representation for %s is %s",
                      component ? component->get_UID().CastToCharPtr() : "", name.CastToCharPtr());
  if (name.IsNull()) {
    journal()->writeMsg("GetDefaultShapeRepresentation is empty");
    return op.end(0);
  }
  long rc = 0;
  if (RQ3CAAVekAbsoluteOccurrence* occurrence = occurrenceOf(component))
    rc = occurrence->addDefaultShape(key, name);
  else if (RQ3CAAVekWorkSpace* workspace = workspaceOf(component))
    rc = workspace->addDefaultShape(key, name);
  if (rc < 0) return op.fail(kCallFailed, "addDefaultShape", E_FAIL);
  return op.end(0);
}

long RQ3CAACmdSaveUtility::getComponentChildrenActiveShape(CATIProduct* ipi_catiproduct,
                                                           VekComponent* component) {
  // Walks the CATIA tree below the product, depth first, and records the active shape of each
  // component it accepts. The recursion passes the same component down, so children and
  // grandchildren all land in one list, that of the component the walk started from, each under
  // its instance name.
  OutputOperation op("getComponentChildrenActiveShape");
  const bool debug = RQ3CAADebugOptions::getDebugModeValue();
  if (!ipi_catiproduct) {
    if (debug) journal()->writeMsg("ipi_catiproduct is NULL.");
    return op.end(0);
  }
  // The list belongs to this method, which deletes it after the loop. CATIA lists count from 1,
  // hence the bounds of the loop below.
  CATListValCATBaseUnknown_var* children =
      ipi_catiproduct->GetChildrenCount() > 0 ? ipi_catiproduct->GetChildren() : nullptr;
  if (!children) {
    if (debug) journal()->writeMsg("This produit has no children.");
    return op.end(0);
  }
  RQ3CAAVekAbsoluteOccurrence* parentOccurrence = occurrenceOf(component);
  RQ3CAAToolsExportAsReference exportAsReference;
  RQ3CAAToolsIgnoreNodes ignoreNodes;
  long rc = 0;
  for (int i = 1; i <= children->Size(); ++i) {
    // Building the smart pointer queries the element for CATIProduct, so it is null when the
    // element does not offer that interface. Such an element is reported and its siblings are
    // still treated.
    CATIProduct_var child((*children)[i]);
    if (!child) {
      op.fail(kNullObject, "pi_child_comp");
      continue;
    }
    CATDocument* reference = nullptr;
    CATUnicodeString fileName, path, instanceName;
    // The order of these tests matters: this call supplies the reference document that
    // isAComponent needs and the file name used by the two skip tests further down, and
    // isAComponent supplies the instance name that becomes the key.
    if (FAILED(_p_tools->getDocumentFileName(child.get(), reference, fileName))) continue;
    if (!_p_tools->isAComponent(child.get(), ipi_catiproduct, reference, path, instanceName)) continue;
    // Tests the parent, not the child: below a foreign file occurrence no child is recorded. A
    // work space has no parentOccurrence and passes.
    if (parentOccurrence && parentOccurrence->getBooleanProperty("IsForeignFile")) continue;
    unsigned char isReference = 0;
    // When this test or the ignore test below fails, the child is treated as an ordinary
    // component, so an error in the check does not lose its shape record. A skipped child is not
    // descended into either, which leaves out its whole branch.
    if (exportAsReference.isAnExportAsReference(fileName, isReference) < 0) {
      op.fail(kCallFailed, "isAnExportAsReference");
      isReference = 0;
    }
    if (isReference) {
      journal()->writeMsg("The component is an export as reference, we skip it");
      continue;
    }
    unsigned char ignored = 0;
    if (ignoreNodes.isAnIgnoreNode(child.get(), fileName, RQ3CAAToolsIgnoreNodes::_CteKIND_COMPONENT,
                                   ignored) < 0) {
      journal()->writeMsg("isAnIgnoreNode is failed. is_an_ignore_node set to FALSE.");
      ignored = 0;
    }
    if (ignored) {
      journal()->writeMsg("The component is an ignore node, we skip it");
      continue;
    }
    // A failure on a child is reported and the walk goes on, down to that child's own children.
    // The code returned at the end is that of the last call made, so a single failure is seen in
    // the reports rather than in the result.
    if ((rc = getActiveShapeRepresentation(child.get(), component, instanceName, 0)) < 0)
      op.fail(kCallFailed, "getActiveShapeRepresentation");
    if ((rc = getComponentChildrenActiveShape(child.get(), component)) < 0)
      op.fail(kCallFailed, "getComponentChildrenActiveShape");
  }
  delete children;
  return op.end(rc);
}

// ---- Re-activation (end of phase 3) -----------------------------------------------------

namespace {

// The pattern of the two setters: the value recorded under the key made active.
long activateRecorded(RQ3CAAToolsCommon* tools, EMHOperation& op, CATIProduct* product,
                      VekComponent* component, const CATUnicodeString& key, bool active) {
  journal()->writeMsg("Trying to activate shape rep on %s",
                      component ? component->get_UID().CastToCharPtr() : "");
  TYPVectorCATUnicodeString* list = shapeList(component, active);
  // Having no list is a normal case, since nothing may have been recorded for the component. It
  // ends with 0 and leaves the product as it is.
  if (!list) {
    journal()->writeMsg(active ? "Returned list of active shapes is NULL"
                               : "Returned list of default shapes is NULL");
    return 0;
  }
  journal()->writeMsg(
      active ? "Searching for active shape alias = %s" : "Searching for default shape alias = %s",
      key.CastToCharPtr());
  journal()->writeMsg(active ? "Number of active shape representations found = %d"
                             : "Number of default shape representations found = %d",
                      list->size());
  // The list is flat, with a key at each even index and its shape name right after it. With
  // {"CATPart", "A", "Bolt.1", "B"} and the key "Bolt.1", index 0 does not match, index 2 does,
  // and the name is element 3, "B". Testing i + 1 keeps a last key without a name from being read
  // past the end. The first match ends the search.
  for (int i = 0; i + 1 < list->size(); i += 2) {
    journal()->writeMsg(active ? "Shape active [%d] = %s" : "Default Shape [%d] = %s", i,
                        (*list)[i].CastToCharPtr());
    if ((*list)[i] != key) continue;
    const CATUnicodeString name = (*list)[i + 1];
    journal()->writeMsg(active ? "Found active shape alias. Corresponding shape active name is = %s"
                               : "Found active shape alias. Corresponding default shape name is = %s",
                        name.CastToCharPtr());
    journal()->writeMsg("Active shape name found based on provided alias");
    // The product is tested this late so that a null product is an error only when there is a
    // recorded shape to put on it.
    if (!product || FAILED(tools->setActiveShapeRepresentation(product, name))) {
      op.fail(kCallFailed, "setActiveShapeRepresentation");
      return E_FAIL;
    }
    return 0;
  }
  // A key without a record counts as success, so callers can ask for each component without
  // knowing what was recorded.
  return 0;
}

}  // namespace

long RQ3CAACmdSaveUtility::setActiveShapeRepresentation(CATIProduct* product, VekComponent* component,
                                                        CATUnicodeString key, unsigned char) {
  OutputOperation op("setActiveShapeRepresentation");
  return op.end(activateRecorded(_p_tools, op, product, component, key, true));
}

// Differs from setActiveShapeRepresentation in the list it searches. What it does in CATIA is the
// same: the recorded default name is made the active shape, and the definition of the default is
// not changed.
long RQ3CAACmdSaveUtility::setDefaultShapeRepresentation(CATIProduct* product, VekComponent* component,
                                                         CATUnicodeString key) {
  OutputOperation op("setDefaultShapeRepresentation");
  return op.end(activateRecorded(_p_tools, op, product, component, key, false));
}

namespace {

// The product that shows a CATIA component below its parent: its own below a
// work space, the child of that name of the occurrence's product below an
// occurrence (null, reported, when none).
CATIProduct_var componentProduct(RQ3CAAToolsCommon* tools, const EMHOperation& op,
                                 RQ3CAAVekAbsoluteOccurrence* component,
                                 CATListValCATBaseUnknown_var* children, const CATUnicodeString& key) {
  // A null list is the caller's sign that the parent is not an occurrence, so the product stored
  // on the component itself is used.
  if (!children) {
    CATIProduct* own = nullptr;
    component->get_CATIAProduct(own);
    return CATIProduct_var(own);
  }
  for (int i = 1; i <= children->Size(); ++i) {
    CATIProduct_var child((*children)[i]);
    if (!child) {
      op.fail(kNullObject, "sp_child");
      continue;
    }
    CATUnicodeString name;
    // The names are compared in the form without line breaks. A child whose name cannot be read is
    // reported and passed over, and the first child that matches is taken.
    if (FAILED(tools->getPrdInstanceNameWithoutNewLines(child.get(), name))) {
      op.fail(kCallFailed, "RQ3CAAToolsCommon::getPrdInstanceNameWithoutNewLines");
      continue;
    }
    if (name == key) return child;
  }
  return CATIProduct_var();
}

}  // namespace

// The components of a document below its parent; withDefaults: the default
// representation is activated just before the active one.
static long activateComponents(RQ3CAACmdSaveUtility* utility, RQ3CAAToolsCommon* tools,
                               const EMHOperation& op, VekComponent* parent, RQ3CAAVekDocument* document,
                               bool withDefaults) {
  // A document without components is a normal end with 0, so callers may ask for each product
  // without checking first.
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
  if (!document || document->getCATIAComponents(components) < 0 || !components || components->size() == 0) {
    delete components;
    journal()->writeMsg("No component linked to current absolute occurrence");
    return 0;
  }
  // Stays null when the parent is not an occurrence, and componentProduct relies on that. This is
  // why an occurrence without children is turned down below: a null list would otherwise make
  // componentProduct use the component's own product instead of the child of this occurrence.
  CATListValCATBaseUnknown_var* children = nullptr;
  if (RQ3CAAVekAbsoluteOccurrence* occurrence = occurrenceOf(parent)) {
    CATIProduct* product = nullptr;
    if (occurrence->get_CATIAProduct(product) < 0 || !product) {
      delete components;
      op.fail(kCallFailed, "get_CATIAProduct");
      return E_FAIL;
    }
    if (product->GetChildrenCount() > 0) children = product->GetChildren();
    if (!children) {
      delete components;
      op.fail(kNullObject, "p_list_children");
      return E_FAIL;
    }
  }
  long rc = 0;
  for (int i = 0; i < components->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* component = (*components)[i];
    if (!component) {
      op.fail(kNullObject, "p_component");
      continue;
    }
    // The component gives the key, but the record is looked up on the parent, which is where phase
    // 2 put it. Hence parent, and not component, is passed to the two setters.
    CATUnicodeString key;
    component->getComponentName(key);
    journal()->writeMsg("Manage absocc component = %s", key.CastToCharPtr());
    CATIProduct_var product = componentProduct(tools, op, component, children, key);
    if (!product) {
      op.fail(kCallFailed, "get_CATIAProduct");
      continue;
    }
    // The default goes first so that the active shape has the last word. With default "A" and
    // active "B" recorded, the product ends on "B"; with the default alone it ends on "A". In the
    // reverse order each product with both records would end on its default.
    if (withDefaults && (rc = utility->setDefaultShapeRepresentation(product.get(), parent, key)) < 0)
      op.fail(kCallFailed, "setDefaultShapeRepresentation");
    if ((rc = utility->setActiveShapeRepresentation(product.get(), parent, key)) < 0)
      op.fail(kCallFailed, "setActiveShapeRepresentation");
  }
  delete children;
  delete components;
  return rc;
}

long RQ3CAACmdSaveUtility::activateAllCompShapeRepresentations(VekComponent* parent,
                                                               RQ3CAAVekDocument* document) {
  OutputOperation op("activateAllCompShapeRepresentations");
  return op.end(activateComponents(this, _p_tools, op, parent, document, true));
}

// Without the pass over the defaults, a component that has no active record keeps what it shows at
// the moment of the call.
long RQ3CAACmdSaveUtility::restoreActiveShapesForComp(VekComponent* parent, RQ3CAAVekDocument* document) {
  OutputOperation op("restoreActiveShapesForComp");
  return op.end(activateComponents(this, _p_tools, op, parent, document, false));
}

namespace {

// One work space made to show what was recorded: the root, its components,
// then the occurrences in order (a product occurrence followed by its
// components). withDefaults: the whole re-activation, else a restore.
long activateWorkspace(RQ3CAACmdSaveUtility* utility, const EMHOperation& op, RQ3CAAVekWorkSpace* workspace,
                       RQ3CAAToolsSwitchMgt* switcher, bool withDefaults) {
  CATUnicodeString uid = workspace->get_UID();
  journal()->writeMsg("Treating workspace: %s", uid.CastToCharPtr());
  RQ3CAAVekDocument* document = nullptr;
  // The default document is needed twice: its extension is the key of the root's records, and its
  // components are those treated right below the root.
  if (workspace->getWorkSpaceDefaultDocument(document) < 0 || !document) {
    op.fail(kCallFailed, "getWorkSpaceDefaultDocument");
    return E_FAIL;
  }
  const CATUnicodeString extension = extensionOf(document);
  // The whole re-activation stops here for a file type whose shapes are not managed. A restore
  // does not ask and goes on to look for records.
  if (withDefaults && !manages(extension)) return 0;
  CATIProduct* root = nullptr;
  // A work space without an active product has nothing to show the shapes on, so it is skipped
  // with 0 and not counted as a failure.
  if (workspace->get_ActiveProduct(root) < 0 || !root) {
    journal()->writeMsg("get_ActiveProduct is failed. Skip.");
    return 0;
  }
  long rc = 0;
  if (withDefaults && (rc = utility->setDefaultShapeRepresentation(root, workspace, extension)) < 0)
    op.fail(kCallFailed, "setDefaultShapeRepresentation");
  if ((rc = utility->setActiveShapeRepresentation(root, workspace, extension)) < 0)
    op.fail(kCallFailed, "setActiveShapeRepresentation");
  rc = withDefaults ? utility->activateAllCompShapeRepresentations(workspace, document)
                    : utility->restoreActiveShapesForComp(workspace, document);
  if (rc < 0)
    op.fail(kCallFailed, withDefaults ? "activateAllCompShapeRepresentations" : "restoreActiveShapesForComp");
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  if (workspace->getWorkSpaceAbsolutes(occurrences) < 0 || !occurrences) {
    delete occurrences;
    return rc;
  }
  // Many occurrences share a document: its extension is read and named once.
  struct Kind {
    CATUnicodeString extension;
    bool part, product;
  };
  // The map is keyed by the document's address and lives for this call alone. With 500 occurrences
  // of 3 documents, the file name is read 3 times for the extension.
  std::unordered_map<RQ3CAAVekDocument*, Kind> kinds;
  static const CATUnicodeString kSwitchToDefault("needSwitchDefaultMode");
  for (int i = 0; i < occurrences->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
    if (!occurrence) {
      op.fail(kNullObject, "p_absocc");
      continue;
    }
    RQ3CAAVekDocument* own = nullptr;
    if (occurrence->getAbsoluteDocument(own) < 0 || !own) continue;
    auto known = kinds.find(own);
    if (known == kinds.end()) {
      CATUnicodeString extension = extensionOf(own);
      // Both comparisons have to come before the extension is moved into the map, because the
      // string's content can no longer be relied on after the move.
      const bool part = extension == "CATPart", product = extension == "CATProduct";
      known = kinds.emplace(own, Kind{std::move(extension), part, product}).first;
    }
    // This reference stays valid while the map grows, since an unordered_map does not move its
    // elements when it rehashes; iterators do not have that guarantee, so known is looked up
    // afresh for each occurrence.
    const CATUnicodeString& kind = known->second.extension;
    CATIProduct* product = nullptr;
    if (occurrence->get_CATIAProduct(product) < 0 || !product) {
      op.fail(kCallFailed, "get_CATIAProduct");
      continue;
    }
    // manageItemOnPhase2 sets this mark on a part occurrence whose active shape comes from a file
    // that is not a CATPart. Such a part is first switched to its default, and the recorded shape
    // is set afterwards. If there is no list of active shapes the switch is not tried, and the
    // setter below then finds nothing to do.
    if (known->second.part && occurrence->getBooleanProperty(kSwitchToDefault)) {
      journal()->writeMsg("occurrence %s should be switch in default", occurrence->get_UID().CastToCharPtr());
      TYPVectorCATUnicodeString* recorded = nullptr;
      occurrence->getActiveShapes(recorded);
      CATUnicodeString fileName;
      own->getFileName(fileName);
      if (recorded && (!switcher || FAILED(switcher->switchDefault(fileName, product, 0)))) {
        op.fail(kCallFailed, "switchDefault");
        continue;  // left as it is
      }
    }
    // An occurrence gets its active shape here and no default, even in a whole re-activation. The
    // defaults are applied to the root and to the components.
    if ((rc = utility->setActiveShapeRepresentation(product, occurrence, kind)) < 0)
      op.fail(kCallFailed, "setActiveShapeRepresentation");
    // Runs after the occurrence's own shape is set, and for products alone, with the occurrence as
    // the parent that holds its components' records.
    if (known->second.product) {
      rc = withDefaults ? utility->activateAllCompShapeRepresentations(occurrence, own)
                        : utility->restoreActiveShapesForComp(occurrence, own);
      if (rc < 0)
        op.fail(kCallFailed,
                withDefaults ? "activateAllCompShapeRepresentations" : "restoreActiveShapesForComp");
    }
  }
  delete occurrences;
  return rc;
}

}  // namespace

long RQ3CAACmdSaveUtility::activateAllShapeRepresentations(TYPVectorPRQ3CAAVekWorkSpace* ip_list_wsp) {
  OutputOperation op("activateAllShapeRepresentations");
  if (!ip_list_wsp) return op.fail(kNullArgument, "ip_list_wsp", E_FAIL);
  long rc = 0;
  // The work spaces are treated from the last to the first: with three of them, indexes 2, 1, 0. A
  // failure does not stop the others, and the result returned is that of the last one treated,
  // here index 0.
  for (int i = ip_list_wsp->size() - 1; i >= 0; --i) {
    RQ3CAAVekWorkSpace* workspace = (*ip_list_wsp)[i];
    if (!workspace) {
      op.fail(kNullObject, "p_current_wsp");
      continue;
    }
    rc = activateWorkspace(this, op, workspace, _p_switch_manager, true);
  }
  return op.end(rc);
}

long RQ3CAACmdSaveUtility::restoreActiveShapes(RQ3CAAVekWorkSpace* ip_workspace) {
  OutputOperation op("restoreActiveShapes");
  if (!ip_workspace) {
    op.fail(kNullArgument, "ip_workspace");
    return op.end(0);
  }
  unsigned char visible = 0;
  ip_workspace->getVisibility(visible);
  // A work space is restored once. One that is not visible leaves before the mark is set, so a
  // later call can still restore it when it has become visible.
  if (!visible || ip_workspace->getBooleanProperty("ActiveShapesRestored")) return op.end(0);
  // Set before the work starts, so a restore that fails is not tried again by a later call.
  ip_workspace->addBooleanProperty("ActiveShapesRestored", 1);
  return op.end(activateWorkspace(this, op, ip_workspace, _p_switch_manager, false));
}

// ---- A snapshot below a product ----------------------------------------------------------

long RQ3CAACmdSaveUtility::getActiveShapeRepForAllInstancesUnderProduct(CATIProduct* ipi_catiproduct,
                                                                        TYPVectorInt& states,
                                                                        TYPVectorCATUnicodeString& names) {
  // Fills two parallel vectors with one entry per child, in the order of GetAllChildren. State 0:
  // the active shape could not be read; 1: no shape is active; 2: the default is active, or the
  // child is to be left alone; 3: another shape is active, named in names.
  // setActiveShapeRepForAllInstancesUnderProduct reads them back by position.
  OutputOperation op("getActiveShapeRepForAllInstancesUnderProduct");
  states.clear();
  names.clear();
  if (!ipi_catiproduct) return op.fail(kNullArgument, "ipi_catiproduct", E_FAIL);
  CATListValCATBaseUnknown_var* all = ipi_catiproduct->GetAllChildren();
  if (!all) return op.fail(kNullObject, "p_all_children", E_FAIL);
  const bool cache = _p_session->getBooleanProperty("Cache") != 0;
  long rc = 0;
  for (int i = 1; i <= all->Size(); ++i) {
    CATIProduct_var child((*all)[i]);
    // Ends the whole snapshot, since skipping the child would shift each later entry by one. The
    // vectors then hold the children treated so far, so they should not be used after a failure.
    if (!child) {
      delete all;
      return op.fail(kCallFailed, "QueryInterface", E_FAIL);
    }
    // -1 means not decided yet. With the cache on, a part may get its state from its work mode,
    // and then its shape name is not read and stays empty. What is still at -1 afterwards goes
    // through the ordinary reading.
    int state = -1;
    CATUnicodeString name;
    if (cache) {
      CATDocument* reference = nullptr;
      CATUnicodeString fileName;
      _p_tools->getDocumentFileName(child.get(), reference, fileName);
      if (UTILFile::isACATPart(fileName)) {
        EnumWorkMode mode = static_cast<EnumWorkMode>(0);
        if (FAILED(RQ3CAAToolsWorkModeServices::getWorkMode(child.get(), mode)) || mode == 0) {
          state = 2;
        } else if (mode == 1) {
          // Starts at 1, so if the call leaves it untouched the state is 2 and the setter will not
          // change this child.
          unsigned char activated = 1;
          _p_tools->isCATPartInVisuModeAnActivateNode(child.get(), activated);
          state = activated ? 2 : 1;
        }
      }
    }
    if (state < 0) {
      if (FAILED(_p_tools->getActiveShapeRepresentation(child.get(), name))) {
        state = 0;
      } else if (name.IsNull()) {
        state = 1;
      } else {
        CATUnicodeString defaultName;
        if (!_p_switch_manager ||
            FAILED(rc = _p_switch_manager->getDefaultRepName(child.get(), defaultName))) {
          delete all;
          // With no switch manager rc holds no error code, so E_FAIL is returned in its place;
          // otherwise the code of the failed call is passed on.
          return op.fail(kCallFailed, "RQ3CAAToolsSwitchMgt::getDefaultRepName", rc < 0 ? rc : E_FAIL);
        }
        // For example, with default "A" an active "A" gives 2 and an active "B" gives 3. The name
        // is stored in both cases, but the setter uses it for state 3 alone.
        state = name == defaultName ? 2 : 3;
      }
    }
    states.push_back(state);
    names.push_back(name);
  }
  delete all;
  return op.end(rc);
}

long RQ3CAACmdSaveUtility::setActiveShapeRepForAllInstancesUnderProduct(CATIProduct* ipi_catiproduct,
                                                                        TYPVectorInt& states,
                                                                        TYPVectorCATUnicodeString& names) {
  OutputOperation op("setActiveShapeRepForAllInstancesUnderProduct");
  if (!ipi_catiproduct) return op.fail(kNullArgument, "ipi_catiproduct", E_FAIL);
  if (states.size() != names.size()) {
    journal()->writeMsg("The two vector parameters have different size");
    return op.end(E_FAIL);
  }
  CATListValCATBaseUnknown_var* all = ipi_catiproduct->GetAllChildren();
  if (!all) return op.fail(kNullObject, "p_all_children", E_FAIL);
  // The entries are matched to the children by position, so a product that has gained or lost
  // children since the snapshot is refused before anything is changed. An equal count does not
  // prove an equal order, so the structure must stay the same between the two calls.
  if (all->Size() != states.size()) {
    delete all;
    journal()->writeMsg("Vector parameters have different size for product input");
    return op.end(E_FAIL);
  }
  long rc = 0;
  for (int i = 0; i < states.size(); ++i) {
    const int state = states[i];
    if (state == 0) {
      journal()->writeMsg("The shape representation state of child at index %d is unknown", i + 1);
      continue;
    }
    // State 2 needs no action, so the child keeps what it shows. State 1 goes on to set an empty
    // name, which stands for no active shape, and state 3 sets the stored name.
    if (state != 1 && state != 3) continue;
    if (state == 3 && names[i].IsNull()) {
      journal()->writeMsg("The shape representation name of child at index %d has wrong value", i + 1);
      continue;
    }
    // The vectors count from 0 and the CATIA list from 1, so states[0] belongs to element 1.
    CATIProduct_var child((*all)[i + 1]);
    if (!child) {
      delete all;
      return op.fail(kCallFailed, "QueryInterface", E_FAIL);
    }
    // Unlike the tree walks above, the first failure ends the loop. The children before it have
    // already been changed and are not put back.
    if (FAILED(rc = _p_tools->setActiveShapeRepresentation(child.get(),
                                                           state == 3 ? names[i] : CATUnicodeString()))) {
      delete all;
      return op.fail(kCallFailed, "RQ3CAAToolsCommon::setActiveShapeRepresentation", rc);
    }
  }
  delete all;
  return op.end(rc);
}

// ---- Phase 2: what only the open session knows ------------------------------------------

long RQ3CAACmdSaveUtility::manageWorkspaceOnPhase2(RQ3CAAVekWorkSpace* ip_wsp) {
  OutputOperation op("manageWorkspaceOnPhase2");
  if (!ip_wsp) return op.fail(kNullArgument, "ip_wsp", E_FAIL);
  RQ3CAAVekItem* item = nullptr;
  if (ip_wsp->getWorkSpaceItem(item) < 0 || !item) return op.fail(kNullObject, "p_item", E_FAIL);
  RQ3CAAVekDocument* document = nullptr;
  if (ip_wsp->getWorkSpaceDefaultDocument(document) < 0 || !document)
    return op.fail(kNullObject, "p_document", E_FAIL);
  const int type = document->getIntegerProperty("DocumentType");
  if (type == 3 || type == 4 || type == 5) {
    journal()->writeMsg("Current workspace is a drawing skip it");
    return op.end(0);
  }
  // Keeps -1 if the document has no flag to give, and contextSwitches treats that as set.
  int updated = -1;
  if (document->getUpdateStatus(updated) < 0) return op.fail(kCallFailed, "getUpdateStatus", E_FAIL);
  CATUnicodeString extension = document->getStringProperty("FileExtension");
  CATIProduct* root = nullptr;
  if (ip_wsp->get_ActiveProduct(root) < 0 || !root) {
    journal()->writeMsg("get_ActiveProduct is failed. Exit.");
    return op.end(E_FAIL);
  }
  // The root is recorded under its extension with workspaceRoot at 1, then the tree below it under
  // instance names. Each failure is reported and the next step still runs, because the records do
  // not depend on one another.
  if (getActiveShapeRepresentation(root, ip_wsp, extension, 1) < 0)
    op.fail(kCallFailed, "getActiveShapeRepresentation");
  if (getDefaultShapeRepresentation(root, ip_wsp, extension, 1) < 0)
    op.fail(kCallFailed, "getDefaultShapeRepresentation");
  if (getComponentChildrenActiveShape(root, ip_wsp) < 0)
    op.fail(kCallFailed, "getComponentChildrenActiveShape");
  if (UTILFile::isACATProduct("." + extension)) {
    ContextSwitches s = contextSwitches(_p_session, _p_environment, updated, true);
    if (!s.any()) {
      journal()->writeMsg(
          "No need to manage Flexibility / Visibility(Hide/Show) / Scene in context of workspace %s",
          ip_wsp->get_UID().CastToCharPtr());
    } else {
      CATListValCATUnicodeString scenes;
      // The scenes are read for this document type alone. If the document has none, the switch is
      // turned off; if the reading fails, it stays on and the list is passed as the call left it.
      if (s.scenes && type == 1) {
        if (!document->hasScene()) {
          s.scenes = 0;
        } else {
          CATUnicodeString fileName;
          ip_wsp->getFileName(fileName);
          if (FAILED(RQ3CAAToolsScenes().readScenesDataInAssy(fileName, root, nullptr,
                                                              CATListPtrCATMathTransformation(), 0, scenes)))
            op.fail(kCallFailed, "readScenesDataInAssy");
        }
      }
      // The properties are gathered on the reference product, not on the instance. This is done
      // once per work space, before its components are treated.
      const CATIProduct_var context = root->GetReferenceProduct();
      if (context == NULL_var)
        op.fail(kNullArgument, "sp_context_product");
      else if (manageGraphicalPropertiesForContext(s.flexibility, s.hideShow, s.scenes, s.mapping, item,
                                                   context, ip_wsp, nullptr, 1, CATUnicodeString(), scenes,
                                                   0) < 0)
        op.fail(kCallFailed, "manageGraphicalPropertiesForContext");
    }
  }

  TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
  if (document->getCATIAComponents(components) < 0 || !components || components->size() == 0) {
    delete components;
    op.fail(kCallFailed, "getCATIAComponents");
    return op.end(0);
  }
  long rc = 0;
  for (int i = 0; i < components->size(); ++i)
    if ((rc = manageComponentOnPhase2(ip_wsp, (*components)[i], extension)) < 0)
      op.fail(kCallFailed, "manageComponentOnPhase2");
  delete components;
  return op.end(rc);
}

long RQ3CAACmdSaveUtility::manageItemOnPhase2(RQ3CAAVekItem* ip_item) {
  OutputOperation op("manageItemOnPhase2");
  if (!ip_item) return op.fail(kNullArgument, "ip_item", E_FAIL);
  journal()->writeMsg("Manage item = %s", ip_item->get_UID().CastToCharPtr());
  RQ3CAAVekDocument* document = nullptr;
  if (ip_item->getItemDefaultDocument(document) < 0 || !document)
    return op.fail(kCallFailed, "getItemDefaultDocument", E_FAIL);
  // The early ends with 0 are cases with nothing to record, while a missing document or update
  // flag is an error for the caller.
  if (document->isADummyPart()) {
    journal()->writeMsg("The item is a Dummy Part. Skip.");
    return op.end(0);
  }
  int updated = -1;
  if (document->getUpdateStatus(updated) < 0) return op.fail(kCallFailed, "getUpdateStatus", E_FAIL);
  journal()->writeMsg("document uid : %s", document->get_UID().CastToCharPtr());
  CATUnicodeString extension = document->getStringProperty("FileExtension");
  const bool isPart = UTILFile::isACATPart("." + extension) != 0;
  if (!isPart && !UTILFile::isACATProduct("." + extension)) {
    journal()->writeMsg("Skip process on document of type %s", extension.CastToCharPtr());
    return op.end(0);
  }
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  if (ip_item->getAbsoluteOccurrences(occurrences) < 0 || !occurrences || occurrences->size() == 0) {
    delete occurrences;
    op.fail(kCallFailed, "getAbsoluteOccurrences");
    return op.end(0);
  }
  RQ3CAAVekAbsoluteOccurrence* first = nullptr;
  ip_item->getFirstCreatedAbsoluteOccurrence(first);
  if (!first) {
    delete occurrences;
    journal()->writeMsg("No absolute occurrences found on item 2");
    return op.end(0);
  }
  CATIProduct* product = nullptr;
  if (first->get_CATIAProduct(product) < 0 || !product) {
    delete occurrences;
    return op.fail(kNullObject, "pi_catiproduct", E_FAIL);
  }
  if (!isPart) {
    // The last argument is false because an item is not a work space, so scenes stays 0 and the
    // call below passes 0 for it.
    const ContextSwitches s = contextSwitches(_p_session, _p_environment, updated, false);
    if (!s.any()) {
      journal()->writeMsg("No need to manage Flexibility / Visibility(Hide/Show) in context of item %s",
                          ip_item->get_UID().CastToCharPtr());
    } else {
      // The context is named by the part number of the product that holds the occurrence.
      CATUnicodeString contextId;
      // getParent hands over a reference, so the parent is released once its part number has been
      // read. Without a parent the failure is reported and the properties are still gathered, with
      // an empty context name.
      CATIProduct* parent = nullptr;
      if (!_p_tools || FAILED(_p_tools->getParent(product, parent)) || !parent) {
        op.fail(kNullArgument, "pi_parent_product");
      } else {
        contextId = parent->GetPartNumber();
        parent->Release();
      }
      const CATIProduct_var context = product->GetReferenceProduct();
      if (context != NULL_var && manageGraphicalPropertiesForContext(
                                     s.flexibility, s.hideShow, 0, s.mapping, ip_item, context, nullptr,
                                     first, 1, contextId, CATListValCATUnicodeString(), 0) < 0)
        op.fail(kCallFailed, "manageGraphicalPropertiesForContext");
    }
  }
  // Comes after the graphical properties on purpose of order: a foreign product still has those
  // gathered, but none of its occurrences gets a shape record.
  if (first->getBooleanProperty("IsForeignFile")) {
    delete occurrences;
    journal()->writeMsg("The item is a Foreign File. Skip.");
    return op.end(0);
  }
  TYPVectorPVekLink* alternates = nullptr;
  if (isPart)
    alternates = document->getGRMDocumentLinksWhereUsedAsPrimary("CATIA_alternateShapeRep_Link_type");
  long rc = 0;
  for (int i = 0; i < occurrences->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
    // Has to run before the list of active shapes is read below, because this call is what records
    // the occurrence's shape.
    if ((rc = manageAbsoluteOccurrenceOnPhase2(occurrence, extension)) < 0)
      op.fail(kCallFailed, "manageAbsoluteOccurrenceOnPhase2");
    if (!isPart || !occurrence) continue;
    TYPVectorCATUnicodeString* active = nullptr;
    occurrence->getActiveShapes(active);
    // Index 1 is the name of the first key and name pair, so at least two elements are needed. A
    // product leaves earlier, and its list of alternates was not asked for and is null.
    if (!active || active->size() < 2 || !alternates) {
      journal()->writeMsg("There is no active shape or no shapes found");
      continue;
    }
    const CATUnicodeString activeName = (*active)[1];
    for (int l = 0; l < alternates->size(); ++l) {
      VekLink* link = (*alternates)[l];
      VekComponent* secondary = link ? link->get_Secondary() : nullptr;
      // Looks for a link with the active shape's name whose file is not a CATPart. With active
      // "Wrap", a link "Wrap" to a.CATPart is passed over and the search goes on; a further link
      // "Wrap" to b.cgr marks the occurrence and ends it.
      if (!secondary || link->getStringProperty("ShapeRepName") != activeName) continue;
      const CATUnicodeString file = secondary->getStringProperty("ShortFileName");
      if (UTILFile::isACATPart(file)) continue;
      journal()->writeMsg("Active shape rep file for %s is not a CATPart: %s", activeName.CastToCharPtr(),
                          file.CastToCharPtr());
      // activateWorkspace reads this property under the same literal name, so the two spellings
      // must be changed together.
      occurrence->addBooleanProperty("needSwitchDefaultMode", 1);
      break;
    }
  }
  delete alternates;
  delete occurrences;
  return op.end(rc);
}

long RQ3CAACmdSaveUtility::manageAbsoluteOccurrenceOnPhase2(RQ3CAAVekAbsoluteOccurrence* ip_abs,
                                                            CATUnicodeString extension) {
  OutputOperation op("manageAbsoluteOccurrenceOnPhase2");
  if (!ip_abs) return op.fail(kNullArgument, "ip_abs", E_FAIL);
  journal()->writeMsg("Manage absocc = %s", ip_abs->get_UID().CastToCharPtr());
  CATIProduct* product = nullptr;
  if (ip_abs->get_CATIAProduct(product) < 0 || !product)
    return op.fail(kCallFailed, "get_CATIAProduct", E_FAIL);
  long rc = 0;
  // The occurrence's own shapes are recorded under the extension and those of its children under
  // instance names. The active names of the children come from the CATIA tree, through
  // getComponentChildrenActiveShape, while their default names come from the document's component
  // list in the loop below.
  if ((rc = getActiveShapeRepresentation(product, ip_abs, extension, 0)) < 0)
    op.fail(kCallFailed, "getActiveShapeRepresentation");
  if ((rc = getDefaultShapeRepresentation(product, ip_abs, extension, 0)) < 0)
    op.fail(kCallFailed, "getDefaultShapeRepresentation");
  if ((rc = getComponentChildrenActiveShape(product, ip_abs)) < 0)
    op.fail(kCallFailed, "getComponentChildrenActiveShape");
  RQ3CAAVekDocument* document = nullptr;
  if (ip_abs->getAbsoluteDocument(document) < 0 || !document) {
    op.fail(kCallFailed, "getAbsoluteDocument");
    return op.end(0);
  }
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* components = nullptr;
  if (document->getCATIAComponents(components) < 0 || !components || components->size() == 0) {
    delete components;
    op.fail(kCallFailed, "getComponents");
    return op.end(0);
  }
  for (int i = 0; i < components->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* component = (*components)[i];
    unsigned char ignored = 0;
    if (component) component->isAnIgnoreNode(ignored);
    // Filtered out here because manageComponentOnPhase2 answers an ignored node with E_FAIL, which
    // this loop would report as a failure.
    if (ignored) {
      journal()->writeMsg("current component %s is an Ignore Node", component->get_UID().CastToCharPtr());
      continue;
    }
    if ((rc = manageComponentOnPhase2(ip_abs, component, extension)) < 0)
      op.fail(kCallFailed, "manageComponentOnPhase2");
  }
  delete components;
  return op.end(rc);
}

long RQ3CAACmdSaveUtility::manageComponentOnPhase2(VekComponent* parent,
                                                   RQ3CAAVekAbsoluteOccurrence* ip_component,
                                                   CATUnicodeString) {
  // Records the component's default shape on the parent, under the component's name. Its active
  // shape is not read here, since the walk over the parent's children takes care of it.
  OutputOperation op("manageComponentOnPhase2");
  if (!ip_component) return op.fail(kNullArgument, "ip_component", E_FAIL);
  journal()->writeMsg("Manage absocc component = %s", ip_component->get_UID().CastToCharPtr());
  unsigned char ignored = 0;
  ip_component->isAnIgnoreNode(ignored);
  if (ignored) {
    journal()->writeMsg("Current component = %s is an Ignore Node. Skip.",
                        ip_component->get_UID().CastToCharPtr());
    return op.end(E_FAIL);
  }
  CATIProduct* product = nullptr;
  if (ip_component->get_CATIAProduct(product) < 0 || !product)
    return op.fail(kCallFailed, "get_CATIAProduct", E_FAIL);
  CATUnicodeString key;
  ip_component->getComponentName(key);
  if (key.IsNull()) key = kEmptyInstanceName;
  const long rc = getDefaultShapeRepresentation(product, parent, key, 0);
  if (rc < 0) op.fail(kCallFailed, "getDefaultShapeRepresentation");
  return op.end(rc);
}
