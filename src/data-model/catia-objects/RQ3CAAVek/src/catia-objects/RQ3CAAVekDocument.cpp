// The CATIA-side document: life, mapping lists, mask, action status, plain
// accessors and the dump. The fill and the local saves are in
// RQ3CAAVekDocumentFill.cpp, files and forms in RQ3CAAVekDocumentFiles.cpp.
#include "RQ3CAAVekDocument.h"

#include <set>
#include <vector>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAVekDocumentNames.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekForm.h"
#include "VekConstants.h"
#include "VekForm.h"

using namespace rq3vek::document;

const CATUnicodeString RQ3CAAVekDocument::_CteCLASS_NAME("RQ3CAAVekDocument::");

namespace {

// Appends the components of a map to out, skipping null entries and those already in seen. Calls
// that share one seen set therefore never give the same component twice, even across several maps.
// A null map adds nothing.
void collect(TYPMapCATUnicodeStringPVoid* map, std::vector<VekComponent*>& out,
             std::set<VekComponent*>& seen) {
  if (!map) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next()) {
    auto* component = static_cast<VekComponent*>(it.getObject());
    // The insert reports whether the pointer was new. A component filed under two keys is pushed
    // at its first entry and dropped at its second.
    if (component && seen.insert(component).second) out.push_back(component);
  }
}

}  // namespace

// Both pointers start empty: the host document is given later by setCATIADocument or the fill, and
// the unfiled list stays null until a file needs it.
RQ3CAAVekDocument::RQ3CAAVekDocument() : _p_catia_document(nullptr), _p_unfiled(nullptr) {
  set_ClassName(_CteRQ3CAAVekDOCUMENT_CLASSNAME);
}

// Takes down what the document owns in three steps: occurrences, then forms, then bodies,
// stackings and unfiled components. Each step gathers its targets before it destroys them.
RQ3CAAVekDocument::~RQ3CAAVekDocument() {
  // The host document belongs to CATIA, so the pointer is only forgotten here, never deleted.
  _p_catia_document = nullptr;
  std::set<VekComponent*> seen;
  std::vector<VekComponent*> occurrences;
  collect(getLinkedComponentAbsoluteOccurrences(), occurrences, seen);
  for (VekComponent* occurrence : occurrences) rq3vek::destroy(occurrence);
  // The forms the document made: its publications and its document-attribute
  // forms, which nothing else destroys.
  std::vector<VekComponent*> forms;
  // The same seen set is used as for the occurrences. A component already destroyed above, or
  // present in both form maps, is thus not destroyed a second time.
  collect(getLinkedPublications(), forms, seen);
  collect(getLinkedCATIADocAttributesForms(), forms, seen);
  for (VekComponent* form : forms) rq3vek::destroy(form);
  // The bodies and the composites tree, which nothing else destroys either.
  std::vector<VekComponent*> owned;
  rq3vek::collectTargets(getLinkedBodys(), owned);
  // Destroying a stacking brings down its plies groups, sequences and plies, so only the top of
  // the composites tree is gathered here.
  rq3vek::collectTargets(getLinkedStackings(), owned);
  // Components that the link map did not keep have no other owner. The list that holds them is
  // deleted only after they are destroyed.
  rq3vek::collectTargets(_p_unfiled, owned);
  rq3vek::destroyEach(owned);
  delete _p_unfiled;
  _p_unfiled = nullptr;
}

HRESULT RQ3CAAVekDocument::setCATIADocument(CATDocument* document) {
  // Stores the pointer without taking ownership. The files made later by createDefaultFile and
  // createDesignTableFile receive this same pointer.
  _p_catia_document = document;
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getCATIADocument(CATDocument*& document) {
  document = _p_catia_document;
  return S_OK;
}

// ---------------------------------------------------------------- mapping lists

HRESULT RQ3CAAVekDocument::addMappingAttribute(CATUnicodeString name, CATUnicodeString value) {
  // The three mapping lists are flat: a name is followed by its value, then the next name. The
  // last argument tells whether an existing pair is to be replaced; this list and the CATIA one
  // pass 0, while the OEM list leaves the choice to the caller.
  addDynamicProperty(kMappingAttribut, name, value, 0);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::addCATIAMappingAttribute(CATUnicodeString name, CATUnicodeString value) {
  addDynamicProperty(kCATIAMappingAttribut, name, value, 0);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::addOEMMappingAttribute(CATUnicodeString name, CATUnicodeString value,
                                                  unsigned char replace) {
  addDynamicProperty(kOEMMappingAttribut, name, value, replace);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getMappingAttributes(TYPVectorCATUnicodeString*& attributes) {
  // Returns the flat list of names and values, so a reader must advance by two entries at a time.
  attributes = getDynamicProperty(kMappingAttribut);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getAllOEMMappingAttributes(TYPVectorCATUnicodeString*& attributes) {
  attributes = getDynamicProperty(kOEMMappingAttribut);
  return S_OK;
}

// Looks for one OEM value by its short name. It returns S_OK even when nothing matches, so the
// caller has to test the value for emptiness.
HRESULT RQ3CAAVekDocument::getOEMMappingAttribute(const CATUnicodeString& name, CATUnicodeString& value) {
  value = CATUnicodeString();
  // The stored names carry the OEM prefix. With a prefix "ABC" and the name "Mass", the key sought
  // is "ABC_Mass".
  CATUnicodeString key = ENVManager::getInstance()->getOemPrefix() + "_" + name;
  TYPVectorCATUnicodeString* pairs = getDynamicProperty(kOEMMappingAttribut);
  // A matching pair with an empty value does not end the search.
  for (int i = 0; pairs && i + 1 < pairs->size() && value.IsNull(); i += 2) {
    if ((*pairs)[i] != key) continue;
    // Setting a non-empty value ends the loop through its condition. With the pairs key, "", key,
    // "5" the first match leaves value empty, the step by two reaches the second, and "5" is
    // returned.
    value = (*pairs)[i + 1];
    rq3vek::journal()->writeMsg("%s attribute found, its value = [%s]", key.CastToCharPtr(),
                                value.CastToCharPtr());
  }
  return S_OK;
}

// ---------------------------------------------------------------- mask and action status

HRESULT RQ3CAAVekDocument::updateMaskProperty(int mask) {
  EMHOperation trace(_CteCLASS_NAME, "updateMaskProperty", EMHOperation::kQuiet);
  // In this process the mask is written and marked as modified without comparison, even when it
  // equals the stored one.
  if (PROCManager::getInstance()->isProcessLifeCycleFactory()) {
    addIntegerProperty(kMask, mask);
    addBooleanProperty(kMaskModified, 1);
    return trace.end(S_OK);
  }
  int current = getIntegerProperty(kMask);
  // A negative stored mask is treated as not yet set and becomes 0, unmodified, before the
  // comparison. From -1, a call with 0 stores 0 and leaves the mark at 0. A call with 5 then
  // stores 5 and sets the mark to 1.
  if (current < 0) {
    current = 0;
    addIntegerProperty(kMask, 0);
    addBooleanProperty(kMaskModified, 0);
  }
  // An equal mask touches nothing, so a modified mark set by an earlier call stays set.
  if (mask != current) {
    addIntegerProperty(kMask, mask);
    addBooleanProperty(kMaskModified, 1);
  }
  return trace.end(S_OK);
}

// Stores the status; the value 1 also enables the session's save manager. No other value disables
// it again, so one document with status 1 is enough for the whole session.
HRESULT RQ3CAAVekDocument::setActionStatus(int status) {
  addIntegerProperty(kMaj, status);
  if (status == 1) {
    RQ3CAAVekSession* session = nullptr;
    RQ3CAAVekSession::getCATIASessionInstance(session);
    // The status is kept even when there is no session; only the save manager step is skipped.
    if (session) session->setSaveManagerEnabled(1);
  }
  return S_OK;
}

// ---------------------------------------------------------------- plain accessors

#define RQ3VEK_TEXT(getter, setter, name)                      \
  HRESULT RQ3CAAVekDocument::getter(CATUnicodeString& value) { \
    value = getStringProperty(name);                           \
    return S_OK;                                               \
  }                                                            \
  HRESULT RQ3CAAVekDocument::setter(CATUnicodeString value) {  \
    addStringProperty(name, value);                            \
    return S_OK;                                               \
  }

// The flag counterpart of the text macro: each row makes a getter and a setter on one boolean
// property. The values travel as unsigned char and the result is S_OK in both directions.
#define RQ3VEK_FLAG(getter, setter, name)                   \
  HRESULT RQ3CAAVekDocument::getter(unsigned char& value) { \
    value = getBooleanProperty(name);                       \
    return S_OK;                                            \
  }                                                         \
  HRESULT RQ3CAAVekDocument::setter(unsigned char value) {  \
    addBooleanProperty(name, value);                        \
    return S_OK;                                            \
  }

// These rows are plain storage with no side effect. setFullPathName does not split the path or
// update the directory and file name: the fill sets each of them itself. Masses, centres and
// inertias are text here too.
RQ3VEK_TEXT(getFileName, setFileName, kShortFileName)
RQ3VEK_TEXT(getFullPathName, setFullPathName, kFullPathName)
RQ3VEK_TEXT(getPathName, setPathName, kPathName)
RQ3VEK_TEXT(getFileExtension, setFileExtension, kFileExtension)
RQ3VEK_TEXT(getDocumentUID, setDocumentUID, kDstUid)
RQ3VEK_TEXT(getDocumentUUID, setDocumentUUID, kCatiaUuid)
RQ3VEK_TEXT(getDocumentVersion, setDocumentVersion, kDstVersion)
RQ3VEK_TEXT(getNamedRefUID, setNamedRefUID, kNamedRefUid)
RQ3VEK_TEXT(getDatFileVersion, setDatFileVersion, kDatFileVersion)
RQ3VEK_TEXT(getLastModifiedDate, setLastModifiedDate, kDateLastModification)
RQ3VEK_TEXT(getOriginalDocumentName, setOriginalDocumentName, kOldFileName)
RQ3VEK_TEXT(getAuxiliaryType, setAuxiliaryType, kTypeAuxiliary)
RQ3VEK_TEXT(getGeoMass, setGeoMass, kMass)
RQ3VEK_TEXT(getGeoVolume, setGeoVolume, kVolume)
RQ3VEK_TEXT(getGeoDensity, setGeoDensity, kDensity)
RQ3VEK_TEXT(getGeoWetArea, setGeoWetArea, kWetArea)
RQ3VEK_TEXT(getGeoMaterial, setGeoMaterial, kMaterial)
RQ3VEK_TEXT(getCenterX, setCenterX, kCenterX)
RQ3VEK_TEXT(getCenterY, setCenterY, kCenterY)
RQ3VEK_TEXT(getCenterZ, setCenterZ, kCenterZ)
RQ3VEK_TEXT(getGeoInertiaXX, setGeoInertiaXX, kInertiaXX)
RQ3VEK_TEXT(getGeoInertiaXY, setGeoInertiaXY, kInertiaXY)
RQ3VEK_TEXT(getGeoInertiaYY, setGeoInertiaYY, kInertiaYY)
RQ3VEK_TEXT(getGeoInertiaZX, setGeoInertiaZX, kInertiaZX)
RQ3VEK_TEXT(getGeoInertiaZY, setGeoInertiaZY, kInertiaZY)
RQ3VEK_TEXT(getGeoInertiaZZ, setGeoInertiaZZ, kInertiaZZ)

RQ3VEK_FLAG(isABrokenIcon, setAsBrokenIcon, kIsBrokenIcon)
RQ3VEK_FLAG(isACacheDocument, setAsCacheDocument, kLinkedDocsFromDatFile)
RQ3VEK_FLAG(getAsSaved, setAsSaved, kIsSaved)
RQ3VEK_FLAG(getAsStandBy, setAsStandBy, kStandBy)
RQ3VEK_FLAG(getDesignTableVisibility, setDesignTableVisibility, kIsDesignTableVisible)
RQ3VEK_FLAG(getHasGeoDatas, setHasGeoDatas, kHasGeoDatas)

#undef RQ3VEK_TEXT
#undef RQ3VEK_FLAG

HRESULT RQ3CAAVekDocument::setBVRDate(CATUnicodeString date) {
  // Filled from the side-file cache by setFrameWorkParameters; a document without a side file does
  // not receive this date from the fill.
  addStringProperty(kBVRDate, date);
  return S_OK;
}

CATUnicodeString RQ3CAAVekDocument::getDWActiveSheet() { return getStringProperty(kActiveSheet); }

HRESULT RQ3CAAVekDocument::setDWActiveSheet(CATUnicodeString sheet) {
  addStringProperty(kActiveSheet, sheet);
  return S_OK;
}

// The design-table values belong to documents of no type (-1) only.
HRESULT RQ3CAAVekDocument::getDesignTableName(CATUnicodeString& name) {
  // The type is tested before anything is written, so on E_FAIL the caller's name is unchanged. A
  // broken icon also has this type once its fill has ended.
  if (getType() != DOCUMENT_TYPE_NONE) return E_FAIL;
  name = getStringProperty(kDesignTableName);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::setDesignTableName(CATUnicodeString name) {
  if (getType() != DOCUMENT_TYPE_NONE) return E_FAIL;
  addStringProperty(kDesignTableName, name);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getOldDesignTableFileName(CATUnicodeString& name) {
  name = getStringProperty(kOldDesignTableName);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::setOldDesignTableFileName(CATUnicodeString name) {
  // The setter is limited to documents of no type, like the design-table name; on E_FAIL the
  // stored value is unchanged.
  if (getType() != DOCUMENT_TYPE_NONE) return E_FAIL;
  addStringProperty(kOldDesignTableName, name);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getDesignTableIndice(int*& index) {
  if (getType() != DOCUMENT_TYPE_NONE) return E_FAIL;
  // Although the pointer is passed by reference, only the integer it points to is written. A null
  // pointer gives S_OK with nothing stored.
  if (index) *index = getIntegerProperty(kIndiceDesignTable);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::setDesignTableIndice(int index) {
  if (getType() != DOCUMENT_TYPE_NONE) return E_FAIL;
  addIntegerProperty(kIndiceDesignTable, index);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getDocumentStructureLevel(int* level) {
  // A null pointer is accepted and simply receives nothing; the result is still S_OK.
  if (level) *level = getIntegerProperty(kLevel);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::setDocumentStructureLevel(int level) {
  // The fill stores here the level it was given by its caller.
  addIntegerProperty(kLevel, level);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getUpdateStatus(int& status) {
  status = getIntegerProperty(kUpdateFlag);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::setUpdateStatus(int status) {
  addIntegerProperty(kUpdateFlag, status);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getSynchronizeFlag(int& flag) {
  flag = getIntegerProperty(kSynchronizeFlag);
  return S_OK;
}

bool RQ3CAAVekDocument::isADummyPart() { return getBooleanProperty(kIsDummyPart) != 0; }

HRESULT RQ3CAAVekDocument::setAsDummyPart() {
  // Writes the flag as set and offers no argument to clear it. The fill calls this when
  // RQ3CAAToolsDummyPart recognises the file path.
  addBooleanProperty(kIsDummyPart, 1);
  return S_OK;
}

bool RQ3CAAVekDocument::isDrawingWithSameSheetNames() { return getBooleanProperty(kSameSheetNames) != 0; }

HRESULT RQ3CAAVekDocument::setDrawingWithSameSheetNames() {
  // Like the dummy-part mark, this can only be switched on through this method.
  addBooleanProperty(kSameSheetNames, 1);
  return S_OK;
}

bool RQ3CAAVekDocument::isPointedDocOfActiveSheet() { return getBooleanProperty(kPointedByActiveSheet) != 0; }

HRESULT RQ3CAAVekDocument::setPointedDocOfActiveSheet(unsigned char pointed) {
  addBooleanProperty(kPointedByActiveSheet, pointed);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getListOfUnlinkedDocument(TYPVectorCATUnicodeString*& list) {
  // The list comes from the dynamic properties and may be null, as the loop in
  // getOEMMappingAttribute allows for.
  list = getDynamicProperty(kMissingLinkedDocs);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getListOfUnresolvedDocument(TYPVectorCATUnicodeString*& list) {
  list = getDynamicProperty(kUnresolvedLinkedDocs);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::addSceneName(CATUnicodeString name) {
  // Names are handed to the array property one at a time; no check for an empty or repeated name
  // is made here.
  addStringArrayProperty(kScenes, name);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getScenesNames(TYPVectorCATUnicodeString*& names) {
  names = getStringArrayProperty(kScenes);
  return S_OK;
}

bool RQ3CAAVekDocument::hasScene() {
  TYPVectorCATUnicodeString* names = getStringArrayProperty(kScenes);
  // The array may be absent when no scene was added, so null and an empty array both mean no
  // scene.
  return names && names->size() > 0;
}

HRESULT RQ3CAAVekDocument::addSheetName(CATUnicodeString name) {
  addStringArrayProperty(kSheets, name);
  return S_OK;
}

HRESULT RQ3CAAVekDocument::getSheetsNames(TYPVectorCATUnicodeString*& names) {
  names = getStringArrayProperty(kSheets);
  return S_OK;
}

void RQ3CAAVekDocument::setGeoDescDataList(CATListValCATUnicodeString lines) {
  addStringListProperty(kGeoDescDataList, lines);
}

CATListValCATUnicodeString* RQ3CAAVekDocument::getGeoDescDataList() {
  return getStringListProperty(kGeoDescDataList);
}

// ---------------------------------------------------------------- dump

CATUnicodeString RQ3CAAVekDocument::print(int style) {
  CATUnicodeString text =
      rq3vek::dumpFrame(style, _CteCLASS_NAME, _CteCLASS_NAME + get_UID(), get_ClassName() + get_UID());
  // The base dump exists for styles 0 and 1 only. For other styles the frame is still made and the
  // nested components give the "unknown style" text.
  if (style == 0 || style == 1) text += VekComponent::print(style);
  text += printForms(style);
  text += printCATIAComponents(style);
  return text;
}

namespace {

// Joins the dumps of several components. Style 0 ends each with a newline and style 1 runs them
// together. Any other style gives one "unknown style" per component, so an empty vector yields an
// empty text in every style.
CATUnicodeString dumpEach(const std::vector<VekComponent*>& components, int style) {
  CATUnicodeString text;
  for (VekComponent* component : components) {
    if (style == 0)
      text += rq3vek::print(component, style) + "\n";
    else if (style == 1)
      text += rq3vek::print(component, style);
    else
      text += "unknown style";
  }
  return text;
}

}  // namespace

CATUnicodeString RQ3CAAVekDocument::printForms(int style) {
  std::vector<VekComponent*> forms;
  TYPVectorPVekForm* linked = getAllLinkedForms();
  for (int i = 0; linked && i < linked->size(); ++i) forms.push_back((*linked)[i]);
  // getAllLinkedForms hands over a vector that must be freed here. Only the vector goes; the forms
  // it points to stay linked.
  delete linked;
  return dumpEach(forms, style);
}

CATUnicodeString RQ3CAAVekDocument::printCATIAComponents(int style) {
  std::set<VekComponent*> seen;
  std::vector<VekComponent*> occurrences;
  // An occurrence filed more than once is dumped only once, because collect filters through the
  // seen set.
  collect(getLinkedComponentAbsoluteOccurrences(), occurrences, seen);
  return dumpEach(occurrences, style);
}
