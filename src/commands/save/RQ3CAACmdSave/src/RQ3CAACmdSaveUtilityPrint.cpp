// Prints of a drawing's sheets through the printer drivers that write files:
// "Microsoft Print to PDF" writes the PDF itself; through "PDFCreator" each
// sheet becomes a PostScript file that the installation's PageJoiner merges or
// converts into the wanted file.
#include "APIPrintBaseInterfaces.h"
#include "CATPrintParameters.h"
#include "CATPrinterDevice.h"
#include "ENVManager.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "UTILFile.h"
#include "UTILThreads.h"

using namespace rq3saveout;

namespace {

const char* const kMicrosoftPrinter = "Microsoft Print to PDF";
const char* const kCreatorPrinter = "PDFCreator";

// Every print: fitted to the paper, no margins, the whole sheet, no detail sheets.
CATPrintParameters printParameters(ENVManager* environment, const CATPrintForm& form) {
  CATPrintParameters parameters;
  parameters.SetCurrentForm(form);
  parameters.SetMapToPaper(1);
  parameters.SetMargins(0, 0, 0, 0);
  parameters.SetWhitePixel(environment && environment->printWhiteVectorsInBlack() ? 1 : 0);
  parameters.SetPrintArea(3);
  parameters.SetClipToSheet(1);
  parameters.SetPrintDetailSheets(0);
  return parameters;
}

}  // namespace

// Generous: a merge of many large sheets takes its time, a PageJoiner that
// never ends must not hold the save (and CATIA) for ever.
const DWORD RQ3CAACmdSaveUtility::_CtePAGEJOINER_WAIT_MS = 10 * 60 * 1000;

HRESULT RQ3CAACmdSaveUtility::getPrinterFromAuxType(const char* type, bool pdfAndTifOnly,
                                                    CATPrinter& printer) {
  printer = CATPrinter();
  const CATUnicodeString kind(type ? type : "");
  const bool accepted = kind == "pdf" || kind == "tif" || (!pdfAndTifOnly && (kind == "ps" || kind == "jpg"));
  if (!accepted) return E_FAIL;
  HRESULT rc = E_FAIL;
  if (kind == "pdf") rc = APIPrintBaseInterfaces::getPrinter(kMicrosoftPrinter, printer);
  if (kind != "pdf" || FAILED(rc)) rc = APIPrintBaseInterfaces::getPrinter(kCreatorPrinter, printer);
  return rc;
}

HRESULT RQ3CAACmdSaveUtility::print(CATPrinter* printer, CATListPtrCATPrintImage* images,
                                    CATListValCATPrintForm* forms, CATUnicodeString stagingDirectory,
                                    CATUnicodeString type, bool merge, CATUnicodeString targetPath) {
  OutputOperation trace("print");
  if (!printer || !images || !forms) {
    trace.fail(kNullArgument, "ip_printer");
    return trace.end(E_FAIL);
  }
  const CATUnicodeString device = printer->GetDeviceName();
  if (device == kMicrosoftPrinter) {
    CATPrintForm first;
    if (forms->Size() > 0) first = (*forms)[1];
    return trace.end(printWithMicrosoftPrintToPDF(printer, images, &first, targetPath));
  }
  if (device == kCreatorPrinter)
    return trace.end(printWithPDFCreator(printer, images, forms, stagingDirectory, type, merge, targetPath));
  return trace.end(E_FAIL);
}

HRESULT RQ3CAACmdSaveUtility::printWithMicrosoftPrintToPDF(CATPrinter* printer,
                                                           CATListPtrCATPrintImage* images,
                                                           CATPrintForm* form, CATUnicodeString targetPath) {
  OutputOperation trace("printWithMicrosoftPrintToPDF");
  if (!printer || !images || !form) {
    trace.fail(kNullArgument, "ip_printer");
    return trace.end(E_FAIL);
  }
  CATPrinterDevice device(*printer, targetPath, 1);
  CATPrintForm oriented = *form;
  oriented.SetOrientation(2);
  if (FAILED(device.Print(*images, printParameters(_p_environment, oriented)))) {
    trace.fail(kCallFailed, "Print");
    return trace.end(E_FAIL);
  }
  return trace.end(0);
}

HRESULT RQ3CAACmdSaveUtility::printWithPDFCreator(CATPrinter* printer, CATListPtrCATPrintImage* images,
                                                  CATListValCATPrintForm* forms,
                                                  CATUnicodeString stagingDirectory, CATUnicodeString type,
                                                  bool merge, CATUnicodeString targetPath) {
  OutputOperation trace("printWithPDFCreator");
  if (!printer || !images || !forms) {
    trace.fail(kNullArgument, "ip_printer");
    return trace.end(E_FAIL);
  }
  CATUnicodeString folder, fileName, base;
  UTILFile::splitPathAndFileName(targetPath, folder, fileName);
  UTILFile::getFileNameWithoutExtension(fileName, base);
  if (images->Size() == 0) return trace.end(0);
  CATPrinterDevice device(*printer, targetPath, 1);
  auto formAt = [forms](int i) { return i <= forms->Size() ? (*forms)[i] : CATPrintForm(); };

  if (images->Size() == 1 && type == "ps") {
    if (FAILED(device.Print((*images)[1], printParameters(_p_environment, formAt(1))))) {
      trace.fail(kCallFailed, "Print");
      return trace.end(E_FAIL);
    }
    return trace.end(0);
  }

  HRESULT rc = 0;
  CATListValCATUnicodeString printed;
  for (int i = 1; i <= images->Size(); ++i) {
    CATUnicodeString number;
    if (i > 1) number.BuildFromNum(i, "_%d");
    const CATUnicodeString postScript = stagingDirectory + base + number + ".ps";
    device.SetFileName(postScript);
    if (FAILED(device.Print((*images)[i], printParameters(_p_environment, formAt(i))))) {
      trace.fail(kCallFailed, "Print");
      rc = E_FAIL;
    }
    if (UTILFile::existingFile(postScript)) printed.Append(postScript);
  }
  // A sheet that could not be printed leaves no file of the other sheets
  // that would pass for the whole drawing.
  if (SUCCEEDED(rc) && (merge || type != "ps")) rc = mergeOrConvertPostScriptFile(&printed, targetPath);
  for (int i = 1; i <= printed.Size(); ++i)
    if (printed[i] != targetPath) UTILFile::deleteFile(printed[i]);
  return trace.end(rc);
}

HRESULT RQ3CAACmdSaveUtility::mergeOrConvertPostScriptFile(CATListValCATUnicodeString* postScriptFiles,
                                                           CATUnicodeString targetPath) {
  OutputOperation trace("mergeOrConvertPostScriptFile");
  if (!postScriptFiles) {
    trace.fail(kNullArgument, "ip_postscript_files");
    return trace.end(E_FAIL);
  }
  ENVManager* environment = _p_environment ? _p_environment : ENVManager::getInstance();
  // The installation's own program, named by its full path: no program of a
  // search path, and no character of a path can change what runs.
  CATUnicodeString bin;
  environment->getBinPath(bin);
  const CATUnicodeString program =
      bin + environment->getKLIXOperatingSystem() + UTILFile::getPathSeparator() + _CtePAGEJOINER_EXE;
  CATListValCATUnicodeString arguments;
  arguments.Append(program);
  arguments.Append(targetPath);
  CATUnicodeString count;
  count.BuildFromNum(postScriptFiles->Size());
  arguments.Append(count);
  for (int i = 1; i <= postScriptFiles->Size(); ++i) arguments.Append((*postScriptFiles)[i]);
  journal()->writeMsg("Execute cmd : %s", UTILThreads::commandLineOf(arguments).CastToCharPtr());

  int code = 0;
  const HRESULT rc = UTILThreads::runProgram(program, arguments, _pagejoiner_wait_ms, &code);
  if (FAILED(rc) && rc != E_ABORT) {
    trace.fail(kCallFailed, "createProcess");
    return trace.end(E_FAIL);
  }
  if (rc == E_ABORT)
    journal()->writeMsg("PageJoiner did not end within %u ms: it is stopped",
                        static_cast<unsigned>(_pagejoiner_wait_ms));
  else
    journal()->writeMsg("PageJoiner exit code : %d", code);
  // A run that was stopped or failed made no whole file.
  if (rc == E_ABORT || code != 0) {
    trace.fail(kCallFailed, "PageJoiner");
    return trace.end(E_FAIL);
  }
  return trace.end(0);
}
