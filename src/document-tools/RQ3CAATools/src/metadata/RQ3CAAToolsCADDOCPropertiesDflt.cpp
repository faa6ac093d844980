// The Dflt variant: the reference properties go to CATIA's own product
// properties (CATIProduct for the part number, CATIPrdProperties for the rest).
#include "RQ3CAAToolsCADDOCPropertiesDflt.h"

#include <new>

#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "WinError.h"

CATImplementClass(RQ3CAAToolsCADDOCPropertiesDflt, Implementation, RQ3CAAToolsCADDOCProperties, CATNull);

const CATUnicodeString RQ3CAAToolsCADDOCPropertiesDflt::_CteCLASS_NAME("RQ3CAAToolsCADDOCPropertiesDflt::");

using rq3tools::journal;
using rq3tools::query;

// With nothrow a failed allocation gives null instead of an exception, and setSingleton is then
// not called, so the singleton stays as it was.
void RQ3CAAToolsCADDOCPropertiesDflt::createInstance() {
  if (RQ3CAAToolsCADDOCProperties* made = new (std::nothrow) RQ3CAAToolsCADDOCPropertiesDflt)
    setSingleton(made);
}

namespace {

// Ignored stands both for unknown names and for known names the kind of call does not take, so the
// writer skips them in one case.
enum class Key { Ignored, PartNumber, Definition, Revision, Nomenclature, Source, DescriptionRef };

// One name of a call: the property it writes, and whether a failure is reported.
struct Written {
  Key key;
  // False only silences the report: the failed code still reaches the writer's result.
  bool reported;
};

// The names of a CATIA document's call, and those of a foreign file's (which
// get no part number and also take the capitalised names, whose failures go
// unreported).
Written keyOf(const CATUnicodeString& name, bool foreign) {
  // The foreign flag turns this name into Ignored instead of leaving it to the last return, so a
  // foreign file's call leaves the product's part number as it is.
  if (name == _CtePART_NUMBER_CAMEL) return {foreign ? Key::Ignored : Key::PartNumber, true};
  if (name == _CteDEFINITION_LOWER) return {Key::Definition, true};
  if (name == _CteREVISION_LOWER) return {Key::Revision, true};
  if (name == _CteNOMENCLATURE_LOWER) return {Key::Nomenclature, true};
  if (name == _CteSOURCE_LOWER) return {foreign ? Key::Ignored : Key::Source, true};
  if (name == _CteDESCRIPTION_REF) return {Key::DescriptionRef, true};
  // The capitalised names count for foreign files only. With _CteDEFINITION a foreign call gets
  // Definition unreported, while a CATIA document's call falls through to Ignored.
  if (foreign && name == _CteDEFINITION) return {Key::Definition, false};
  if (foreign && name == _CteREVISION) return {Key::Revision, false};
  if (foreign && name == _CteNOMENCLATURE) return {Key::Nomenclature, false};
  if (foreign && name == _CteSOURCE) return {Key::Source, false};
  return {Key::Ignored, false};
}

// Resolves the product to its reference, then walks names and values side by side and lets keyOf
// choose the setter. Failures are reported on the caller's op, but ending op is left to the
// caller, which passes the result returned here to op.end.
HRESULT writeReferenceProperties(const EMHOperation& op, CATIProduct* product,
                                 const CATListValCATUnicodeString& names,
                                 const CATListValCATUnicodeString& values, bool foreign) {
  if (!product) {
    op.fail(9001, "ipi_catiproduct");
    return E_FAIL;
  }
  // Part number, definition and the like belong to the reference, so a write through one instance
  // shows on all instances of that reference.
  CATIProduct_var reference = product->GetReferenceProduct();
  if (!reference) {
    op.fail(9002, "sp_reference_product");
    return E_FAIL;
  }
  CATIPrdProperties_var properties = query<CATIPrdProperties>(reference);
  if (!properties) {
    op.fail(9002, "pi_cati_prd_properties");
    return E_FAIL;
  }
  HRESULT rc = S_OK;
  // CATIA lists count from 1. The double bound stops at the shorter list: with three names and two
  // values the third name is not looked at.
  for (int i = 1; i <= names.Size() && i <= values.Size(); ++i) {
    const Written w = keyOf(names[i], foreign);
    // A copy, because values is const and the description's character replacement changes the text
    // in place.
    CATUnicodeString value = values[i];
    const char* setter = nullptr;
    switch (w.key) {
      case Key::Ignored:
        continue;
      case Key::PartNumber:
        journal()->writeMsg("SetPartNumber to [%s]", value.CastToCharPtr());
        // The part number takes no part in rc: continue skips the failure test below and leaves
        // the result of an earlier setter standing.
        reference->SetPartNumber(value);
        continue;
      case Key::Source:
        journal()->writeMsg("SetSource");
        continue;
      case Key::Definition:
        journal()->writeMsg("SetDefinition to [%s]", value.CastToCharPtr());
        rc = properties->SetDefinition(value);
        setter = "SetDefinition";
        break;
      case Key::Revision:
        journal()->writeMsg("SetRevision to [%s]", value.CastToCharPtr());
        rc = properties->SetRevision(value);
        setter = "SetRevision";
        break;
      case Key::Nomenclature:
        journal()->writeMsg("SetNomenclature to [%s]", value.CastToCharPtr());
        rc = properties->SetNomenclature(value);
        setter = "SetNomenclature";
        break;
      case Key::DescriptionRef:
        // Replaced before the journal line is written, so the journal shows the text that really
        // goes to the property.
        RQ3CAAToolsCommon::replaceCharsForMappings(value);
        journal()->writeMsg("SetDescriptionRef to [%s]", value.CastToCharPtr());
        rc = properties->SetDescriptionRef(value);
        setter = "SetDescriptionRef";
        break;
    }
    // Only cases that left the switch by break come here, so setter is set and rc belongs to this
    // pair.
    if (FAILED(rc) && w.reported) op.fail(9003, setter);
  }
  // The result of the last setter that assigned rc, or S_OK if none did. When the definition fails
  // and a later revision succeeds, the caller gets the revision's code and the failure is found
  // only in the report.
  return rc;
}

}  // namespace

// Works on the product it is given, without going to the reference as the list writer does.
HRESULT RQ3CAAToolsCADDOCPropertiesDflt::updatePartNumber(CATIProduct* product,
                                                          const CATUnicodeString& partNumber) {
  EMHOperation op(_CteCLASS_NAME, "updatePartNumber");
  if (!product) return op.fail(9001, "ipi_cati_product", E_FAIL);
  // An equal number is not set again, so the product is not modified without need.
  if (product->GetPartNumber() != partNumber) product->SetPartNumber(partNumber);
  return op.end(S_OK);
}

HRESULT RQ3CAAToolsCADDOCPropertiesDflt::setReferenceProperties(CATIProduct* product,
                                                                CATListValCATUnicodeString& names,
                                                                CATListValCATUnicodeString& values) {
  EMHOperation op(_CteCLASS_NAME, "setReferenceProperties");
  return op.end(writeReferenceProperties(op, product, names, values, false));
}

HRESULT RQ3CAAToolsCADDOCPropertiesDflt::setReferencePropertiesForForeignFile(
    CATIProduct* product, CATListValCATUnicodeString& names, CATListValCATUnicodeString& values) {
  EMHOperation op(_CteCLASS_NAME, "setReferencePropertiesForForeignFile");
  return op.end(writeReferenceProperties(op, product, names, values, true));
}
