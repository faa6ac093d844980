// The scripting object's methods of documents, links and side files: saves,
// the links a document file holds, the ".dat" side file that the PDM side
// keeps beside each document, drawings and parts, and the loading or
// forgetting of linked documents.
#include "APICATDocument.h"
#include "APIDraftingInterfaces.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIABase.h"
#include "CATIADocument.h"
#include "CATIAProduct.h"
#include "CATIContainer.h"
#include "CATIDocRoots.h"
#include "CATILinkableObject.h"
#include "CATINavigateObject.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATSessionServices.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACATScriptHeld.h"
#include "RQ3CAACATScriptOperation.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDocument.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3ECAACATScriptFactory.h"
#include "UTILFile.h"

using Op = RQ3CAACATScriptOperation;

namespace {

// A list of one text.
CATListValCATUnicodeString one(const CATUnicodeString& text) {
  CATListValCATUnicodeString list;
  list.Append(text);
  return list;
}

// The link UUID and linked document name that the root product of the
// object's document keeps for the object (under the part of its first
// identificator from "..!" to before its last "!"), else the object's own
// "LinkUuid" and "LinkedDocName".
void linkAttributesOf(CATBaseUnknown* object, CATDocument* document, CATUnicodeString& uuid,
                      CATUnicodeString& linkedName) {
  // The root's attribute is read only when the object answers both interfaces and the document
  // answers CATIDocRoots. Otherwise the object's own attributes below are used, which need only
  // CATISpecObject.
  Held<CATISpecObject> spec(object);
  Held<CATINavigateObject> navigate(object);
  Held<CATIDocRoots> roots(document);
  if (spec && navigate && roots) {
    CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
    CATBaseUnknown* root = list && list->Size() > 0 ? static_cast<CATBaseUnknown*>((*list)[1]) : nullptr;
    Held<CATISpecAttrAccess> access(root);
    // The holder has taken its own reference on the root product by now, so the list and the
    // references it holds may go.
    delete list;
    CATListValCATUnicodeString* identificators = navigate->GetIdentificators();
    const CATUnicodeString first =
        identificators && identificators->Size() > 0 ? (*identificators)[1] : CATUnicodeString();
    delete identificators;
    // An identificator "A..!B!C" has "..!" at 1 and its last "!" at 5, so the attribute name is
    // the four characters "..!B".
    const int from = first.SearchSubString("..!");
    const int to = first.SearchSubString("!", -1, CATUnicodeString::CATSearchModeBackward);
    if (access && from >= 0 && to > from) {
      const CATUnicodeString name = first.SubString(from, to - from);
      if (CATISpecAttrKey* key = access->GetAttrKey(name.CastToCharPtr())) {
        CATListValCATUnicodeString values;
        // The first value is the link UUID and the second the linked name. An attribute that is a
        // single text gives the UUID alone, and the linked name stays as the caller passed it.
        if (access->GetType(key) == tk_list)
          access->GetStringList(key, values);
        else
          values.Append(access->GetString(key));
        if (values.Size() > 0) uuid = values[1];
        if (values.Size() > 1) linkedName = values[2];
        key->Release();
      }
    }
  }
  // An empty UUID means the root product gave no link for the object. Both values are then taken
  // from the object, so a linked name read above without a UUID is replaced as well.
  if (uuid.IsNull() && spec) {
    RQ3CAAToolsCommon tools;
    uuid = tools.getValAttribute(spec.get(), "LinkUuid");
    linkedName = tools.getValAttribute(spec.get(), "LinkedDocName");
  }
}

// ---- The side file ------------------------------------------------------------------

// The line at a 1-based position; empty past the end.
CATUnicodeString lineAt(const CATListValCATUnicodeString& lines, int position) {
  // Callers may pass 0 for a tag that was not found and get an empty text.
  return position >= 1 && position <= lines.Size() ? lines[position] : CATUnicodeString();
}

// The 1-based position of the first line that is exactly the text; 0 when none.
int positionOf(const CATListValCATUnicodeString& lines, const char* text) {
  for (int i = 1; i <= lines.Size(); ++i)
    if (lines[i] == text) return i;
  return 0;
}

// The lines between "<tag>" and "</tag>" joined with "+"; empty when either is missing.
CATUnicodeString section(const CATListValCATUnicodeString& lines, const char* tag) {
  const CATUnicodeString name(tag);
  const int open = positionOf(lines, ("<" + name + ">").CastToCharPtr());
  if (!open) return CATUnicodeString();
  const CATUnicodeString closing = "</" + name + ">";
  CATUnicodeString joined;
  for (int i = open + 1; i <= lines.Size(); ++i) {
    // The lines "<LoadType>", "a", "b", "</LoadType>" give "a+b"; an opening tag followed at once
    // by its closing tag gives an empty text.
    if (lines[i] == closing) return joined;
    if (i > open + 1) joined += "+";
    joined += lines[i];
  }
  // The end was reached without the closing tag: the lines joined so far are dropped, so a cut-off
  // section is not taken for a whole one.
  return CATUnicodeString();
}

// The eight values a script reads from the side file's lines.
CATListValCATUnicodeString datValues(const CATListValCATUnicodeString& lines) {
  CATListValCATUnicodeString values;
  const int version = positionOf(lines, "<DatFileVersion>");
  // The fixed lines are read only when the line after the tag is 0. Without the tag, lineAt gets
  // position 0 and answers an empty text, which differs from "0", so the tagged layout is taken.
  if (lineAt(lines, version ? version + 1 : 0) != "0") {
    // This value is the single line after its tag; no closing tag is looked for, unlike the
    // sections below.
    const int item = positionOf(lines, "<ItemRevUID>");
    values.Append(item ? lineAt(lines, item + 1) : CATUnicodeString());
    values.Append(CATUnicodeString());
    values.Append(CATUnicodeString());
    for (const char* tag : {"DatasetUID", "NamedRefUID", "LocalLastModDate", "LoadType", "Configuration"})
      values.Append(section(lines, tag));
  } else {
    // A side file without version holds its values at fixed lines.
    values.Append(CATUnicodeString());
    values.Append(lineAt(lines, 1));
    values.Append(lineAt(lines, 2));
    values.Append(lineAt(lines, 4));
    values.Append(CATUnicodeString());
    values.Append(lineAt(lines, 8));
    values.Append(lineAt(lines, 6));
    values.Append(CATUnicodeString());
  }
  return values;
}

// The text without the first occurrence of the word.
CATUnicodeString withoutFirst(const CATUnicodeString& text, const char* word) {
  // The word is removed wherever it first stands, not only at the start: "MML a" without "MML " is
  // "a". A text that lacks it comes back unchanged.
  const int at = text.SearchSubString(word);
  if (at < 0) return text;
  CATUnicodeString out = text;
  return out.Remove(at, static_cast<int>(CATUnicodeString(word).GetLengthInChar()));
}

// The documents of the side file's "<LinkedDocs>" section, after one empty
// text: the multi-model ones ("MML ") or all of them, each once.
HRESULT linkedDocuments(Op& op, const CATBSTR& iDocumentFile, bool mmlOnly, CATSafeArrayVariant*& oDocuments,
                        const char* message) {
  const CATUnicodeString file = Op::text(iDocumentFile);
  if (file.IsNull()) return op.fail(Op::kCallFailed, "BuildFromBSTR", E_FAIL);
  CATListValCATUnicodeString lines;
  RQ3CAAToolsCommon tools;
  if (FAILED(tools.readDatTools(file, CATUnicodeString(), lines)))
    return op.fail(Op::kCallFailed, "readDatTools", E_FAIL);
  // The leading empty text also keeps empty lines out: Locate finds it for them, so they are not
  // appended. It is not a document, hence the Size() - 1 in the message.
  CATListValCATUnicodeString documents = one(CATUnicodeString());
  const int open = positionOf(lines, "<LinkedDocs>");
  // Without the section the index starts past the last line and the loop does not run, which
  // leaves the single empty text. A section without its closing tag is read to the last line,
  // whereas section() would give nothing for it.
  for (int i = open ? open + 1 : lines.Size() + 1; i <= lines.Size() && lines[i] != "</LinkedDocs>"; ++i) {
    CATUnicodeString document;
    if (mmlOnly) {
      // The mark "MMLAssy " alone does not let a line through, since it does not contain "MML "
      // with the blank.
      if (lines[i].SearchSubString("MML ") < 0) continue;
      document = withoutFirst(lines[i], "MML ");
    } else {
      document = withoutFirst(withoutFirst(lines[i], "MML "), "MMLAssy ");
    }
    // The mark is gone before the comparison, so "MML a", "b" and "a" give "", "a", "b" and a
    // count of 2; with mmlOnly they give "", "a" and a count of 1.
    if (!documents.Locate(document)) documents.Append(document);
  }
  Op::setTexts(oDocuments, documents);
  if (!oDocuments) return op.fail(Op::kCallFailed, "p_list_to_convert", E_FAIL);
  JNLManager::getInstance()->writeMsg(message, documents.Size() - 1);
  return S_OK;
}

}  // namespace

// ---- Saves ------------------------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::DocumentSaveAs(CATIADocument* iDocument, const CATBSTR& iPath) {
  // The script gets S_OK in each case: when the object has no CATDocument nothing is saved, and
  // the result of SaveAs is not passed on. No frame is opened, so nothing is reported here either.
  if (CATDocument* document = Op::document(iDocument))
    CATDocumentServices::SaveAs(*document, Op::text(iPath), "", FALSE);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::saveAsForExport(CATIADocument* iDocument, const CATBSTR& iPath) {
  Op op("saveAsForExport", Op::kJournalled);
  if (!op.required(iDocument, "ipi_document")) return op.end(E_FAIL);
  CATDocument* document = Op::document(iDocument);
  if (!op.derived(document, "p_doc")) return op.end(E_FAIL);
  HRESULT rc = CATDocumentServices::SaveAs(*document, Op::text(iPath), "", TRUE);
  // The documents that point to the exported one are saved again, so that
  // they point to it under its new name.
  CATListPtrCATDocument pointing;
  document->IsPointedBy(pointing);
  RQ3CAAToolsCommon tools;
  for (int i = 1; i <= pointing.Size(); ++i) {
    CATDocument* other = pointing[i];
    // A null entry gets type -1, which fails the range test below, so the loop moves on before
    // IsSaved is called on it.
    const int type = other ? tools.returnDocumentType(other->StorageName()) : -1;
    if (!((type >= 1 && type <= 5) || type == 8) || !other->IsSaved()) continue;
    // The pointing document may have no change of its own, so it is marked modified before Save;
    // one that is already dirty needs no mark.
    if (!other->IsDirty()) {
      JNLManager::getInstance()->writeMsg("Set document %s as Modified",
                                          other->StorageName().CastToCharPtr());
      other->SetDirty(TRUE);
    }
    rc = CATDocumentServices::Save(*other);
  }
  return op.end(rc);
}

HRESULT RQ3ECAACATScriptFactory::saveCAA(CATIADocument* iDocument) {
  Op op("saveCAA");
  // An object without a CATDocument counts as nothing to save and is not reported. A failed save
  // is reported by checked, which hands the result through to the script.
  CATDocument* document = Op::document(iDocument);
  if (!document) return S_OK;
  return op.checked(CATDocumentServices::Save(*document), "CATDocumentServices::Save");
}

// ---- Links of documents and files -----------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::getLinkInfo(CATIABase* iObject, CATSafeArrayVariant*& oDocumentFileNames,
                                             CATSafeArrayVariant*& oLinkUuids,
                                             CATSafeArrayVariant*& oLinkedDocumentNames) {
  Op op("getLinkInfo");
  CATUnicodeString fileName, uuid, linkedName;
  Held<CATILinkableObject> linkable(iObject);
  // An object that is not linkable, or has no document, is no failure: each of the three arrays is
  // still set from one text, then empty, and the answer is S_OK.
  if (CATDocument* document = linkable ? linkable->GetDocument() : nullptr) {
    CATUnicodeString folder;
    UTILFile::splitPathAndFileName(document->StorageName(), folder, fileName);
    linkAttributesOf(iObject, document, uuid, linkedName);
  }
  Op::setTexts(oDocumentFileNames, one(fileName));
  Op::setTexts(oLinkUuids, one(uuid));
  Op::setTexts(oLinkedDocumentNames, one(linkedName));
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getLinksFromFile(
    const CATBSTR& iFile, const CATBSTR& iLinkKind, const CATBSTR& iText, double& oLinkCount,
    CATSafeArrayVariant*& oLinkedFiles, CATSafeArrayVariant*& oLinkTypes, CATSafeArrayVariant*& oReferences,
    CATSafeArrayVariant*& oEmptyTexts1, CATSafeArrayVariant*& oEmptyTexts2) {
  Op op("getLinksFromFile");
  oLinkCount = 0;
  CATListValCATUnicodeString files, types, references, empty1, empty2;
  RQ3CAAToolsVector<unsigned char> tagFound;
  unsigned char incomplete = 0;
  double count = 0;
  RQ3CAAToolsLinks::searchLinks(Op::text(iFile), Op::text(iLinkKind), Op::text(iText), count, files, types,
                                references, empty1, empty2, tagFound, incomplete);
  oLinkCount = count;
  // An unreadable file finds no link: the arrays stay as the script gave them.
  if (count <= 0) return S_OK;
  Op::setTexts(oLinkedFiles, files);
  Op::setTexts(oLinkTypes, types);
  Op::setTexts(oReferences, references);
  Op::setTexts(oEmptyTexts1, empty1);
  Op::setTexts(oEmptyTexts2, empty2);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getDesignTableSheets(CATIADocument* iDocument,
                                                      CATSafeArrayVariant*& oSheetFiles,
                                                      CATSafeArrayVariant*& oDesignTableNames) {
  Op op("getDesignTableSheets");
  CATListValCATUnicodeString files, names, checksums, driven, tableNames;
  CATRawCollint sheets, configurations;
  // A null document is reported, yet the method goes on to S_OK: both arrays are set from the
  // empty lists, so the script does not keep old contents.
  if (op.required(iDocument, "ipi_document")) {
    RQ3CAAToolsCommon tools;
    if (CATDocument* document = Op::document(iDocument))
      tools.getDesignTableSheet(document, nullptr, 0, files, names, sheets, configurations, checksums, driven,
                                tableNames);
  }
  Op::setTexts(oSheetFiles, files);
  Op::setTexts(oDesignTableNames, names);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getFileNameBrokenIcon(CATIAProduct* iProduct,
                                                       CATSafeArrayVariant*& oFileNames) {
  Op op("getFileNameBrokenIcon");
  // Each failure in this method is reported but answered with S_OK, and the file name array stays
  // as the script gave it. A script must therefore not read S_OK as proof of a new name.
  if (!op.required(iProduct, "ip_product")) return S_OK;
  Held<CATIProduct> product(iProduct);
  if (!product) {
    op.fail(Op::kNullInput, "i_product");
    return S_OK;
  }
  RQ3CAAToolsCommon tools;
  CATDocument* document = nullptr;
  CATUnicodeString path, folder, file;
  if (FAILED(tools.getDocumentFileName(product.get(), document, path))) {
    op.fail(Op::kCallFailed, "getDocumentFileName");
    return S_OK;
  }
  if (FAILED(UTILFile::splitPathAndFileName(path, folder, file))) {
    op.fail(Op::kCallFailed, "splitPathAndFileName");
    return S_OK;
  }
  Op::setTexts(oFileNames, one(file));
  return S_OK;
}

// ---- The side file ----------------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::readDatFile(const CATBSTR& iDocumentFile, CATSafeArrayVariant*& oValues) {
  Op op("readDatFile");
  const CATUnicodeString file = Op::text(iDocumentFile);
  if (file.IsNull()) return op.fail(Op::kCallFailed, "BuildFromBSTR", E_FAIL);
  CATListValCATUnicodeString lines;
  RQ3CAAToolsCommon tools;
  // A failure goes to the script as it is, with no report from this method, and the values array
  // stays untouched. On success the array is set from the eight texts of datValues, even when tags
  // are missing.
  const HRESULT rc = tools.readDatTools(file, CATUnicodeString(), lines);
  if (FAILED(rc)) return rc;
  Op::setTexts(oValues, datValues(lines));
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::getMMLDocFromDat(const CATBSTR& iDocumentFile,
                                                  CATSafeArrayVariant*& oDocuments) {
  // The shared reader leaves without calling end, so the frame is opened with kNoResult and its
  // end record carries no result of the method.
  Op op("getMMLDocFromDat", Op::kJournalled | EMHOperation::kNoResult);
  return linkedDocuments(op, iDocumentFile, true, oDocuments, "Number of MML pointed documents : %d");
}

HRESULT RQ3ECAACATScriptFactory::getLinkedDocsFromDat(const CATBSTR& iDocumentFile,
                                                      CATSafeArrayVariant*& oDocuments) {
  Op op("getLinkedDocsFromDat", Op::kJournalled | EMHOperation::kNoResult);
  return linkedDocuments(op, iDocumentFile, false, oDocuments, "Number of pointed documents : %d");
}

// ---- Drawings and parts -----------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::readDrawings(const CATSafeArrayVariant& iAssemblies,
                                              const CATSafeArrayVariant& iDrawings, const CATBSTR& iText,
                                              double iFlag, CATSafeArrayVariant*& oResult, double& oStatus) {
  Op op("readDrawings");
  oStatus = 0;
  CATListValCATUnicodeString assemblies, drawings, perAssembly;
  // An array that does not hold strings leaves its list empty, because texts clears it first. For
  // the drawings this means the exit below, with status 0, S_OK and the result array untouched.
  Op::texts(iAssemblies, assemblies);
  Op::texts(iDrawings, drawings);
  if (drawings.Size() == 0) return S_OK;
  RQ3CAAToolsCommon tools;
  unsigned char cancelled = 0;
  const HRESULT rc =
      tools.initListOfDrawings(assemblies, drawings, Op::text(iText), iFlag != 0, perAssembly, &cancelled);
  Op::setTexts(oResult, perAssembly);
  // A cancellation outranks a failure: -1 when cancelled, whatever the result; 1 for a failure
  // without cancellation; else 0.
  oStatus = cancelled ? -1 : (FAILED(rc) ? 1 : 0);
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::IsTheDrawingUpToDate(CATIADocument* iDrawing, CAT_VARIANT_BOOL& oUpToDate) {
  Op op("IsTheDrawingUpToDate", Op::kJournalled);
  if (!op.required(iDrawing, "ipi_drawing_catiadoc")) return op.end(E_FAIL);
  CATDocument* drawing = Op::document(iDrawing);
  if (!drawing) return op.fail(Op::kNullInput, "pi_drawing_doc", E_FAIL);
  bool upToDate = true;
  // upToDate starts as true, so a check that fails without writing to it is reported but still
  // answers 1 with S_OK.
  if (FAILED(APIDraftingInterfaces::isDrawingUpToDate(drawing, upToDate)))
    op.fail(Op::kCallFailed, "isDrawingUpToDate");
  oUpToDate = Op::flagOut(upToDate);
  return op.end(S_OK);
}

HRESULT RQ3ECAACATScriptFactory::loadAllDrawingLinks(CATIADocument* iDocument) {
  Op op("loadAllDrawingLinks");
  if (!op.required(iDocument, "ipi_document")) return E_FAIL;
  CATDocument* document = Op::document(iDocument);
  if (!op.derived(document, "p_doc")) return E_FAIL;
  // Only a drawing has views whose documents could be loaded.
  if (CATUnicodeString(document->IsA()) != "CATDrawing") return S_FALSE;
  RQ3CAAToolsCommon tools;
  return tools.loadAllDrawingLinks(document);
}

HRESULT RQ3ECAACATScriptFactory::hasCtorProxyContainer(CATIADocument* iDocument, CAT_VARIANT_BOOL& oHas) {
  Op op("hasCtorProxyContainer");
  // Cleared before the first exit, so that a null document or one that is not a part answers 0
  // with S_OK.
  oHas = Op::flagOut(false);
  CATDocument* document = Op::document(iDocument);
  if (!document || CATUnicodeString(document->IsA()) != "CATPart") return S_OK;
  CATIContainer* compound = document->GetCompoundContainer();
  CATListValCATBaseUnknown_var* members = nullptr;
  if (compound && SUCCEEDED(compound->ListMembersHere("CATIContainer", members)) && members)
    for (int i = 1; i <= members->Size(); ++i) {
      // The element is only borrowed from the list, so it is not released here; deleting the list
      // gives its references back.
      CATBaseUnknown* member = (*members)[i];
      if (member && CATUnicodeString(member->IsA()) == "CATCtorProxyCont") oHas = Op::flagOut(true);
    }
  delete members;
  if (compound) compound->Release();
  return S_OK;
}

// ---- Documents in session ---------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::removeDocumentFromSession(const CATBSTR& iDocumentFile) {
  Op op("removeDocumentFromSession");
  CATDocument* document = nullptr;
  // A document that is not in session needs no removal, so this counts as success and is not
  // reported.
  if (FAILED(RQ3CAAToolsDocument::getDocumentInSession(Op::text(iDocumentFile), document)) || !document)
    return S_OK;
  HRESULT rc = CATDocumentServices::Remove(*document, 1);
  // Unlocking is tried only after Remove has failed, and its success counts as success of the
  // whole; the message and E_FAIL follow only when both have failed.
  if (FAILED(rc)) rc = CATUnLockDocument(*document);
  if (FAILED(rc)) {
    JNLManager::getInstance()->writeMsg(
        "%s", "This document is in session.\nCATDocumentServices::Remove et ::CATUnLockDocument are failed");
    return E_FAIL;
  }
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::linkPointedFlatteningDocsInSession(CATIADocument* iDocument,
                                                                    CAT_VARIANT_BOOL iFlag,
                                                                    CATSafeArrayVariant*& oDocuments,
                                                                    short& oCount) {
  Op op("linkPointedFlatteningDocsInSession", Op::kJournalled);
  // Both outputs are set before the first exit, so the early answers leave the script with the
  // result of an empty list and a count of 0, not with old contents.
  Op::setDocuments(oDocuments, CATListPtrCATDocument());
  oCount = 0;
  PROCManager* process = PROCManager::getInstance();
  ENVManager* env = ENVManager::getInstance();
  // During an import the links are left alone unless the environment asks for them; a missing
  // ENVManager counts as not asking, a missing PROCManager as no import. This test comes before
  // the null check, so a null document then answers S_FALSE, not E_INVALIDARG.
  if (process && process->isCommandImport() && !(env && env->searchFlatteningLinksOnSave()))
    return op.end(S_FALSE);
  if (!iDocument) return op.end(E_INVALIDARG);
  CATDocument* document = Op::document(iDocument);
  if (!document) return op.end(S_OK);
  if (!APICATDocument::isElectricalCATProduct(document)) return op.end(S_FALSE);
  CATListPtrCATDocument linked;
  // A failed link leaves the script with what was linked, and S_OK.
  if (SUCCEEDED(APICATDocument::linkPointedFlatteningDocs(document, Op::flag(iFlag), linked)) &&
      linked.Size() > 0) {
    Op::setDocuments(oDocuments, linked);
    if (!oDocuments) return op.end(E_FAIL);
    oCount = static_cast<short>(linked.Size());
  }
  return op.end(S_OK);
}

HRESULT RQ3ECAACATScriptFactory::linkPointedMMLDocsInSession(CATIADocument* iDocument, const CATBSTR& iText) {
  Op op("linkPointedMMLDocsInSession", Op::kJournalled);
  if (!iDocument) return op.end(E_INVALIDARG);
  CATDocument* document = Op::document(iDocument);
  // A missing CATDocument is a failure here, whereas linkPointedFlatteningDocsInSession answers
  // S_OK for it.
  if (!document) return op.end(E_FAIL);
  return op.end(APICATDocument::linkPointedMMLDocs(document, Op::text(iText)));
}
