// Which attributes a work space's builds collect for a document, and from
// where: the document's side file, CATIA, or both.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"

namespace {

// Key in the attribute lists. It has no underscore, unlike the Part_Number property set on a
// secondary part's document, so the two cannot be swapped.
const CATUnicodeString kPartNumber("PartNumber");
const CATUnicodeString kModifiedFlag("Modified_Flag");
const CATUnicodeString kStateDetailsPartNumber("updateStateDetailsPN");
const int kNoProduct = 11138;

}  // namespace

// The file type picks the sources: pdmAttributes is filled from the side file, catiaAttributes
// from CATIA. Only the state-details path empties the lists itself. The returned code comes from a
// different step in each branch, so a failed read can be journalled without failing the call.
long RQ3CAAVekWorkSpace::manageProperties(CATDocument* document, CATIProduct* product,
                                          CATUnicodeString fileName, int docType,
                                          CATListValCATUnicodeString& pdmAttributes,
                                          CATListValCATUnicodeString& catiaAttributes) {
  EMHOperation trace(_CteCLASS_NAME, "manageProperties");
  if (!_p_cache_manager) return trace.end(static_cast<long>(E_FAIL));
  PROCManager* process = PROCManager::getInstance();
  // Captures fileName and pdmAttributes by reference. Some branches return its code, others call
  // it only for the list it fills.
  auto sideFile = [&]() {
    return static_cast<long>(_p_cache_manager->getAttributeList(fileName, pdmAttributes));
  };

  // Tested before the null-document check, so a dummy part gets its side-file attributes even when
  // no document came with it.
  if (product && RQ3CAAToolsDummyPart::getInstance()->isADummyPart(product, 1)) return trace.end(sideFile());

  // A part the save finds loaded and unmodified keeps its side-file attributes.
  auto unmodifiedPartOfSave = [&]() {
    unsigned char open = 0;
    // The cache is asked only for a CATPart during a save. If isOpen fails the answer is no, and
    // the part is read from CATIA instead.
    return docType == DOCUMENT_TYPE_CATPART && process->isCommandSave() &&
           SUCCEEDED(_p_cache_manager->isOpen(fileName, open)) && open;
  };
  // Processes and analyses may go on with a null document. Any other type stops here, including
  // DOCUMENT_TYPE_NONE, which reads the product. Except for an unmodified part of a save, the code
  // returned is 0 and both lists stay as they came, so the caller sees no failure.
  if (!document && docType != DOCUMENT_TYPE_CATPROCESS && docType != DOCUMENT_TYPE_CATANALYSIS)
    return trace.fail(rq3vek::kNullArgument, "ip_cat_document", unmodifiedPartOfSave() ? sideFile() : 0L);
  const bool stateDetails = process->isProcessStateDetailsFactory();

  switch (docType) {
    case DOCUMENT_TYPE_CATALOG:
      return trace.end(sideFile());
    case DOCUMENT_TYPE_CATPROCESS:
    case DOCUMENT_TYPE_CATANALYSIS: {
      // The side file's code is dropped here: the result of the CATIA read alone decides what the
      // caller gets.
      sideFile();
      const bool processDocument = docType == DOCUMENT_TYPE_CATPROCESS;
      HRESULT rc = processDocument
                       ? RQ3CAAToolsCADDOCProperties::retrieveProcessAttributes(document, catiaAttributes)
                       : RQ3CAAToolsCADDOCProperties::retrieveAnalysisAttributes(document, catiaAttributes);
      if (FAILED(rc))
        rq3vek::journal()->writeMsg(processDocument ? "Error retrieving CATProcess properties"
                                                    : "Error retrieving CATAnalysis properties");
      return trace.end(static_cast<long>(rc));
    }
    case DOCUMENT_TYPE_CATDRAWING: {
      if (stateDetails) {
        manageStateDetailsProperties(document, product, fileName, docType, pdmAttributes, catiaAttributes);
      } else {
        sideFile();
        if (FAILED(RQ3CAAToolsCADDOCProperties::retrieveDrawingAttributes(document, catiaAttributes)))
          rq3vek::journal()->writeMsg("Error retrieving properties");
      }
      // Runs after either branch has filled pdmAttributes, because it completes that list. Its
      // code is the one returned, so a failed property read above does not fail a drawing.
      long rc = updateDrawingIDAndRevIDOnImport(pdmAttributes);
      if (rc < 0) rq3vek::journal()->writeMsg("Error in updateDrawingIDAndRevIDOnImport");
      return trace.end(rc);
    }
    case DOCUMENT_TYPE_NONE: {
      if (stateDetails)
        return trace.end(manageStateDetailsProperties(document, product, fileName, docType, pdmAttributes,
                                                      catiaAttributes));
      long rc = sideFile();
      if (rc < 0) trace.fail(rq3vek::kFailedCall, "getAttributeList");
      // CATIA is read even when the side file failed. If only the side file failed, its code is
      // returned; if both failed, the code of this read replaces it.
      HRESULT read = _p_tools ? _p_tools->retrieveObjectAttributes(product, catiaAttributes) : E_FAIL;
      if (FAILED(read)) {
        trace.fail(rq3vek::kFailedCall, "retrieveObjectAttributes");
        rc = read;
      }
      return trace.end(rc);
    }
    case DOCUMENT_TYPE_CATPRODUCT:
    case DOCUMENT_TYPE_CATPART: {
      if (stateDetails)
        return trace.end(manageStateDetailsProperties(document, product, fileName, docType, pdmAttributes,
                                                      catiaAttributes));
      // An unmodified part skips CATIA, so catiaAttributes receives nothing and only the side-file
      // read below contributes.
      if (unmodifiedPartOfSave()) {
        rq3vek::journal()->writeMsg("PERFX read %s from dat file", fileName.CastToCharPtr());
      } else {
        rq3vek::journal()->writeMsg("PERFX read %s from CATIA", fileName.CastToCharPtr());
        if (_p_tools) _p_tools->retrieveObjectAttributes(document, _p_cache_manager, catiaAttributes);
        if (docType == DOCUMENT_TYPE_CATPART && process->manageElectricalParameters()) {
          // Collected in a list of their own and then appended, so the attributes already read
          // from the document stay in front.
          CATListValCATUnicodeString electrical;
          RQ3CAAToolsCADDOCProperties::getElectricalParameters(document, electrical);
          catiaAttributes.Append(electrical);
        }
      }
      return trace.end(sideFile());
    }
    default:
      return trace.end(0L);
  }
}

// Collects both lists afresh, then forces the current part number over the one in the side file.
// The returned code is that of the CATIA read, unless a needed product is null.
long RQ3CAAVekWorkSpace::manageStateDetailsProperties(CATDocument* document, CATIProduct* product,
                                                      CATUnicodeString fileName, int docType,
                                                      CATListValCATUnicodeString& pdmAttributes,
                                                      CATListValCATUnicodeString& catiaAttributes) {
  EMHOperation trace(_CteCLASS_NAME, "manageStateDetailsProperties");
  // Whatever the caller had collected before is dropped from both lists.
  pdmAttributes.RemoveAll();
  catiaAttributes.RemoveAll();
  rq3vek::journal()->writeMsg("recuperer les infos du dat\n");
  if (_p_cache_manager) _p_cache_manager->getAttributeList(fileName, pdmAttributes);

  // Drawings, processes and analyses have no product of their own: the
  // state-details update gives their part number.
  bool withProduct = true;
  // The choice rests on the file name and not on docType; a position of 0 or more means the
  // extension was found.
  for (const char* extension : {".CATDrawing", ".CATProcess", ".CATAnalysis"})
    if (fileName.SearchSubString(extension) >= 0) withProduct = false;
  CATUnicodeString partNumber;
  if (withProduct) {
    if (!product) {
      RQ3CAAIHMMessageDialog::showError(0, kNoProduct);
      return trace.end(static_cast<long>(E_FAIL));
    }
    partNumber = product->GetPartNumber();
  } else if (_p_session) {
    partNumber = _p_session->getStringProperty(kStateDetailsPartNumber);
  }
  // A null part number leaves the side file's value alone. Otherwise PartNumber=A in the list
  // becomes PartNumber=B, or the pair is added when absent.
  if (!partNumber.IsNull()) replacePropertyValue(pdmAttributes, kPartNumber, partNumber, 1);

  HRESULT rc = E_FAIL;
  if (docType == DOCUMENT_TYPE_CATDRAWING)
    rc = RQ3CAAToolsCADDOCProperties::retrieveDrawingAttributes(document, catiaAttributes);
  else if (docType == DOCUMENT_TYPE_NONE)
    rc = _p_tools ? _p_tools->retrieveObjectAttributes(product, catiaAttributes) : E_FAIL;
  else
    rc = _p_tools ? _p_tools->retrieveObjectAttributes(document, _p_cache_manager, catiaAttributes) : E_FAIL;
  if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "Error retrieving properties");

  if (docType == DOCUMENT_TYPE_NONE) {
    // With type none, a null product gets this far only if the file name holds one of the three
    // extensions; for other names the earlier test has already returned.
    if (!product) {
      RQ3CAAIHMMessageDialog::showError(0, kNoProduct);
      return trace.end(static_cast<long>(E_FAIL));
    }
    const CATUnicodeString own = product->GetPartNumber();
    // Both lists get the product's own number at their end, even when the CATIA read failed, since
    // rc is returned only afterwards.
    for (CATListValCATUnicodeString* list : {&pdmAttributes, &catiaAttributes}) {
      list->Append(kPartNumber);
      list->Append(own);
    }
  }
  return trace.end(static_cast<long>(rc));
}

// The list alternates names and values from index 1, so names sit at odd positions. With (A, 1, B,
// 2), setting B to 3 gives (A, 1, B, 3), and setting C to 3 appends C, 3.
long RQ3CAAVekWorkSpace::replacePropertyValue(CATListValCATUnicodeString& list, CATUnicodeString name,
                                              CATUnicodeString value, unsigned char overwrite) {
  bool found = false;
  // The bound is on i + 1, so a last name without a value is never matched and no value is read
  // past the end.
  for (int i = 1; i + 1 <= list.Size(); i += 2) {
    if (list[i] != name) continue;
    found = true;
    // The loop does not stop at a match, so repeated names all get the value. With overwrite at 0,
    // a name that exists keeps its value and nothing is appended.
    if (overwrite) list[i + 1] = value;
  }
  if (!found) {
    list.Append(name);
    list.Append(value);
  }
  return 0;
}

long RQ3CAAVekWorkSpace::mustReadFromCATIA(unsigned char& fromCATIA) {
  EMHOperation trace(_CteCLASS_NAME, "mustReadFromCATIA");
  // Read from the work space's own property: any value above zero gives 1, while zero or a
  // negative gives 0. The method returns 0 in both cases, so the answer is in fromCATIA.
  fromCATIA = getIntegerProperty(kModifiedFlag) > 0 ? 1 : 0;
  // The context is built only for a message the journal writes.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s returned o_is_read_from_CATIA = %d and rc = %d",
                                trace.context().CastToCharPtr(), static_cast<int>(fromCATIA), 0);
  return trace.end(0L);
}
