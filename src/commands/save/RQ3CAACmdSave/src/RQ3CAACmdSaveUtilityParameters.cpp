// Drawing, process and analysis parameters: a work space's own drawing,
// process or analysis has no reference product, so the attributes of the PDM
// side's answer become knowledge parameters of the document before it is saved.
#include "CATDocument.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAACmdSaveWrites.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekDocument.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILFile.h"

using namespace rq3writes;

namespace {

// The parameters of the answer for a document without reference product; the
// result is that of reading "Update_Flag" when the document is not to be
// written (a dataset in error, or one the PDM side did not change: then write
// is false), else that of reading the mapping.
long documentParameters(RQ3CAAVekDocument* document, const CATUnicodeString& prefix, Attributes& out,
                        bool& write) {
  static const char* const kNeverParameters[] = {"partNumber",   "nomenclature", "DB_PART_NO",
                                                 "DB_PART_NAME", "DB_PART_DESC", "DB_PART_REV",
                                                 "DB_UNITS",     "DB_PART_TYPE"};
  CATUnicodeString dataset;
  document->getDocumentUID(dataset);
  int update = -1;
  const long rc = document->getUpdateStatus(update);
  write = !(dataset == "ERROR" || update == 0);
  if (!write) {
    journal()->writeMsg("Document datasetuid equals ERROR or update flag is set to NO_MODIF");
    return rc;
  }
  TYPVectorCATUnicodeString* mapping = nullptr;
  const long read = document->getMappingAttributes(mapping);
  forEachPair(mapping, [&](const CATUnicodeString& name, const CATUnicodeString& value) {
    journal()->writeMsg("Mapping attribute name = %s value = %s", name.CastToCharPtr(),
                        value.CastToCharPtr());
    bool skipped = !isTyped(name) || hasOemPrefix(name, prefix);
    const CATUnicodeString attribute = attributeName(name);
    for (const char* never : kNeverParameters) skipped = skipped || attribute == never;
    if (skipped) {
      journal()->writeMsg("Mapping attribute is skipped");
      return;
    }
    out.add(attribute, value, name.SubString(0, 1));
  });
  return read;
}

}  // namespace

long RQ3CAACmdSaveUtility::updateDrawingParameters(CATDocument* drawing, RQ3CAAVekItem*,
                                                   RQ3CAAVekDocument* document) {
  EMHOperation op(_CteCLASS_NAME, "updateDrawingParameters", EMHOperation::kReturnRecord);
  if (!drawing || !document) return op.fail(kNullArgument, !drawing ? "ip_drawing" : "ip_document", E_FAIL);
  const CATUnicodeString prefix = _p_environment ? _p_environment->getOemPrefix() : CATUnicodeString();
  Attributes parameters;
  bool write = false;
  const long read = documentParameters(document, prefix, parameters, write);
  if (!write) return op.end(read);
  if (!_p_tools) return op.end(E_FAIL);
  // What the answer no longer carries leaves the drawing.
  for (const char* name :
       {"ItemID", "ItemRevID", "ItemRev_Name", "DatasetUID", "DatasetLastVersion", "catia_type_value"})
    if (!parameters.holds(name)) _p_tools->removeDrawingParameter(drawing, name);
  const long rc =
      _p_tools->setDrawingParameters(drawing, parameters.names, parameters.values, parameters.types);
  if (rc < 0) op.fail(kCallFailed, "setDrawingParameters");
  return op.end(rc);
}

long RQ3CAACmdSaveUtility::updateProcessAndAnalysisParameters(CATDocument* catDocument,
                                                              RQ3CAAVekDocument* document) {
  EMHOperation op(_CteCLASS_NAME, "updateProcessAndAnalysisParameters", EMHOperation::kReturnRecord);
  if (!catDocument || !document)
    return op.fail(kNullArgument, !catDocument ? "ip_catdocument" : "ip_document", E_FAIL);
  const CATUnicodeString prefix = _p_environment ? _p_environment->getOemPrefix() : CATUnicodeString();
  Attributes parameters;
  bool write = false;
  long rc = documentParameters(document, prefix, parameters, write);
  if (!write) return op.end(rc);
  const CATUnicodeString storage = catDocument->StorageName();
  if (UTILFile::isACATProcess(storage)) {
    rc = RQ3CAAToolsCADDOCProperties::setProcessParameters(catDocument, parameters.names, parameters.values,
                                                           parameters.types);
    if (rc < 0) op.fail(kCallFailed, "setProcessParameters");
  } else if (UTILFile::isACATAnalysis(storage)) {
    rc = RQ3CAAToolsCADDOCProperties::setAnalysisParameters(catDocument, parameters.names, parameters.values,
                                                            parameters.types);
    if (rc < 0) op.fail(kCallFailed, "setAnalysisParameters");
  }
  return op.end(rc);
}
