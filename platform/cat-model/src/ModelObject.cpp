/*
 * Declares the interfaces and classes of the model to the CAA object system, each with the parent
 * it derives from, and gives model objects a way to fail on demand. RefuseInterface, FailCall and
 * ThrowOnCall write down faults in a block that an object allocates only once the first fault is
 * set. QueryInterface reads the refused interface names from it, and faultedAt reads the outcomes
 * set for named operations. ClearFaults drops the whole block and brings the object back to normal
 * behaviour. The same code holds the reference counting of the CATModify notification and the show
 * attribute of the graphic property values.
 */
#include <map>
#include <set>
#include <string>

#include "CATBaseDispatch.h"
#include "CATError.h"
#include "CATIABase.h"
#include "CATIACollection.h"
#include "CATIADesignTable.h"
#include "CATIADocument.h"
#include "CATIADocuments.h"
#include "CATIADrawingDocument.h"
#include "CATIADrawingSheet.h"
#include "CATIADrawingSheets.h"
#include "CATIADrawingView.h"
#include "CATIAFactory.h"
#include "CATIAParameters.h"
#include "CATIAPart.h"
#include "CATIAPartDocument.h"
#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATIAScene.h"
#include "CATIASceneProductData.h"
#include "CATIAlias.h"
#include "CATIAttributesDescription.h"
#include "CATIBlockMovable.h"
#include "CATICatalogChapter.h"
#include "CATICatalogChapterFactory.h"
#include "CATICatalogDescription.h"
#include "CATICkeInst.h"
#include "CATICkeMagnitude.h"
#include "CATICkeNaming.h"
#include "CATICkeOleSheet.h"
#include "CATICkeParm.h"
#include "CATICkeRelation.h"
#include "CATICkeSheet.h"
#include "CATICkeType.h"
#include "CATICkeUnit.h"
#include "CATIClientContainer.h"
#include "CATIContainer.h"
#include "CATICustoIconProduct.h"
#include "CATIDescendants.h"
#include "CATIDesignTable.h"
#include "CATIDftDocumentServices.h"
#include "CATIDftFormat.h"
#include "CATIDftGenView.h"
#include "CATIDftSheet.h"
#include "CATIDftSheetFormat.h"
#include "CATIDftView.h"
#include "CATIDocEnvironment.h"
#include "CATIDocId.h"
#include "CATIDocRoots.h"
#include "CATIDrawing.h"
#include "CATIElecAttrAccess.h"
#include "CATIInertia.h"
#include "CATIIniInteractiveSession.h"
#include "CATIIniSearchContext.h"
#include "CATIIniSearchCriterion.h"
#include "CATIIniSearchEngine.h"
#include "CATIIniSearchServices.h"
#include "CATIInstance.h"
#include "CATILinkableObject.h"
#include "CATIMaterialFeature.h"
#include "CATIMaterialSupport.h"
#include "CATIMechanicalFeature.h"
#include "CATIMechanicalTool.h"
#include "CATIModelEvents.h"
#include "CATIMovable.h"
#include "CATINavigateObject.h"
#include "CATIOsmExtendable.h"
#include "CATIOsmExtension.h"
#include "CATIParmDictionary.h"
#include "CATIParmPublisher.h"
#include "CATIPartRequest.h"
#include "CATIPositionedMaterial.h"
#include "CATIPrdObjectPublisher.h"
#include "CATIPrdProperties.h"
#include "CATIPrintableDrafting.h"
#include "CATIProduct.h"
#include "CATIProductInSession.h"
#include "CATIProviders.h"
#include "CATIPrtContainer.h"
#include "CATIPrtPart.h"
#include "CATIRedrawEvent.h"
#include "CATISPPProcessContainer.h"
#include "CATISamAccess.h"
#include "CATISamAnalysisContainer.h"
#include "CATISamAnalysisManager.h"
#include "CATISamAnalysisModelFactory.h"
#include "CATISamDocumentManager.h"
#include "CATISheet.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATIView.h"
#include "CATIVisProperties.h"
#include "CATInit.h"
#include "CATMetaClass.h"
#include "CATModelObject.h"
#include "CATModify.h"
#include "LifeCycleObject.h"

// The second argument is the parent interface. These parents matter beyond the declaration:
// CATModelObject::QueryInterface climbs from the interface asked for to its bases, so an interface
// placed under another parent is also refused together with that other parent.
CATImplementInterface(CATBaseDispatch, CATBaseUnknown);
CATImplementInterface(CATIABase, CATBaseDispatch);
CATImplementInterface(CATIACollection, CATIABase);
CATImplementInterface(CATIADocument, CATIABase);
CATImplementInterface(CATIAPart, CATIABase);
CATImplementInterface(CATIAFactory, CATIABase);
// Derives from CATIADocument and not straight from CATIABase: an object that refuses CATIADocument
// refuses this one too, while one that refuses only CATIAPartDocument still answers for
// CATIADocument.
CATImplementInterface(CATIAPartDocument, CATIADocument);
CATImplementInterface(CATIADesignTable, CATIABase);
CATImplementInterface(CATIAProduct, CATIABase);
CATImplementInterface(CATIAProducts, CATIACollection);
CATImplementInterface(CATIAParameters, CATIACollection);
CATImplementInterface(CATIAttributesDescription, CATBaseUnknown);
CATImplementInterface(CATIInstance, CATBaseUnknown);
CATImplementInterface(CATIValue, CATBaseUnknown);
CATImplementInterface(CATILinkableObject, CATBaseUnknown);
CATImplementInterface(CATIDocRoots, CATBaseUnknown);
CATImplementInterface(CATInit, CATBaseUnknown);
CATImplementInterface(CATIProviders, CATBaseUnknown);
CATImplementInterface(CATIContainer, CATBaseUnknown);
CATImplementInterface(CATIClientContainer, CATBaseUnknown);
CATImplementInterface(LifeCycleObject, CATBaseUnknown);
// This container and the chapter factory below sit under CATIContainer, so refusing CATIContainer
// takes both away with it.
CATImplementInterface(CATIPrtContainer, CATIContainer);
CATImplementInterface(CATICatalogChapterFactory, CATIContainer);
CATImplementInterface(CATISpecObject, CATBaseUnknown);
CATImplementInterface(CATIProduct, CATBaseUnknown);
CATImplementInterface(CATIProductInSession, CATBaseUnknown);
CATImplementInterface(CATIPrdProperties, CATBaseUnknown);
CATImplementInterface(CATIParmPublisher, CATBaseUnknown);
CATImplementInterface(CATICkeParm, CATBaseUnknown);
CATImplementInterface(CATICkeType, CATBaseUnknown);
CATImplementInterface(CATIDesignTable, CATBaseUnknown);
CATImplementInterface(CATIMovable, CATBaseUnknown);
CATImplementInterface(CATIBlockMovable, CATBaseUnknown);
CATImplementInterface(CATIVisProperties, CATBaseUnknown);
CATImplementInterface(CATIIniInteractiveSession, CATBaseUnknown);
CATImplementInterface(CATIADocuments, CATIACollection);
CATImplementInterface(CATIADrawingDocument, CATIADocument);
CATImplementInterface(CATIADrawingSheet, CATIABase);
CATImplementInterface(CATIADrawingSheets, CATIACollection);
CATImplementInterface(CATIADrawingView, CATIABase);
CATImplementInterface(CATIAScene, CATIABase);
CATImplementInterface(CATIASceneProductData, CATIABase);
CATImplementInterface(CATIAlias, CATBaseUnknown);
CATImplementInterface(CATICatalogChapter, CATBaseUnknown);
CATImplementInterface(CATICatalogDescription, CATBaseUnknown);
CATImplementInterface(CATICkeInst, CATBaseUnknown);
CATImplementInterface(CATIPrdObjectPublisher, CATBaseUnknown);
CATImplementInterface(CATICkeMagnitude, CATBaseUnknown);
CATImplementInterface(CATICkeUnit, CATBaseUnknown);
CATImplementInterface(CATICkeNaming, CATBaseUnknown);
CATImplementInterface(CATICkeRelation, CATBaseUnknown);
CATImplementInterface(CATICkeSheet, CATBaseUnknown);
CATImplementInterface(CATICkeOleSheet, CATBaseUnknown);
CATImplementInterface(CATICustoIconProduct, CATBaseUnknown);
CATImplementInterface(CATIDescendants, CATBaseUnknown);
CATImplementInterface(CATINavigateObject, CATBaseUnknown);
CATImplementInterface(CATIPrtPart, CATBaseUnknown);
CATImplementInterface(CATIDftDocumentServices, CATBaseUnknown);
CATImplementInterface(CATIDftFormat, CATBaseUnknown);
CATImplementInterface(CATIDftGenView, CATBaseUnknown);
CATImplementInterface(CATIDftSheet, CATBaseUnknown);
CATImplementInterface(CATIDftSheetFormat, CATBaseUnknown);
CATImplementInterface(CATIDftView, CATBaseUnknown);
CATImplementInterface(CATIDrawing, CATBaseUnknown);
CATImplementInterface(CATIElecAttrAccess, CATBaseUnknown);
CATImplementInterface(CATIInertia, CATBaseUnknown);
CATImplementInterface(CATIIniSearchContext, CATBaseUnknown);
CATImplementInterface(CATIIniSearchCriterion, CATBaseUnknown);
CATImplementInterface(CATIIniSearchEngine, CATBaseUnknown);
CATImplementInterface(CATIIniSearchServices, CATBaseUnknown);
CATImplementInterface(CATIMaterialFeature, CATBaseUnknown);
CATImplementInterface(CATIMaterialSupport, CATBaseUnknown);
CATImplementInterface(CATIMechanicalFeature, CATBaseUnknown);
CATImplementInterface(CATIMechanicalTool, CATBaseUnknown);
CATImplementInterface(CATIOsmExtendable, CATBaseUnknown);
CATImplementInterface(CATIOsmExtension, CATBaseUnknown);
CATImplementInterface(CATIParmDictionary, CATBaseUnknown);
CATImplementInterface(CATIPartRequest, CATBaseUnknown);
CATImplementInterface(CATIPositionedMaterial, CATBaseUnknown);
CATImplementInterface(CATIPrintableDrafting, CATBaseUnknown);
CATImplementInterface(CATIRedrawEvent, CATBaseUnknown);
CATImplementInterface(CATIModelEvents, CATBaseUnknown);

CATImplementClass(CATModify, Implementation, CATNotification, CATNull);
// The notification takes its own reference on the object, so that the object outlives it even when
// the sender lets go first. A null object is accepted and simply not counted; a null kind becomes
// an empty text.
CATModify::CATModify(CATBaseUnknown* object, const char* kind) : _object(object), _kind(kind ? kind : "") {
  if (_object) _object->AddRef();
}
// Gives back the one reference taken by the constructor. The test must stay the mirror of the one
// there, or the count of the object drifts.
CATModify::~CATModify() {
  if (_object) _object->Release();
}
CATImplementInterface(CATISPPProcessContainer, CATBaseUnknown);
CATImplementInterface(CATISamAccess, CATBaseUnknown);
CATImplementInterface(CATISamAnalysisContainer, CATBaseUnknown);
CATImplementInterface(CATISamAnalysisManager, CATBaseUnknown);
CATImplementInterface(CATISamDocumentManager, CATBaseUnknown);
CATImplementInterface(CATISamAnalysisModelFactory, CATBaseUnknown);
CATImplementInterface(CATIDocEnvironment, CATBaseUnknown);
CATImplementInterface(CATIDocId, CATBaseUnknown);
CATImplementInterface(CATISheet, CATBaseUnknown);
CATImplementInterface(CATISpecAttrAccess, CATBaseUnknown);
CATImplementInterface(CATISpecAttrKey, CATBaseUnknown);
CATImplementInterface(CATIView, CATBaseUnknown);

// ---- Faults -------------------------------------------------------------------------

struct CATModelObject::Faults {
  // Interface names exactly as CATMetaClass::GetClassName returns them; the comparison is on the
  // whole name and case counts.
  std::set<std::string> refused;
  struct Call {
    // Decides which of the other two fields is read: the message when true, the result when false.
    // The field not in use may hold a leftover from an earlier setting.
    bool throws = false;
    HRESULT result = E_FAIL;
    CATUnicodeString message;
  };
  // Keyed by operation name, one outcome for each: setting the same operation again overwrites the
  // earlier fault instead of adding a second.
  std::map<std::string, Call> calls;
};

CATImplementClass(CATModelObject, Implementation, CATBaseUnknown, CATNull);

CATModelObject::CATModelObject() = default;

// The object owns its fault block. The delete has to come after the definition of Faults above,
// since deleting through an incomplete type would not run the destructors of its sets and maps.
// With no fault ever set the pointer is null and the delete does nothing.
CATModelObject::~CATModelObject() { delete _faults; }

// Checks the refusals first, then leaves the answer to CATBaseUnknown. The flag keeps ordinary
// queries free of the metaclass look-up, and it also guards the use of _faults below, because it
// is set only after the block has been allocated.
HRESULT CATModelObject::QueryInterface(const IID& iid, void** out) {
  if (_refuses) {
    // Cleared before any refusal can return, so that a caller who ignores the result does not go
    // on with an old pointer.
    if (out) *out = nullptr;
    // An identifier with no known interface gives null here; no name can then be compared, and the
    // query goes on to the base class.
    const CATMetaClass* meta = CATMetaClass::FindInterface(iid);
    // An interface refuses also through the interfaces derived from it.
    if (meta) {
      // Climbs from the interface asked for to its bases. With CATIADocument refused, a query for
      // CATIAPartDocument fails at the second step, while a query for CATIABase passes, because
      // the walk never goes down to derived interfaces.
      for (const CATMetaClass* m = meta; m; m = m->GetBase())
        if (_faults->refused.count(m->GetClassName())) return E_NOINTERFACE;
    }
  }
  return CATBaseUnknown::QueryInterface(iid, out);
}

// Refusals add up over several calls, and naming the same interface twice changes nothing.
// ClearFaults is the way to lift them, and it lifts all of them at once.
void CATModelObject::RefuseInterface(const char* interfaceName) {
  if (!_faults) _faults = new Faults;
  _faults->refused.insert(interfaceName ? interfaceName : "");
  // Set last, once the block exists: QueryInterface reads _faults without a test of its own as
  // soon as this is true.
  _refuses = true;
}

// Makes the named operation end with the given result when it asks faultedAt. The result is kept
// unchecked, so a success code is handed back just the same. It replaces an earlier ThrowOnCall
// for that operation. The _refuses flag stays as it was, since QueryInterface has no part in this.
void CATModelObject::FailCall(const char* operation, HRESULT result) {
  if (!_faults) _faults = new Faults;
  Faults::Call& c = _faults->calls[operation ? operation : ""];
  c.throws = false;
  c.result = result;
}

// Replaces an earlier FailCall for the same operation; the result stored by it stays in the entry
// but is not read while throws is true.
void CATModelObject::ThrowOnCall(const char* operation, const CATUnicodeString& message) {
  if (!_faults) _faults = new Faults;
  Faults::Call& c = _faults->calls[operation ? operation : ""];
  c.throws = true;
  c.message = message;
}

// Pointer and flag are reset together. A flag left true would send the next QueryInterface through
// a null block, and a pointer left set would be deleted again by the destructor.
void CATModelObject::ClearFaults() {
  delete _faults;
  _faults = nullptr;
  _refuses = false;
}

// Tells whether a fault is set for the operation. It needs an allocated fault block, so the caller
// tests for one first. On false the result is left untouched; on true it holds the value from
// FailCall. The fault is not used up: it strikes again on each later call until it is replaced or
// cleared.
bool CATModelObject::faultedAt(const char* operation, HRESULT& result) const {
  // A null name is looked up as an empty one, the same key under which FailCall and ThrowOnCall
  // file it.
  auto it = _faults->calls.find(operation ? operation : "");
  if (it == _faults->calls.end()) return false;
  // The error is thrown by pointer, so a handler has to catch CATError*; one for a CATError value
  // or reference would let it pass.
  if (it->second.throws) throw new CATError(it->second.message, operation);
  result = it->second.result;
  return true;
}

// ---- Graphic property values -------------------------------------------------------

#include "CATVisPropertiesValues.h"

// Fails until a show attribute has been set, and then leaves the caller's variable as it was. That
// keeps "not set" apart from any real value of the attribute.
HRESULT CATVisPropertiesValues::GetShowAttr(CATShowAttribut& show) const {
  if (!_hasShow) return E_FAIL;
  show = _show;
  return S_OK;
}

void CATVisPropertiesValues::SetShowAttr(CATShowAttribut show) {
  _show = show;
  _hasShow = true;
}
