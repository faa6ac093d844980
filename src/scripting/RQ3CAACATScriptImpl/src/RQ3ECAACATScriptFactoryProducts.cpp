// The scripting object's methods of products, parameters and properties: the
// PDM attributes a script writes into CATIA (parameters, user and instance
// properties, descriptions, part numbers), a product's work mode, mask,
// flexibility, position and access rights, and the names and shape paths of
// products.
#include <cmath>
#include <locale>
#include <sstream>

#include "CATDocument.h"
#include "CATIABase.h"
#include "CATIADocument.h"
#include "CATIAProduct.h"
#include "CATIAProducts.h"
#include "CATIBlockMovable.h"
#include "CATIModelEvents.h"
#include "CATIMovable.h"
#include "CATIPartRequest.h"
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "CATIPrtPart.h"
#include "CATIRedrawEvent.h"
#include "CATISpecObject.h"
#include "CATMathTransformation.h"
#include "CATModify.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAACATScriptHeld.h"
#include "RQ3CAACATScriptOperation.h"
#include "RQ3CAALocaleEnv.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsInstanceProperty.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3ECAACATScriptFactory.h"
#include "UTILLog.h"
#include "UTILString.h"

using Op = RQ3CAACATScriptOperation;

namespace {

// Script codes of the work modes, in the order of the scripts' table.
const EnumWorkMode kWorkModes[] = {WORK_MODE_NONE, WORK_MODE_DEFAULT, WORK_MODE_DESIGN, WORK_MODE_VISU,
                                   WORK_MODE_BREP};
// Taken from the table itself, so a mode appended there is at once accepted by setWorkMode and
// found by getWorkMode. The codes now run from 0 to 4. Scripts pass these positions as numbers, so
// an insertion or a reorder would change what existing scripts ask for.
const int kWorkModeCount = sizeof(kWorkModes) / sizeof(kWorkModes[0]);

// The flexibility results.
const double kDone = 0, kFlexibleOrNoParent = 1, kNotChangeable = 5;

// The parameter pairs of a script (name entry, value, ...) as three lists:
// an entry holding the prefix gives its name (after the prefix and one
// separator), the value and its type code (the entry's first character).
void parameterLists(const CATListValCATUnicodeString& pairs, const char* prefix,
                    CATListValCATUnicodeString& names, CATListValCATUnicodeString& values,
                    CATListValCATUnicodeString& types) {
  // Worked example with the prefix "CATIARefParam" (13 characters) and the entry
  // "sCATIARefParam_Length": the prefix is found at 1, the name starts at 1 + 13 + 1 = 15 and
  // takes the remaining 21 - 15 = 6 characters, "Length". The type is "s". The "_" is stepped over
  // without being looked at.
  const int prefixLength = CATUnicodeString(prefix).GetLengthInChar();
  // Lists count from 1 and an entry sits at each odd place. With five texts the loop handles 1 and
  // 3; the fifth has no value and is left out.
  for (int i = 1; i + 1 <= pairs.Size(); i += 2) {
    const CATUnicodeString& entry = pairs[i];
    const int at = entry.SearchSubString(prefix);
    // Entries without this prefix are passed over, so one list of pairs can carry entries meant
    // for another writer. The three lists stay parallel because a skipped entry adds to none of
    // them.
    if (at < 0) continue;
    const int nameAt = at + prefixLength + 1;
    names.Append(entry.SubString(nameAt, entry.GetLengthInChar() - nameAt));
    values.Append(pairs[i + 1]);
    types.Append(entry.SubString(0, 1));
  }
}

// The writers of methods 14 and 15, around the process log of the given file.
HRESULT setProductParameters(Op& op, const CATBSTR& iLogFile, CATIAProduct* iProduct,
                             const CATSafeArrayVariant& iPairs, bool mechanicalPart,
                             CAT_VARIANT_BOOL* oUpdate, double& oStatus) {
  // Resolves the script's product to its reference, sorts the pairs into three lists and hands
  // them to the writer for reference products or for mechanical parts. Whatever fails, control
  // falls through to the end, where the status is set and the process log is closed. A new early
  // return in between would skip both.
  HRESULT rc = S_OK;
  // Null when the caller is setReferenceProductParameters, which has no such result. For parts the
  // flag is false from the start, so the failure paths need not set it.
  if (oUpdate) *oUpdate = Op::flagOut(false);
  if (!iProduct) {
    op.fail(Op::kNullInput, "i_product");
    rc = E_FAIL;
  } else {
    UTILLog::initLogFileName(Op::text(iLogFile));
    Held<CATIProduct> product(iProduct);
    // A good query code becomes the result if there turns out to be nothing to write: no pairs, no
    // entry with the wanted prefix, or no writer. The script then gets status 0.
    rc = product.result();
    if (!product) {
      op.fail(Op::kNullInput, "pi_product");
      rc = E_FAIL;
    } else {
      // The attributes go on the reference product, not on the instance the script passed, so
      // other instances of the same reference show them too.
      CATIProduct_var reference = product->GetReferenceProduct();
      CATUnicodeString owner;
      RQ3CAAToolsCommon tools;
      if (!!reference) tools.getPrdInstanceNameWithoutNewLines(reference, owner);
      // The null handle is sorted out before the cast. A product without a reference thus ends in
      // the same report as a reference that is not a feature.
      Held<CATISpecObject> feature(!!reference ? static_cast<CATBaseUnknown*>(reference) : nullptr);
      CATListValCATUnicodeString pairs, names, values, types;
      if (!feature) {
        // Nothing can be written without the reference's feature.
        op.fail(Op::kNullInput, "pi_spec_obj_ref");
        rc = E_FAIL;
      } else if (Op::texts(iPairs, pairs) && pairs.Size() > 0) {
        // The flag picks the prefix as well as the writer: a part takes its "CATIAPartParam"
        // entries and ignores "CATIARefParam" ones in the same list, and the other way round for a
        // reference product.
        parameterLists(pairs, mechanicalPart ? "CATIAPartParam" : "CATIARefParam", names, values, types);
        RQ3CAAToolsCADDOCProperties* writer = RQ3CAAToolsCADDOCProperties::getInstance();
        if (names.Size() > 0 && writer) {
          if (mechanicalPart) {
            unsigned char update = 0;
            rc = writer->setMechanicalPartParameters(owner, feature.get(), names, values, types, update);
            // The writer's flag goes out whether or not its code is a failure, so a script has to
            // look at the status as well.
            if (oUpdate) *oUpdate = Op::flagOut(update != 0);
          } else {
            rc = writer->setReferenceProductParameters(owner, feature.get(), names, values, types);
          }
        }
      }
    }
  }
  // Derived from the same code that is returned, so the two cannot disagree: 1 for a failure, 0
  // for a success code, S_FALSE included.
  oStatus = FAILED(rc) ? 1 : 0;
  UTILLog::closeLogFile();
  return rc;
}

// The list's first count texts, empty texts where it is shorter.
CATListValCATUnicodeString firstOf(const CATListValCATUnicodeString& list, int count) {
  // For a count of 3 and the list "a", "b" the result is "a", "b" and an empty text; for a count
  // of 1 it is "a" alone. setParameters uses this to bring values and types to the length of the
  // names.
  CATListValCATUnicodeString out;
  for (int i = 1; i <= count; ++i) out.Append(i <= list.Size() ? list[i] : CATUnicodeString());
  return out;
}

// The numbers of a position given as texts (C syntax, "." as decimal point,
// whatever the locale); false unless there are twelve.
bool positionNumbers(const CATListValCATUnicodeString& texts, double numbers[12]) {
  // The count is checked first because the loop reads places 1 to 12 of the list without further
  // tests.
  if (texts.Size() != 12) return false;
  for (int i = 0; i < 12; ++i) {
    std::istringstream in(texts[i + 1].CastToCharPtr());
    // A new stream takes over the global locale, which may use a comma as decimal point. The
    // classic locale makes "12.5" read as 12.5 on such a system too.
    in.imbue(std::locale::classic());
    in >> numbers[i];
    // One text that does not start with a number, an empty one included, rejects the whole
    // position. The array may be partly filled by then, so callers must not use it after false.
    if (in.fail()) return false;
  }
  return true;
}

// The product and every product below it, through the automation interface.
long totalProducts(CATIAProduct* product) {
  // Starts at 1 for the product itself and adds the result of the same count for its children. A
  // product with two children, one of which has three of its own, gives 1 + 1 + (1 + 3) = 6. A
  // part placed twice counts twice, since the walk goes over instances.
  long count = 1;
  CATIAProducts* children = nullptr;
  // A product whose children cannot be had counts as a leaf, so the total stays usable and no
  // error reaches the caller.
  if (FAILED(product->get_Products(children)) || !children) return count;
  CATLONG size = 0;
  children->get_Count(size);
  for (CATLONG i = 1; i <= size; ++i) {
    // Automation collections are indexed from 1 and take the index as a variant, here a 4-byte
    // integer for the position.
    CATVariant index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    CATIAProduct* child = nullptr;
    if (SUCCEEDED(children->Item(index, child)) && child) {
      count += totalProducts(child);
      // Item hands out a counted pointer. It is given back after the recursion, which still needs
      // the child.
      child->Release();
    }
  }
  children->Release();
  return count;
}

// The property type of an instance-property entry's code; none for another code.
RQ3CAAToolsInstanceProperty::EnumPropertyType propertyTypeOf(const CATUnicodeString& code) {
  // Both "s" and "a" end up as string properties. A code that is not listed gives PROPERTY_NONE,
  // which makes updateInstancePropertiesInRelativeContext skip the entry.
  if (code == "s" || code == "a") return RQ3CAAToolsInstanceProperty::PROPERTY_STRING;
  if (code == "i") return RQ3CAAToolsInstanceProperty::PROPERTY_INTEGER;
  if (code == "d") return RQ3CAAToolsInstanceProperty::PROPERTY_REAL;
  if (code == "b") return RQ3CAAToolsInstanceProperty::PROPERTY_BOOLEAN;
  return RQ3CAAToolsInstanceProperty::PROPERTY_NONE;
}

}  // namespace

// ---- Parameters and properties ----------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::setReferenceProductParameters(const CATBSTR& iLogFile,
                                                               CATIAProduct* iProduct,
                                                               const CATSafeArrayVariant& iPairs,
                                                               double& oStatus) {
  // The operation is created first, because the shared writer reports its failures through it
  // under this method's name.
  Op op("setReferenceProductParameters");
  return setProductParameters(op, iLogFile, iProduct, iPairs, false, nullptr, oStatus);
}

HRESULT RQ3ECAACATScriptFactory::setMechanicalPartParameters(const CATBSTR& iLogFile, CATIAProduct* iProduct,
                                                             const CATSafeArrayVariant& iPairs,
                                                             CAT_VARIANT_BOOL& oUpdate, double& oStatus) {
  Op op("setMechanicalPartParameters");
  // Same path as for reference products; the flag switches the prefix and the writer, and the
  // address of oUpdate lets the writer's flag reach the script.
  return setProductParameters(op, iLogFile, iProduct, iPairs, true, &oUpdate, oStatus);
}

// Writes parameters to a drawing, process or analysis document. The branch follows the type text
// the script passes, compared exactly, and not the document's own type, so the caller must keep
// the two in agreement.
HRESULT RQ3ECAACATScriptFactory::setParameters(CATIADocument* iDocument, const CATSafeArrayVariant& iNames,
                                               const CATSafeArrayVariant& iValues,
                                               const CATSafeArrayVariant& iTypes,
                                               const CATBSTR& iDocumentType) {
  Op op("setParameters");
  if (!op.required(iDocument, "ipi_document")) return E_FAIL;
  CATDocument* document = Op::document(iDocument);
  if (!op.derived(document, "p_doc")) return E_FAIL;
  CATListValCATUnicodeString names, values, types;
  // The results of the conversions are not tested here. The names decide: without a name the
  // method ends with S_OK before a writer is reached.
  Op::texts(iNames, names);
  Op::texts(iValues, values);
  Op::texts(iTypes, types);
  if (names.Size() == 0) return S_OK;
  // The writers get three lists of equal length. With three names and two values the third
  // parameter is written with an empty value, and surplus values or types are cut off.
  values = firstOf(values, names.Size());
  types = firstOf(types, names.Size());
  const CATUnicodeString type = Op::text(iDocumentType);
  if (type == "CATDrawing") {
    RQ3CAAToolsCommon tools;
    return tools.setDrawingParameters(document, names, values, types);
  }
  if (type == "CATProcess")
    return RQ3CAAToolsCADDOCProperties::setProcessParameters(document, names, values, types);
  if (type == "CATAnalysis")
    return RQ3CAAToolsCADDOCProperties::setAnalysisParameters(document, names, values, types);
  // Another type is noted in the journal and counts as success, so a script that runs over mixed
  // documents is not stopped by it.
  JNLManager::getInstance()->writeMsg("Cannot update the mapping attributs for this document type %s",
                                      type.CastToCharPtr());
  return S_OK;
}

// Unlike setParameters this works on a product and has one writer for it. An empty list of names
// is a success without a call, and the lists go on at the lengths the script gave them.
HRESULT RQ3ECAACATScriptFactory::setUserProperties(CATIAProduct* iProduct, const CATSafeArrayVariant& iNames,
                                                   const CATSafeArrayVariant& iValues,
                                                   const CATSafeArrayVariant& iTypes) {
  Op op("setUserProperties");
  if (!op.required(iProduct, "ipi_product")) return E_FAIL;
  Held<CATIProduct> product(iProduct);
  if (!op.derived(product.get(), "pi_prod")) return E_FAIL;
  CATListValCATUnicodeString names, values, types;
  Op::texts(iNames, names);
  Op::texts(iValues, values);
  Op::texts(iTypes, types);
  if (names.Size() == 0) return S_OK;
  RQ3CAAToolsCommon tools;
  return tools.setUserProperties(product.get(), names, values, types);
}

// Returns S_OK on each path, a null product and a failed removal included. What went wrong is
// found only in the operation's reports, so a script cannot tell from the return code whether
// properties were removed.
HRESULT RQ3ECAACATScriptFactory::removeQOFProperties(CATIAProduct* iProduct) {
  Op op("removeQOFProperties");
  if (!op.required(iProduct, "i_product")) return S_OK;
  Held<CATIProduct> product(iProduct);
  // A failed query and a query that succeeds without a pointer are told apart here, so that the
  // report names the right cause.
  if (FAILED(product.result())) {
    op.fail(Op::kCallFailed, "QueryInterface");
    return S_OK;
  }
  if (!op.required(product.get(), "i_product")) return S_OK;
  RQ3CAAToolsCommon tools;
  op.checked(tools.removeQOFProperties(product.get()), "removeQOFProperties");
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getDescriptionInstCAA(CATIAProduct* iProduct, CATBSTR& oDescription) {
  Op op("getDescriptionInstCAA");
  // The text is set before the first check, so the script gets an empty description rather than an
  // undefined one on the early returns. A null product then gives S_OK, an object that is no
  // product E_FAIL.
  Op::setText(oDescription, CATUnicodeString());
  if (!op.required(iProduct, "ip_product")) return S_OK;
  Held<CATIProduct> product(iProduct);
  if (!product) return op.fail(Op::kCallFailed, "QueryInterface", E_FAIL);
  RQ3CAAToolsCommon tools;
  CATUnicodeString description;
  const HRESULT rc = tools.getInstanceDescription(product.get(), description);
  // The description goes out together with the tool's own code; after a failure it holds whatever
  // the tool left in it, or the empty text.
  Op::setText(oDescription, description);
  return rc;
}

// Counterpart of getDescriptionInstCAA, but stricter: a null product is E_FAIL here, since a
// description that was not written must not look like a success.
HRESULT RQ3ECAACATScriptFactory::setDescriptionInstCAA(CATIAProduct* iProduct, const CATBSTR& iDescription) {
  Op op("setDescriptionInstCAA");
  if (!op.required(iProduct, "ip_product")) return E_FAIL;
  Held<CATIProduct> product(iProduct);
  if (!op.derived(product.get(), "pi_prod")) return E_FAIL;
  RQ3CAAToolsCommon tools;
  const HRESULT rc = tools.setInstanceDescription(product.get(), Op::text(iDescription));
  // The tool's failure code is replaced by E_FAIL, while a success code is passed on unchanged.
  if (FAILED(rc)) return op.fail(Op::kCallFailed, "setInstanceDescription", E_FAIL);
  return rc;
}

// The part number belongs to the reference in CATIA, so the change shows on the other instances of
// the same reference too. A null product is reported but gives S_OK; a failed query or a refused
// number gives E_FAIL.
HRESULT RQ3ECAACATScriptFactory::setPartNumberCAA(CATIAProduct* iProduct, const CATBSTR& iPartNumber) {
  Op op("setPartNumberCAA");
  if (!op.required(iProduct, "ip_product")) return S_OK;
  Held<CATIProduct> product(iProduct);
  if (!product) return op.fail(Op::kCallFailed, "QueryInterface", E_FAIL);
  if (FAILED(product->SetPartNumber(Op::text(iPartNumber))))
    return op.fail(Op::kCallFailed, "SetPartNumber", E_FAIL);
  return S_OK;
}

// Takes one text with entries and values in turn, separated by the character 4. It first finds the
// parent and the instance as seen from that parent, then writes the properties to that instance
// and not to the product passed in. Without a parent, as for a root product, it ends with E_FAIL
// before the text is looked at.
HRESULT RQ3ECAACATScriptFactory::updateInstancePropertiesInRelativeContext(const CATBSTR& iProperties,
                                                                           CATIAProduct* iProduct) {
  Op op("updateInstancePropertiesInRelativeContext", Op::kJournalled);
  if (!op.required(iProduct, "ip_product")) return op.end(E_FAIL);
  Held<CATIProduct> product(iProduct);
  if (!product) return op.fail(Op::kCallFailed, "QueryInterface", E_FAIL);
  RQ3CAAToolsCommon tools;
  CATIProduct* parentPointer = nullptr;
  tools.getParent(product.get(), parentPointer);
  // The pointer was handed out by getParent, so it is adopted instead of being queried again as
  // the product above was. The instance below is treated the same way.
  Held<CATIProduct> parent = Held<CATIProduct>::adopt(parentPointer);
  if (!op.derived(parent.get(), "p_parent")) return op.end(E_FAIL);
  CATIProduct* instancePointer = nullptr;
  tools.getInstanceOfInContext(product.get(), parent.get(), instancePointer);
  Held<CATIProduct> instance = Held<CATIProduct>::adopt(instancePointer);
  if (!op.derived(instance.get(), "p_instance_in_context")) return op.end(E_FAIL);
  CATListValCATUnicodeString entries;
  // Zero is the success value of split, unlike an HRESULT test, which would also let positive
  // codes through.
  if (UTILString::split(Op::text(iProperties), "\x04", entries) != 0)
    return op.fail(Op::kCallFailed, "split", E_FAIL);

  ENVManager* env = ENVManager::getInstance();
  // Decides for the whole run whether ordinary properties may be created or just updated. Without
  // an environment manager they are updated.
  const bool create = env && env->createCatiaInstancePropertiesForOccmapp();
  const char separator = RQ3CAALocaleEnv::getDecimalSeparatorSymbol();
  // Asked of the parent, not of the instance. It selects how the description is written further
  // down.
  const bool component = tools.isComponent(parent.get()) != 0;
  // An entry without a value at the end of the text is left out, as in parameterLists.
  for (int i = 1; i + 1 <= entries.Size(); i += 2) {
    const CATUnicodeString& entry = entries[i];
    CATUnicodeString value = entries[i + 1];
    const CATUnicodeString code = entry.SubString(0, 1);
    const RQ3CAAToolsInstanceProperty::EnumPropertyType type = propertyTypeOf(code);
    // An entry must be a known code, then "_", then the name. The length is tested before the
    // second character is read, so the entry "s" is skipped without a look past its end. "iCount"
    // is skipped as well, because its second character is not "_".
    if (type == RQ3CAAToolsInstanceProperty::PROPERTY_NONE || entry.GetLengthInChar() < 2 ||
        entry.SubString(1, 1) != "_")
      continue;
    // "s__InstanceName" has 15 characters and gives the 13 from position 2, "_InstanceName". The
    // names handled specially below thus show two underscores in the script's entry, an ordinary
    // one such as "d_Length" shows one.
    const CATUnicodeString name = entry.SubString(2, entry.GetLengthInChar() - 2);
    // Real values arrive with a point. Where the session's decimal separator is a comma, "12.5"
    // becomes "12,5" before it is written; the other types keep their text, since a point in a
    // string is plain content.
    if (code == "d" && separator != '.')
      value.ReplaceAll(".", CATUnicodeString(std::string(1, separator).c_str()));
    if (name == "_InstanceName") {
      instance->SetPrdInstanceName(value);
    } else if (name == "_DescriptionInst") {
      // Done ahead of the branch, so both ways of writing the description get the same replaced
      // characters.
      RQ3CAAToolsCommon::replaceCharsForMappings(value);
      if (!component) {
        RQ3CAAToolsInstanceProperty::updateDescriptionInstMapping(instance.get(), value);
      } else {
        // Below a component the description is set directly through the product's properties. An
        // instance that does not offer that interface keeps its description, and the loop goes on.
        Held<CATIPrdProperties> properties(instance.get());
        if (properties) properties->SetDescriptionInst(value);
      }
    } else if (name == "_ComponentActivationState") {
      // Not a property of the instance.
    } else if (create) {
      unsigned char created = 0;
      RQ3CAAToolsInstanceProperty::createKlixInstanceProperty(instance.get(), type, name, value, 0, created);
    } else {
      RQ3CAAToolsInstanceProperty::updateKlixInstanceProperty(instance.get(), type, name, value);
    }
  }
  // S_OK says that the entries were gone through. The results of the single writes are not part of
  // it.
  return op.end(S_OK);
}

// ---- Access rights ----------------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::changePropertyAccess(CATIAProduct* iProduct, const CATBSTR& iProperty,
                                                      double iAccess) {
  // Of the three ways to fail, a null product returns S_OK, while a failed query and a refused
  // change return E_FAIL.
  Op op("changePropertyAccess", Op::kJournalled | Op::kBareContext | EMHOperation::kNoResult);
  if (!op.required(iProduct, "ipi_Product")) return S_OK;
  Held<CATIProduct> product(iProduct);
  if (FAILED(product.result())) return op.fail(Op::kCallFailed, "QueryInterface", E_FAIL);
  if (!op.required(product.get(), "i_product")) return E_FAIL;
  RQ3CAAToolsCommon tools;
  // Scripts pass numbers as doubles, so the access code is turned into an integer before the tool
  // sees it. The same holds for drawings below.
  const HRESULT rc = tools.changePropertyAccess(product.get(), Op::text(iProperty), Op::integer(iAccess));
  if (FAILED(rc)) return op.fail(Op::kCallFailed, "changePropertyAccess", E_FAIL);
  return rc;
}

// The same service for a drawing's parameters, with the document in place of the product. A null
// drawing is E_FAIL here, not S_OK as in changePropertyAccess.
HRESULT RQ3ECAACATScriptFactory::changeDrawingParameterAccess(CATIADocument* iDrawing,
                                                              const CATBSTR& iParameter, double iAccess) {
  Op op("changeDrawingParameterAccess", Op::kJournalled | EMHOperation::kNoResult);
  if (!op.required(iDrawing, "ipi_drawing_catiadoc")) return E_FAIL;
  CATDocument* drawing = Op::document(iDrawing);
  if (!op.required(drawing, "p_drawing_doc")) return E_FAIL;
  RQ3CAAToolsCommon tools;
  const HRESULT rc = tools.changeDrawingParameterAccess(drawing, Op::text(iParameter), Op::integer(iAccess));
  if (FAILED(rc)) return op.fail(Op::kCallFailed, "changeDrawingParameterAccess", E_FAIL);
  return rc;
}

// ---- Work mode, activation and mask -----------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::getWorkMode(CATIAProduct* iProduct, short& oMode) {
  Op op("getWorkMode");
  // Code 0 stands for WORK_MODE_NONE and is also what the script gets if the mode cannot be read
  // or is not in the table. As the return code is S_OK in those cases, a script cannot tell them
  // apart.
  oMode = 0;
  if (!op.required(iProduct, "ip_product")) return S_OK;
  Held<CATIProduct> product(iProduct);
  if (!product) return op.fail(Op::kCallFailed, "QueryInterface(IID_CATIProduct)", E_FAIL);
  EnumWorkMode mode = WORK_MODE_NONE;
  if (SUCCEEDED(RQ3CAAToolsWorkModeServices::getWorkMode(product.get(), mode)))
    for (int code = 0; code < kWorkModeCount; ++code)
      if (kWorkModes[code] == mode) oMode = static_cast<short>(code);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::setWorkMode(CATIAProduct* iProduct, short iMode) {
  Op op("setWorkMode");
  if (!op.required(iProduct, "ip_product")) return S_OK;
  Held<CATIProduct> product(iProduct);
  if (!product) return op.fail(Op::kCallFailed, "QueryInterface(IID_CATIProduct)", E_FAIL);
  // The script's code is a position in the table: 3 gives WORK_MODE_VISU. The range test keeps
  // codes such as -1 or 7 from reading outside the table and turns them into WORK_MODE_NONE.
  // getWorkMode makes the reverse step with the same table.
  const EnumWorkMode mode = iMode >= 0 && iMode < kWorkModeCount ? kWorkModes[iMode] : WORK_MODE_NONE;
  return RQ3CAAToolsWorkModeServices::setWorkMode(product.get(), mode);
}

HRESULT RQ3ECAACATScriptFactory::isActivateNode(CATIAProduct* iProduct, CAT_VARIANT_BOOL& oActive) {
  Op op("isActivateNode", Op::kJournalled | EMHOperation::kNoResult);
  // A node counts as active until the tool says otherwise, so the script also reads true after a
  // null product or a failed query and has to check the return code.
  oActive = Op::flagOut(true);
  if (!op.required(iProduct, "ipi_product")) return E_FAIL;
  Held<CATIProduct> product(iProduct);
  if (!product) return op.fail(Op::kCallFailed, "QueryInterface", E_FAIL);
  RQ3CAAToolsCommon tools;
  unsigned char active = 1;
  const HRESULT rc = tools.isCATPartInVisuModeAnActivateNode(product.get(), active);
  oActive = Op::flagOut(active != 0);
  return rc;
}

// Reads the mask without reports: a missing product or a failed read shows in the return code, and
// the mask stays 0. Since 0 can also be a real mask, the code must be checked before it is used.
HRESULT RQ3ECAACATScriptFactory::getMaskValue(CATIAProduct* iProduct, short& oMask) {
  Op op("getMaskValue");
  oMask = 0;
  Held<CATIProduct> product(iProduct);
  if (!product) return E_FAIL;
  int mask = 0;
  const HRESULT rc = RQ3CAAToolsMask::getMask(product.get(), mask);
  if (SUCCEEDED(rc)) oMask = static_cast<short>(mask);
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::setMaskValue(CATIAProduct* iProduct, short iMask, CAT_VARIANT_BOOL iReplace,
                                              CAT_VARIANT_BOOL iDummyPartCheck) {
  Op op("setMaskValue");
  Held<CATIProduct> product(iProduct);
  if (!product) return E_FAIL;
  // Without the replace flag the bit of value 2 comes from the current mask and the other bits
  // from the script. A script's 5 over a current 2 gives (5 & ~2) | 2 = 7; a script's 3 over a
  // current 0 gives 1. If the current mask cannot be read, the script's value is written as it
  // stands, after a report. With the replace flag it is written as it stands too.
  int mask = iMask;
  if (!Op::flag(iReplace)) {
    // The "not configured" bit is the PDM side's: a script's mask keeps it.
    int current = 0;
    if (SUCCEEDED(RQ3CAAToolsMask::getMask(product.get(), current)))
      mask = (mask & ~2) | (current & 2);
    else
      op.fail(Op::kCallFailed, "RQ3CAAToolsMask::getMask");
  }
  const HRESULT rc = RQ3CAAToolsMask::setMask(product.get(), mask, Op::flag(iDummyPartCheck));
  // A refused mask is reported but returned as S_OK, while an object that is no product gives
  // E_FAIL above without a report.
  if (FAILED(rc)) {
    op.fail(Op::kCallFailed, "RQ3CAAToolsMask::setMask");
    return S_OK;
  }
  return rc;
}

// ---- Flexibility and position -----------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::isFlexible(CATIAProduct* iProduct, double& oResult) {
  Op op("isFlexible");
  Held<CATIBlockMovable> block(iProduct);
  // Here 0 means rigid, 1 flexible and 5 that the object has no such state. The answer is in
  // oResult; the return code is S_OK in all three cases.
  oResult = !block ? kNotChangeable : (block->IsFlexible() ? kFlexibleOrNoParent : kDone);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::setRigid(CATIAProduct* iProduct, double& oResult) {
  Op op("setRigid");
  Held<CATIBlockMovable> block(iProduct);
  if (!block) {
    oResult = kNotChangeable;
    return S_OK;
  }
  if (block->IsFlexible()) block->SetRigid();
  // The state is read again after SetRigid, because that, and not the call itself, tells whether
  // the change took effect: 0 if the product is rigid now, 5 if it is still flexible. A product
  // that was rigid before gives 0 without a change.
  oResult = block->IsFlexible() ? kNotChangeable : kDone;
  return S_OK;
}

// Moves an instance within its parent and gives the outcome in oResult: 0 when it is or already
// was in place, 1 without a usable parent, 5 when it cannot be moved. The return code is S_OK
// throughout, so scripts must read the result.
HRESULT RQ3ECAACATScriptFactory::setInstancePosition(CATIAProduct* iProduct,
                                                     const CATSafeArrayVariant& iPosition, double& oResult) {
  Op op("setInstancePosition");
  oResult = kDone;
  Held<CATIProduct> product(iProduct);
  if (!product) {
    oResult = kNotChangeable;
    return S_OK;
  }
  CATIProduct_var father = product->GetFatherProduct();
  Held<CATIBlockMovable> parent(!!father ? static_cast<CATBaseUnknown*>(father) : nullptr);
  if (!parent) {
    oResult = kFlexibleOrNoParent;
    return S_OK;
  }
  // The instance moves on its own only inside a flexible parent.
  if (!parent->IsFlexible()) parent->SetFlexible();
  // Asked again because SetFlexible may not have taken effect. The parent stays flexible from here
  // on, also when a later step gives up.
  if (!parent->IsFlexible()) {
    oResult = kNotChangeable;
    return S_OK;
  }
  Held<CATIMovable> movable(iProduct);
  // The parent is the context, so the position read is the one relative to it and not the one in
  // the root's axes.
  Held<CATIMovable> context(static_cast<CATBaseUnknown*>(father));
  CATMathTransformation position;
  if (!movable || FAILED(movable->GetPosition(position, context.get()))) {
    oResult = kNotChangeable;
    return S_OK;
  }
  CATListValCATUnicodeString texts;
  double wanted[12] = {0};
  // The position is refused as a whole unless it has twelve readable numbers. They must be in the
  // order of GetCoefficients, as the two arrays are compared place by place below.
  if (!Op::texts(iPosition, texts) || !positionNumbers(texts, wanted)) {
    // Nothing is moved on a guess.
    op.fail(Op::kNullInput, "i_position");
    oResult = kNotChangeable;
    return S_OK;
  }
  double current[12] = {0};
  position.GetCoefficients(current);
  bool differs = false;
  // One coefficient that differs by 1e-9 or more is enough to move. 100 against 100.0000000001
  // differs by 1e-10 and counts as equal, so rounding in the texts does not modify a product that
  // is already in place.
  for (int i = 0; i < 12; ++i) differs = differs || std::fabs(wanted[i] - current[i]) >= 1e-9;
  if (differs) movable->SetPosition(CATMathTransformation(wanted));
  return S_OK;
}

// ---- Features ---------------------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::isInMainBody(CATIABase* iFeature, CAT_VARIANT_BOOL& oInMainBody) {
  // Compares the feature's direct father with the main body of the part found at the root of the
  // feature tree. A feature nested deeper in that body has another father and gives false.
  Op op("isInMainBody");
  oInMainBody = Op::flagOut(false);
  Held<CATISpecObject> feature(iFeature);
  if (!feature) return FAILED(feature.result()) ? feature.result() : E_FAIL;
  Held<CATISpecObject> father = Held<CATISpecObject>::adopt(feature->GetFather());
  Held<CATISpecObject> root = Held<CATISpecObject>::adopt(feature->GetRootFather());
  // Part and request are derived in a chain from the root. If a link is missing, as for a feature
  // outside a part, the request is null and the answer stays false with the feature's good query
  // code.
  Held<CATIPrtPart> part(root.get());
  Held<CATIPartRequest> request(part.get());
  CATBaseUnknown_var body;
  if (father && request && SUCCEEDED(request->GetMainBody("MfDefault3DView", body)) && !!body)
    oInMainBody = Op::flagOut(father->GetImpl() == body->GetImpl());
  return feature.result();
}

// ---- Products below a product, names and shapes -----------------------------------------

HRESULT RQ3ECAACATScriptFactory::getNbTotalProducts(CATIABase* iProduct, CATLONG& oCount) {
  Op op("getNbTotalProducts");
  Held<CATIAProduct> product(iProduct);
  // The product passed in is part of the count, so a single part gives 1.
  if (product) oCount = static_cast<CATLONG>(totalProducts(product.get()));
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getMasterShapeRepresentationPathName(CATIAProduct* iProduct,
                                                                      CATBSTR& oPath) {
  Op op("getMasterShapeRepresentationPathName");
  CATUnicodeString path;
  Held<CATIProduct> product(iProduct);
  RQ3CAAToolsCommon tools;
  // An object that is no product gives an empty path and S_OK. The tool's code is not returned
  // either, so the empty text is the script's one sign that no path was found.
  if (product) tools.getMasterShapeRepresentationPathName(product.get(), path);
  Op::setText(oPath, path);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getShapePathName(CATIAProduct* iProduct, const CATBSTR& iShapeName,
                                                  CATBSTR& oPath) {
  Op op("getShapePathName");
  CATUnicodeString path;
  Held<CATIProduct> product(iProduct);
  RQ3CAAToolsCommon tools;
  // Works as for the master shape, with the shape chosen by its name; a failure again shows as an
  // empty path.
  if (product) tools.getShapePathName(product.get(), Op::text(iShapeName), path);
  Op::setText(oPath, path);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getPrdInstanceName(CATIAProduct* iProduct, CATBSTR& oName) {
  Op op("getPrdInstanceName");
  Op::setText(oName, CATUnicodeString());
  Held<CATIProduct> product(iProduct);
  if (!product) return E_FAIL;
  RQ3CAAToolsCommon tools;
  CATUnicodeString name;
  // The replacement depends on the product being a component: "Arm/Left" then goes out as
  // "Arm%=%Left", while other products keep the slash. A script that splits such a path at "/"
  // must turn "%=%" back afterwards.
  const HRESULT rc = tools.getPrdInstanceNameWithoutNewLines(product.get(), name);
  // Paths of components join names with "/": one inside a name is written "%=%".
  if (tools.isComponent(product.get())) name.ReplaceAll("/", "%=%");
  Op::setText(oName, name);
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::updateProduct(CATIAProduct* iProduct) {
  Op op("updateProduct");
  if (!iProduct) return E_INVALIDARG;
  Held<CATIProduct> product(iProduct);
  // A query that succeeds without a pointer has no failure code to pass on, so E_FAIL stands in
  // for it.
  if (!product) return FAILED(product.result()) ? product.result() : E_FAIL;
  RQ3CAAToolsCommon tools;
  return tools.update(product.get());
}

HRESULT RQ3ECAACATScriptFactory::requestProductRedraw(CATIAProduct* iProduct) {
  Op op("requestProductRedraw");
  Held<CATIProduct> product(iProduct);
  if (!product) return S_OK;
  // The tree shows a product's nodes under its reference.
  CATIProduct_var reference = product->GetReferenceProduct();
  // A borrowed pointer: the reference handle or the product above keeps the object alive until the
  // method ends. Without a reference the product itself is redrawn.
  CATBaseUnknown* shown = !!reference ? static_cast<CATBaseUnknown*>(reference) : product.get();
  Held<CATIRedrawEvent> redraw(shown);
  if (redraw) redraw->Redraw();
  Held<CATIModelEvents> events(shown);
  if (events) {
    // The redraw request alone concerns the display. The modification event goes to those who
    // listen to the object's model events, and an object without that interface skips this step.
    CATModify modification(shown, "CATBaseUnknown");
    events->Dispatch(modification);
  }
  return S_OK;
}
