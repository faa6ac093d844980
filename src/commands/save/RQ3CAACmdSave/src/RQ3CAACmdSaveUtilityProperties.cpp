// Instance and reference properties: the attributes of the PDM side's answer
// written into a part's or product's reference (properties, user properties,
// knowledge parameters) and into the instance descriptions before the
// documents are saved; a CATIA instance's name, description and properties
// recorded on its relative occurrence in phase 2; the parents of a part with
// multi-model links put in stand-by.
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAACmdSaveWrites.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "VekConstants.h"

using namespace rq3writes;

namespace {

// An attribute whose short name contains this marker becomes a parameter of the reference product;
// the text behind the marker is the parameter's name.
const CATUnicodeString kRefParamMarker("CATIARefParam");
// Looked for in parts and products only. In a foreign document such an attribute stays a user
// property under its full short name.
const CATUnicodeString kPartParamMarker("CATIAPartParam");
// Asked for every occurrence: made once.
const CATUnicodeString kOccurrenceCreated("Occ_CreatedFlag");
// Read from the absolute occurrence as a string; its value is what ends up in the instance's
// description property.
const CATUnicodeString kOccurrenceUid("Occ_UID");
// The one instance property that updateInstanceProperties writes.
const CATUnicodeString kDescriptionInst("DescriptionInst");
// Looked for in every attribute name of the answer.
const CATUnicodeString kDescriptionWord("description");

// The attribute names that are properties of the reference itself, by the
// kind of document; the name after "s_" is the property's (attribute, the
// caller's attributeName of the name).
bool isStandardName(const CATUnicodeString& name, const CATUnicodeString& attribute, bool foreign) {
  // The comparison is exact, so names that occur in two spellings, such as "Definition" and
  // "definition", are both listed. A spelling that is missing here is treated as a parameter or a
  // user property.
  static const char* const kShared[] = {"PartNumber",   "Definition", "Revision",     "Nomenclature",
                                        "description",  "partNumber", "definition",   "revision",
                                        "nomenclature", "DB_PART_NO", "DB_PART_NAME", "DB_PART_DESC",
                                        "DB_PART_REV",  "DB_UNITS",   "DB_PART_TYPE"};
  // For a part or product these two names are not standard: "s_Source" then goes on to the user
  // properties.
  static const char* const kForeignOnly[] = {"Source", "DescriptionRef"};
  // The length is tested first so that SubString does not ask for two characters of a shorter
  // name. Attributes typed with another letter than "s" are not standard, whatever their name.
  if (name.GetLengthInChar() < 2 || name.SubString(0, 2) != "s_") return false;
  for (const char* standard : kShared)
    if (attribute == standard) return true;
  if (foreign)
    for (const char* standard : kForeignOnly)
      if (attribute == standard) return true;
  return false;
}

// The parameter's name behind a marker and its one separator, cut at the
// marker's length as the PDM side writes it ("CATIARefParam.Mass" gives "Mass").
CATUnicodeString parameterName(const CATUnicodeString& shortName, const CATUnicodeString& marker) {
  // The extra 1 is the separator. "CATIARefParam" has 13 characters, so the name starts at index
  // 14; "CATIARefParam.Mass" has 18, which leaves 4 for "Mass".
  const int from = marker.GetLengthInChar() + 1;
  const int length = shortName.GetLengthInChar() - from;
  // A marker with nothing behind it gives an empty name instead of a negative length: for
  // "CATIARefParam" alone the length is 13 - 14 = -1.
  return length > 0 ? shortName.SubString(from, length) : CATUnicodeString();
}

// The answer's attributes sorted by where they go.
struct ReferenceWrites {
  // The two lists are matched by position, so each name must be appended together with its value.
  CATListValCATUnicodeString propertyNames, propertyValues;
  // These three also keep the type letter of each attribute, which their writers need beside name
  // and value.
  Attributes user, referenceParameters, partParameters;
};

// Puts each attribute of the answer where it belongs. The order of the tests decides: description,
// skipped names, electrical parameters, standard properties, marked parameters, and what is left
// becomes a user property. A new test must be placed with the earlier returns in mind.
void sortAttributes(TYPVectorCATUnicodeString* mapping, const CATUnicodeString& prefix, bool foreign,
                    ReferenceWrites& out) {
  forEachPair(mapping, [&](const CATUnicodeString& name, const CATUnicodeString& value) {
    // Values of 255 characters or more are left out of the journal, but are sorted like the
    // others.
    if (value.GetLengthInChar() < 255)
      journal()->writeMsg("Mapping attribute name = %s value = %s", name.CastToCharPtr(),
                          value.CastToCharPtr());
    // This does not end the treatment of the attribute: "s_description" gives its value to
    // "DescriptionRef" here and is added once more as "description" by the standard test below. It
    // also stands before the type test, so an untyped name can still supply the description.
    if (contains(name, kDescriptionWord) && !contains(name, prefix)) {
      out.propertyNames.Append("DescriptionRef");
      out.propertyValues.Append(value);
    }
    // Attributes with the OEM prefix and names without a type letter go no further; the type
    // letter is needed for the parameters below.
    if (hasOemPrefix(name, prefix) || !isTyped(name)) {
      journal()->writeMsg("Mapping attribute is skipped");
      return;
    }
    const CATUnicodeString shortName = attributeName(name);
    // Position 0 means the short name begins with the prefix. Foreign documents are exempt, so
    // there the same name is sorted like any other.
    if (!foreign && shortName.SearchSubString(RQ3CAACmdSaveUtility::_CteELEC_PARAMETER_PREFIX) == 0) {
      journal()->writeMsg("Mapping %s is electrical parameter, skip", name.CastToCharPtr());
      return;
    }
    // The attribute is written as a property of the reference and must not appear a second time as
    // a user property. The journal's "skipped" refers to the parameters only.
    if (isStandardName(name, shortName, foreign)) {
      out.propertyNames.Append(shortName);
      out.propertyValues.Append(value);
      journal()->writeMsg("Mapping attribute is skipped");
      return;
    }
    const CATUnicodeString type = name.SubString(0, 1);
    // "s_CATIARefParam.Mass" with value "12" is added as reference parameter "Mass", value "12",
    // type "s". The reference marker is tested before the part marker, so it wins if a name has
    // both.
    if (contains(shortName, kRefParamMarker))
      out.referenceParameters.add(parameterName(shortName, kRefParamMarker), value, type);
    else if (!foreign && contains(shortName, kPartParamMarker))
      out.partParameters.add(parameterName(shortName, kPartParamMarker), value, type);
    else
      out.user.add(shortName, value, type);
  });
}

}  // namespace

// ---- Phase 3: the answer into the reference -------------------------------------------

long RQ3CAACmdSaveUtility::updateReferenceProperties(CATIProduct* rootProduct, CATUnicodeString extension,
                                                     RQ3CAAVekDocument* document, unsigned char& needUpdate) {
  // The answer is first sorted in memory, then written in steps: outdated user properties removed,
  // reference properties, user properties, and last the knowledge parameters, which need the
  // reference's specification object. The early returns skip the later steps.
  EMHOperation op(_CteCLASS_NAME, "updateReferenceProperties", EMHOperation::kReturnRecord);
  if (!rootProduct) return op.fail(kNullArgument, "ipi_root_product", E_FAIL);
  if (!document) return op.fail(kNullArgument, "ip_document", E_FAIL);
  const CATUnicodeString prefix = _p_environment ? _p_environment->getOemPrefix() : CATUnicodeString();
  const bool partOrProduct = sameName(extension, "CATPart") || sameName(extension, "CATProduct");
  // Every extension other than these two counts as foreign here, a drawing's too; the next test
  // decides whether such a document is treated at all.
  const bool foreign = !partOrProduct;
  // A document that is neither part nor product is written only if it is marked as a foreign file
  // and the configuration manages foreign files on save. Otherwise the product stays untouched and
  // the result is 0, not a failure.
  if (foreign &&
      !(document->isAForeignFile() && _p_environment && _p_environment->manageForeignFilesOnSave())) {
    journal()->writeMsg("Does not manage update of reference properties on object %s",
                        extension.CastToCharPtr());
    return op.end(0L);
  }

  TYPVectorCATUnicodeString* mapping = nullptr;
  document->getMappingAttributes(mapping);
  ReferenceWrites writes;
  // Sorting comes before any write because the removal below must know which user properties the
  // answer still holds.
  sortAttributes(mapping, prefix, foreign, writes);

  // Values the answer no longer carries must not stay on the product.
  for (const char* name : {"QOF_DatasetUid", "QOF_DatasetLastVersion", "QOF_ItemRevName"})
    if (!writes.user.holds(name) && _p_tools) _p_tools->RemoveProperty(rootProduct, name);

  long rc = 0;
  if (_p_doc_properties) {
    const char* writer = foreign ? "setReferencePropertiesForForeignFile" : "setReferenceProperties";
    rc = foreign ? _p_doc_properties->setReferencePropertiesForForeignFile(rootProduct, writes.propertyNames,
                                                                           writes.propertyValues)
                 : _p_doc_properties->setReferenceProperties(rootProduct, writes.propertyNames,
                                                             writes.propertyValues);
    // A failure is recorded, and the user properties are still written.
    if (rc < 0) op.fail(kCallFailed, writer);
  }
  rc = _p_tools ? _p_tools->setUserProperties(rootProduct, writes.user.names, writes.user.values,
                                              writes.user.types)
                : E_FAIL;
  if (rc < 0) op.fail(kCallFailed, "setUserProperties");
  // Without marked attributes there is no need to look up the reference and its specification
  // object.
  if (writes.referenceParameters.size() == 0 && writes.partParameters.size() == 0) return op.end(rc);

  // The parameters belong to the reference, not to the product passed in. The smart pointer
  // releases it on every return below.
  CATIProduct_var reference = rootProduct->GetReferenceProduct();
  CATUnicodeString instanceName;
  if (reference != NULL_var && _p_tools)
    _p_tools->getPrdInstanceNameWithoutNewLines(static_cast<CATIProduct*>(reference), instanceName);
  // Building the handler from the base object queries the reference for CATISpecObject; it stays
  // null if the reference does not offer that interface.
  CATISpecObject_var specification =
      reference == NULL_var ? CATISpecObject_var() : CATISpecObject_var(CATBaseUnknown_var(reference));
  // Without a specification object the parameters cannot be written; the result is still that of
  // the user properties.
  if (specification == NULL_var) {
    journal()->writeMsg("pi_spec_obj_ref = NULL.\n");
    return op.end(rc);
  }
  if (writes.referenceParameters.size() > 0 && _p_doc_properties)
    rc = _p_doc_properties->setReferenceProductParameters(
        instanceName, static_cast<CATISpecObject*>(specification), writes.referenceParameters.names,
        writes.referenceParameters.values, writes.referenceParameters.types);
  if (writes.partParameters.size() > 0 && _p_doc_properties) {
    CATUnicodeString fullPath;
    document->getFullPathName(fullPath);
    // Starts as new, so that without a cache manager the part counts as changed and its parameters
    // are written.
    EnumModifiedFlag status = MODIFIED_FLAG_NEW;
    if (_p_cache_manager) _p_cache_manager->getModifiedStatus(fullPath, status);
    // An unchanged part keeps its parameters unless the configuration asks otherwise.
    if (status == MODIFIED_FLAG_NOT_MODIFIED &&
        !(_p_environment && _p_environment->isManageParamsOnNonModifiedItems()))
      return op.end(rc);
    // This is the one place where needUpdate is handed on. On every other path the caller's value
    // stays as it was, so the caller must set it before the call.
    rc = _p_doc_properties->setMechanicalPartParameters(
        instanceName, static_cast<CATISpecObject*>(specification), writes.partParameters.names,
        writes.partParameters.values, writes.partParameters.types, needUpdate);
  }
  return op.end(rc);
}

// ---- Phase 3: the occurrence identities into the instances ------------------------------

long RQ3CAACmdSaveUtility::instancePropertiesManagement(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Visits the absolute occurrences of each work space and writes their identity into the CATIA
  // instances. A work space or occurrence that cannot be treated is noted and passed over, so the
  // rest still gets its properties.
  EMHOperation op(_CteCLASS_NAME, "instancePropertiesManagement", EMHOperation::kReturnRecord);
  if (!workspaces) return op.fail(kNullArgument, "ip_list_wsp", E_FAIL);
  const bool mapping = _p_environment && _p_environment->manageOccmappCorproperties();
  // Has an effect only when the mapping above is switched on, as it is passed to that call alone.
  const unsigned char create = _p_environment ? _p_environment->createCatiaInstancePropertiesForOccmapp() : 0;
  journal()->writeMsg("Number of workspaces: %d", workspaces->size());
  long rc = 0;
  for (int w = 0; w < workspaces->size(); ++w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    if (!workspace) {
      op.fail(kNullObject, "p_current_wsp");
      continue;
    }
    journal()->writeMsg("Treating workspace: %s", workspace->get_UID().CastToCharPtr());
    TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
    // An empty list is treated like a failed call: it is recorded and the next work space follows.
    if (workspace->getWorkSpaceAbsolutes(occurrences) < 0 || !occurrences || occurrences->size() == 0) {
      op.fail(kCallFailed, "getWorkSpaceAbsolutes");
      // The vector belongs to this loop, which deletes it here and after the normal pass; deleting
      // a null pointer does nothing.
      delete occurrences;
      continue;
    }
    journal()->writeMsg("Number of absolute occurrences: %d", occurrences->size());
    for (int i = 0; i < occurrences->size(); ++i) {
      RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
      if (!occurrence) {
        journal()->writeMsg("Unable to retrieve absolute occurrence at indice %d", i);
        continue;
      }
      rc = updateInstancePropertiesInFirstProductContext(workspace, occurrence);
      // Runs after the write in the parent's context and even if that one failed; rc then holds
      // this call's result.
      if (mapping) rc = occurrence->updateInstancePropertiesInRelativeContext(create);
    }
    delete occurrences;
  }
  return op.end(rc);
}

// Finds the instance that stands for the occurrence within its parent's product and has the
// occurrence's UID written into it.
long RQ3CAACmdSaveUtility::updateInstancePropertiesInFirstProductContext(
    RQ3CAAVekWorkSpace* workspace, RQ3CAAVekAbsoluteOccurrence* occurrence) {
  EMHOperation op(_CteCLASS_NAME, "updateInstancePropertiesInFirstProductContext", EMHOperation::kQuiet);
  if (!workspace || !occurrence) return op.fail(kNullArgument, "ip_wsp OR ip_absocc", E_FAIL);
  // Read from the created flag and passed down unchanged as the rewrite argument of
  // setInstanceProperties.
  const unsigned char rewrite = occurrence->getBooleanProperty(kOccurrenceCreated);
  CATIProduct* product = nullptr;
  occurrence->get_CATIAProduct(product);
  if (!product) return op.fail(kCallFailed, "RQ3CAAVekAbsoluteOccurrence::get_CATIAProduct", E_FAIL);
  RQ3CAAVekDocument* document = nullptr;
  occurrence->getAbsoluteDocument(document);
  // An occurrence without a document is left alone and gives 0. The document serves as a condition
  // only: updateInstanceProperties does not use it.
  if (!document) {
    journal()->writeMsgDev("getAbsoluteDocument is failed.");
    return op.end(0L);
  }
  // The context is the parent occurrence's product, or the work space's root
  // for an occurrence of the first level.
  CATIProduct* context = nullptr;
  RQ3CAAVekAbsoluteOccurrence* parent = nullptr;
  occurrence->getParentAbsolute(parent);
  if (parent)
    parent->get_CATIAProduct(context);
  else
    workspace->get_ActiveProduct(context);
  // No context means no place to look for the instance; the occurrence is passed over without a
  // failure.
  if (!context) {
    journal()->writeMsg("pi_firstproduct_parent is NULL");
    return op.end(0L);
  }
  CATIProduct* instance = nullptr;
  long rc = _p_tools ? _p_tools->getInstanceOfInContext(product, context, instance) : E_FAIL;
  if (rc < 0 || !instance) {
    op.fail(kCallFailed, "RQ3CAAToolsCommon::getInstanceOfInContext");
    if (instance) instance->Release();
    // A call that succeeds but finds no instance must not look like success: rc 0 with a null
    // instance becomes E_FAIL.
    return op.end(rc < 0 ? rc : E_FAIL);
  }
  rc = updateInstanceProperties(instance, occurrence, document, rewrite);
  if (rc < 0) op.fail(kCallFailed, "updateInstanceProperties");
  // The instance found above is released here once written, and in the failure branch before its
  // return; a new return in between must release it too.
  instance->Release();
  return op.end(rc);
}

// Writes a single property, "DescriptionInst", with the occurrence's UID as its value.
long RQ3CAACmdSaveUtility::updateInstanceProperties(CATIProduct* instance,
                                                    RQ3CAAVekAbsoluteOccurrence* occurrence,
                                                    RQ3CAAVekDocument*, unsigned char rewrite) {
  const EMHOperation op(_CteCLASS_NAME, "updateInstanceProperties", EMHOperation::kUntraced);
  if (!instance || !occurrence || !_p_tools) return E_FAIL;
  // The same one name for every instance: its list is made once.
  static const CATListValCATUnicodeString names = [] {
    CATListValCATUnicodeString list(1);
    list.Append(kDescriptionInst);
    return list;
  }();
  CATListValCATUnicodeString values(1);
  // Must stay parallel to the list of names: one name, one value.
  values.Append(occurrence->getStringProperty(kOccurrenceUid));
  const long rc = _p_tools->setInstanceProperties(instance, names, values, rewrite);
  if (rc < 0) op.fail(kCallFailed, "setInstanceProperties");
  return rc;
}

// ---- Phase 2: the instance as CATIA shows it, for the PDM side --------------------------

long RQ3CAACmdSaveUtility::storeRelativeInstancePropertiesValues(RQ3CAAVekRelativeOccurrence* relative,
                                                                 CATIProduct* instance) {
  // Reads the instance's name, description, activation state and the integration's own properties,
  // and adds them to the relative occurrence under one list name. A value that cannot be read is
  // left out and the others still follow.
  EMHOperation op(_CteCLASS_NAME, "storeRelativeInstancePropertiesValues", EMHOperation::kQuiet);
  if (!relative || !instance || !_p_tools) return op.end(E_FAIL);
  const CATUnicodeString list("Mapping_Inst_CATIA");
  CATUnicodeString name;
  if (SUCCEEDED(instance->GetPrdInstanceName(name))) {
    // Line breaks are dropped, not replaced by a blank: "Bolt", a line break and "1" become
    // "Bolt1".
    name.ReplaceAll("\r", "");
    name.ReplaceAll("\n", "");
    relative->addDynamicProperty(list, "_InstanceName", name, 0);
  }
  CATUnicodeString description;
  if (SUCCEEDED(_p_tools->getProductInstanceDescription(instance, description))) {
    // Below a component the description keeps the integration's lines: they
    // belong to the component's reference.
    CATIProduct_var father = instance->GetFatherProduct();
    // The null test must come first, as isComponent needs a father. An instance without father is
    // cleaned like one below an ordinary product.
    if (father == NULL_var || !_p_tools->isComponent(static_cast<CATIProduct*>(father)))
      _p_tools->cleanInstanceDescription(description);
    // Comes after the cleaning, which still has to see the description with its real line breaks.
    UTILString::replaceNewLineForMappings(description);
    relative->addDynamicProperty(list, "_DescriptionInst", description, 0);
  }
  unsigned char exists = 0;
  RQ3CAAToolsInstanceProperty::EnumPropertyType type = RQ3CAAToolsInstanceProperty::PROPERTY_NONE;
  CATUnicodeString value;
  // The call can succeed although the instance lacks the attribute, so the exists flag is tested
  // as well.
  if (SUCCEEDED(RQ3CAAToolsInstanceProperty::getAttribute(instance, "_ComponentActivationState", exists, type,
                                                          value)) &&
      exists)
    relative->addDynamicProperty(list, "_ComponentActivationState", value, 0);
  CATListValCATUnicodeString names, values;
  const long rc =
      RQ3CAAToolsInstanceProperty::getAllKlixInstancePropertiesNamesAndValues(instance, names, values);
  // CATIA lists count from 1. Stopping at the shorter list keeps the pairs whole: three names and
  // two values give two properties.
  for (int i = 1; i <= names.Size() && i <= values.Size(); ++i)
    relative->addDynamicProperty(list, names[i], values[i], 0);
  // The result is that of reading the integration's own properties; a missing name or description
  // does not change it.
  return op.end(rc);
}

// ---- The parents of a part saved early ------------------------------------------------

long RQ3CAACmdSaveUtility::setParentAsStandBy(RQ3CAAVekItem* item) {
  // Goes from the item to its absolute occurrences, from each of these to its parent components,
  // and sets the stand-by mark on each parent's default document.
  EMHOperation op(_CteCLASS_NAME, "setParentAsStandBy", EMHOperation::kReturnRecord);
  if (!item) return op.fail(kNullArgument, "ip_item", E_FAIL);
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  if (FAILED(item->getAbsoluteOccurrences(occurrences)) || !occurrences || occurrences->size() == 0) {
    delete occurrences;
    // An item without occurrences has no parents to mark: this is recorded, but the caller gets 0
    // and can go on.
    return op.fail(kCallFailed, "getAbsoluteOccurrences", 0L);
  }
  for (int i = 0; i < occurrences->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
    // A null occurrence and an occurrence without a parent map take the same path: recorded, then
    // the next one.
    TYPMapCATUnicodeStringPVoid* parents = occurrence ? occurrence->getAllParentComponents() : nullptr;
    if (!parents) {
      op.fail(kCallFailed, "getAllParentComponents");
      continue;
    }
    for (void* object = parents->beginObject(); object; object = parents->nextObject()) {
      auto* component = static_cast<VekComponent*>(object);
      // Reset for each parent, so a component of neither class below marks nothing, least of all
      // the previous parent's document.
      RQ3CAAVekDocument* document = nullptr;
      // The map holds untyped pointers, so the class is asked for before each cast. An occurrence
      // leads to its document through its item, a work space gives its own.
      if (component->instanceOf(_CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
        RQ3CAAVekItem* parentItem = nullptr;
        static_cast<RQ3CAAVekAbsoluteOccurrence*>(component)->getAbsoluteItem(parentItem);
        if (!parentItem) {
          op.fail(kCallFailed, "getAbsoluteItem");
          // Continues with the next parent, not the next occurrence; the map is still deleted
          // after the inner loop.
          continue;
        }
        parentItem->getItemDefaultDocument(document);
      } else if (component->instanceOf(_CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
        static_cast<RQ3CAAVekWorkSpace*>(component)->getWorkSpaceDefaultDocument(document);
      }
      // A parent shared by several occurrences is met more than once and simply receives the same
      // value again.
      if (document) document->setAsStandBy(1);
    }
    // Each occurrence hands over its own map, deleted only after the walk because beginObject and
    // nextObject run on it.
    delete parents;
  }
  delete occurrences;
  return op.end(0L);
}
