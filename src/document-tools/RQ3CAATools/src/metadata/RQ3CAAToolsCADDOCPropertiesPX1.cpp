// The PX1 variant: the reference properties go to the product's xPDM item as
// named properties.
#include "RQ3CAAToolsCADDOCPropertiesPX1.h"

#include <new>

#include "CATIProduct.h"
#include "RQ3CAACATIxPDMItem.h"
#include "RQ3CAACATxPDMTools.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "WinError.h"

CATImplementClass(RQ3CAAToolsCADDOCPropertiesPX1, Implementation, RQ3CAAToolsCADDOCProperties, CATNull);

const CATUnicodeString RQ3CAAToolsCADDOCPropertiesPX1::_CteCLASS_NAME("RQ3CAAToolsCADDOCPropertiesPX1::");

using rq3tools::journal;

void RQ3CAAToolsCADDOCPropertiesPX1::createInstance() {
  if (RQ3CAAToolsCADDOCProperties* made = new (std::nothrow) RQ3CAAToolsCADDOCPropertiesPX1)
    setSingleton(made);
}

namespace {

// A name of a call, the item's property it goes to and its journal line.
struct Property {
  // The address of the shared constant, not a copy. Taking it does not need the string to be
  // constructed yet, so the table does not depend on initialisation order, and the writer can
  // recognise a row by comparing addresses.
  const CATUnicodeString* name;
  const char* itemKey;
  // Used as the format of writeMsg with the value as sole argument, so a row needs exactly one %s
  // here.
  const char* line;
  bool document, foreign;  // in a CATIA document's call, in a foreign file's
};

// Two rows may lead to one item property: the lower-case source name counts in a document's call,
// the other one in a foreign file's, and both write CN_SOURCE. A name without a row for the kind
// of call is skipped, so a new property needs only a row here.
const Property kProperties[] = {
    {&_CtePART_NUMBER_CAMEL, "CN_PART_NUMBER", "Set Part Number to [%s]", true, false},
    {&_CteDEFINITION_LOWER, "CN_DEFINITION", "Set Definition to [%s]", true, true},
    {&_CteDEFINITION, "CN_DEFINITION", "Set Definition to [%s]", false, true},
    {&_CteREVISION_LOWER, "CN_REVISION", "Set Revision to [%s]", true, true},
    {&_CteREVISION, "CN_REVISION", "Set Revision to [%s]", false, true},
    {&_CteNOMENCLATURE_LOWER, "CN_NOMENCLATURE", "Set Nomenclature to [%s]", true, true},
    {&_CteNOMENCLATURE, "CN_NOMENCLATURE", "Set Nomenclature to [%s]", false, true},
    {&_CteSOURCE_LOWER, "CN_SOURCE", "Set Source to [%s]", true, false},
    {&_CteSOURCE, "CN_SOURCE", "Set Source to [%s]", false, true},
    {&_CteDESCRIPTION_REF, "CN_DESCRIPTIONREF", "Set DescriptionRef to [%s]", true, true},
};

// The product's item (counted), or null after reporting it.
RQ3CAACATIxPDMItem* itemOf(const EMHOperation& op, CATIProduct* product) {
  RQ3CAACATIxPDMItem* item = nullptr;
  // Success alone is not enough: a call that succeeds without giving an item is reported as a
  // failure too. A returned item must be released by the caller.
  if (FAILED(RQ3CAACATxPDMTools::getPDMItem(product, item)) || !item) {
    op.fail(9003, "RQ3CAACATxPDMTools::getPDMItem");
    return nullptr;
  }
  return item;
}

// Gets the item once, then looks up each name in kProperties and sets the matching item property.
// A failed SetProperty is reported and the loop goes on, so one refused value does not keep the
// others from being written.
HRESULT writeProperties(const EMHOperation& op, CATIProduct* product, const CATListValCATUnicodeString& names,
                        const CATListValCATUnicodeString& values, bool foreign) {
  RQ3CAACATIxPDMItem* item = itemOf(op, product);
  if (!item) return E_FAIL;
  HRESULT rc = S_OK;
  for (int i = 1; i <= names.Size() && i <= values.Size(); ++i) {
    const Property* found = nullptr;
    // The first row that fits both the name and the kind of call wins; once found is set, the
    // remaining rows are not compared.
    for (const Property& p : kProperties)
      if (!found && names[i] == *p.name && (foreign ? p.foreign : p.document)) found = &p;
    // A name without a row counts as done and resets the result. The returned code is therefore
    // that of the last pair walked: a failed revision followed by an unknown name gives S_OK, with
    // the failure left in the report.
    if (!found) {
      rc = S_OK;
      continue;
    }
    CATUnicodeString value = values[i];
    // Compares addresses, not texts: this is the row of the description, the one value whose
    // characters are replaced before it is journalled and written.
    if (found->name == &_CteDESCRIPTION_REF) RQ3CAAToolsCommon::replaceCharsForMappings(value);
    journal()->writeMsg(found->line, value.CastToCharPtr());
    rc = item->SetProperty(found->itemKey, value);
    if (FAILED(rc)) op.fail(9003, "RQ3CAACATIxPDMItem::SetProperty");
  }
  // The single release of the counted item. A return added inside the loop would have to release
  // it as well.
  item->Release();
  return rc;
}

}  // namespace

// Goes straight to the item with the same property key as the table's part number row, and writes
// without comparing with the present value first.
HRESULT RQ3CAAToolsCADDOCPropertiesPX1::updatePartNumber(CATIProduct* product,
                                                         const CATUnicodeString& partNumber) {
  EMHOperation op(_CteCLASS_NAME, "updatePartNumber");
  RQ3CAACATIxPDMItem* item = itemOf(op, product);
  // itemOf has already reported the failure, so only the end is left to record.
  if (!item) return op.end(E_FAIL);
  journal()->writeMsg("Set Part Number to [%s]", partNumber.CastToCharPtr());
  const HRESULT rc = item->SetProperty("CN_PART_NUMBER", partNumber);
  item->Release();
  return op.end(rc);
}

// Both setters journal under one name.
HRESULT RQ3CAAToolsCADDOCPropertiesPX1::setReferenceProperties(CATIProduct* product,
                                                               CATListValCATUnicodeString& names,
                                                               CATListValCATUnicodeString& values) {
  EMHOperation op(_CteCLASS_NAME, "setProductProperties");
  return op.end(writeProperties(op, product, names, values, false));
}

HRESULT RQ3CAAToolsCADDOCPropertiesPX1::setReferencePropertiesForForeignFile(
    CATIProduct* product, CATListValCATUnicodeString& names, CATListValCATUnicodeString& values) {
  EMHOperation op(_CteCLASS_NAME, "setProductProperties");
  return op.end(writeProperties(op, product, names, values, true));
}
