// The attribute lists of a document as the builders give them to its item
// and document, and the foreign-file test of a component.
#include "CATIProduct.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekTrace.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILFile.h"

namespace {

const CATUnicodeString kPartNumber("PartNumber");
const CATUnicodeString kStateDetailsPartNumber("updateStateDetailsPN");
const int kNoProduct = 11138;

bool listed(TYPVectorCATUnicodeString* files, const CATUnicodeString& file) {
  for (int i = 0; files && i < files->size(); ++i)
    if ((*files)[i] == file) return true;
  return false;
}

}  // namespace

long RQ3CAAVekWorkSpace::replacePropertyValue(CATListValCATUnicodeString& list, const CATUnicodeString& name,
                                              const CATUnicodeString& value, unsigned char overwrite) {
  bool found = false;
  for (int i = 1; i + 1 <= list.Size(); i += 2) {
    if (list[i] != name) continue;
    found = true;
    if (overwrite) list.Replace(i + 1, value);
  }
  if (!found || list.Size() < 2) {
    list.Append(name);
    list.Append(value);
  }
  return 0;
}

long RQ3CAAVekWorkSpace::manageStateDetailsProperties(CATDocument* document, CATIProduct* product,
                                                      CATUnicodeString fileName, int type,
                                                      CATListValCATUnicodeString& pdmAttributes,
                                                      CATListValCATUnicodeString& catiaAttributes) {
  rq3vek::Trace trace(_CteCLASS_NAME, "manageStateDetailsProperties");
  pdmAttributes.RemoveAll();
  catiaAttributes.RemoveAll();
  rq3vek::journal()->writeMsg("recuperer les infos du dat\n");
  if (_p_cache_manager) _p_cache_manager->getAttributeList(fileName, pdmAttributes);
  CATUnicodeString partNumber;
  const bool named = fileName.SearchSubString(".CATDrawing") >= 0 ||
                     fileName.SearchSubString(".CATProcess") >= 0 ||
                     fileName.SearchSubString(".CATAnalysis") >= 0;
  if (!named) {
    if (!product) {
      RQ3CAAIHMMessageDialog::showInformation(0, kNoProduct);
      return trace.end(static_cast<long>(E_FAIL));
    }
    partNumber = product->GetPartNumber();
  } else if (_p_session) {
    partNumber = _p_session->getStringProperty(kStateDetailsPartNumber);
  }
  if (!partNumber.IsNull()) replacePropertyValue(pdmAttributes, kPartNumber, partNumber, 1);
  HRESULT rc = S_OK;
  if (type == DOCUMENT_TYPE_CATDRAWING)
    rc = RQ3CAAToolsCADDOCProperties::retrieveDrawingAttributes(document, catiaAttributes);
  else if (type == DOCUMENT_TYPE_NONE)
    rc = _p_tools->retrieveObjectAttributes(product, catiaAttributes);
  else
    rc = _p_tools->retrieveObjectAttributes(document, _p_cache_manager, catiaAttributes);
  if (FAILED(rc)) trace.error(rq3vek::kFailedCall, "Error retrieving properties");
  if (type == DOCUMENT_TYPE_NONE) {
    if (!product) {
      RQ3CAAIHMMessageDialog::showInformation(0, kNoProduct);
      return trace.end(static_cast<long>(E_FAIL));
    }
    for (CATListValCATUnicodeString* list : {&pdmAttributes, &catiaAttributes}) {
      list->Append(kPartNumber);
      list->Append(product->GetPartNumber());
    }
  }
  return trace.end(static_cast<long>(rc));
}

long RQ3CAAVekWorkSpace::manageProperties(CATDocument* document, CATIProduct* product,
                                          CATUnicodeString fileName, int type,
                                          CATListValCATUnicodeString& pdmAttributes,
                                          CATListValCATUnicodeString& catiaAttributes) {
  rq3vek::Trace trace(_CteCLASS_NAME, "manageProperties");
  auto sideFile = [&]() -> long {
    return _p_cache_manager ? static_cast<long>(_p_cache_manager->getAttributeList(fileName, pdmAttributes))
                            : static_cast<long>(E_FAIL);
  };
  PROCManager* process = PROCManager::getInstance();
  if (product && RQ3CAAToolsDummyPart::getInstance()->isADummyPart(product, 1)) return trace.end(sideFile());

  unsigned char open = 0;
  if (_p_cache_manager) _p_cache_manager->isOpen(fileName, open);
  // A part the side file says is loaded and unchanged is not read again in a save.
  const bool unchangedPart = type == DOCUMENT_TYPE_CATPART && process->isCommandSave() && open;
  if (!document && type != DOCUMENT_TYPE_CATPROCESS && type != DOCUMENT_TYPE_CATANALYSIS) {
    trace.error(rq3vek::kNullArgument, "ip_cat_document");
    if (!unchangedPart) return trace.end(0L);
    return trace.end(sideFile());
  }
  HRESULT rc = S_OK;
  switch (type) {
    case DOCUMENT_TYPE_CATALOG:
      return trace.end(sideFile());
    case DOCUMENT_TYPE_CATPROCESS:
    case DOCUMENT_TYPE_CATANALYSIS: {
      sideFile();
      const bool processDocument = type == DOCUMENT_TYPE_CATPROCESS;
      rc = processDocument
               ? RQ3CAAToolsCADDOCProperties::retrieveProcessAttributes(document, catiaAttributes)
               : RQ3CAAToolsCADDOCProperties::retrieveAnalysisAttributes(document, catiaAttributes);
      if (FAILED(rc))
        rq3vek::journal()->writeMsg(processDocument ? "Error retrieving CATProcess properties"
                                                    : "Error retrieving CATAnalysis properties");
      return trace.end(static_cast<long>(rc));
    }
    case DOCUMENT_TYPE_CATDRAWING:
      if (process->isProcessStateDetailsFactory())
        return trace.end(
            manageStateDetailsProperties(document, product, fileName, type, pdmAttributes, catiaAttributes));
      sideFile();
      rc = RQ3CAAToolsCADDOCProperties::retrieveDrawingAttributes(document, catiaAttributes);
      if (FAILED(rc)) rq3vek::journal()->writeMsg("Error retrieving properties");
      return trace.end(static_cast<long>(rc));
    case DOCUMENT_TYPE_NONE: {
      if (process->isProcessStateDetailsFactory())
        return trace.end(
            manageStateDetailsProperties(document, product, fileName, type, pdmAttributes, catiaAttributes));
      long read = sideFile();
      if (read < 0) trace.error(rq3vek::kFailedCall, "getAttributeList");
      rc = _p_tools->retrieveObjectAttributes(product, catiaAttributes);
      if (FAILED(rc)) trace.error(rq3vek::kFailedCall, "retrieveObjectAttributes");
      return trace.end(static_cast<long>(rc));
    }
    case DOCUMENT_TYPE_CATPRODUCT:
    case DOCUMENT_TYPE_CATPART:
      break;
    default:
      return trace.end(0L);
  }
  if (process->isProcessStateDetailsFactory())
    return trace.end(
        manageStateDetailsProperties(document, product, fileName, type, pdmAttributes, catiaAttributes));
  if (unchangedPart) {
    rq3vek::journal()->writeMsg("PERFX read %s from dat file", fileName.CastToCharPtr());
  } else {
    rq3vek::journal()->writeMsg("PERFX read %s from CATIA", fileName.CastToCharPtr());
    _p_tools->retrieveObjectAttributes(document, _p_cache_manager, catiaAttributes);
    if (type == DOCUMENT_TYPE_CATPART && process->manageElectricalParameters())
      RQ3CAAToolsCADDOCProperties::getElectricalParameters(document, catiaAttributes);
  }
  return trace.end(sideFile());
}

long RQ3CAAVekWorkSpace::isAForeignFile(CATIProduct* product, unsigned char& isForeign,
                                        CATUnicodeString& shapePath) {
  rq3vek::Trace trace(_CteCLASS_NAME, "isAForeignFile");
  isForeign = 0;
  shapePath = CATUnicodeString();
  if (!product) {
    trace.error(rq3vek::kNullArgument, "ipi_cati_product");
    return trace.end(0L);
  }
  // Without a shape file found by the pre-analysis there is nothing to test.
  if ((!_p_foreign_shape_files || _p_foreign_shape_files->size() == 0) &&
      (!_p_other_shape_files || _p_other_shape_files->size() == 0))
    return trace.end(0L);
  CATUnicodeString name, path;
  HRESULT rc = _p_switch_manager->getDefaultRepName(product, name);
  if (FAILED(rc)) {
    trace.error(rq3vek::kNullArgument, "getDefaultRepName");
    return trace.end(static_cast<long>(rc));
  }
  rc = _p_tools->getShapePathName(product, name, path);
  if (FAILED(rc)) {
    trace.error(rq3vek::kNullArgument, "RQ3CAAToolsCommon::getShapePathName");
    return trace.end(static_cast<long>(rc));
  }
  const bool foreignFile = listed(_p_foreign_shape_files, path);
  if (listed(_p_other_shape_files, path)) {
    if (foreignFile && UTILFile::existingFile(path + ".dat")) {
      PROCManager* process = PROCManager::getInstance();
      if (!process->get_stop_process())
        RQ3CAAIHMMessageDialog::showInformation(1, 11170, path.CastToCharPtr());
      process->set_stop_process(true);
    }
  } else if (foreignFile) {
    isForeign = 1;
    shapePath = path;
  }
  return trace.end(0L);
}
