// The two analyses of the state-details worker: the display's selection and
// the update's list of the status window.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATListOfPointers.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAACmdStateDetailsFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekSession.h"
#include "StateDetailsOperation.h"
#include "UTILFile.h"

using namespace rq3states;

namespace {

// Both analyses turn names and products into described elements through processElement and
// processDesignTable. The display gathers selected products, or the whole active document when
// nothing is selected, drops duplicate names and passes each one to analyseSelected. The update
// reads a list of file names, brings the right root document to the front and passes each name to
// updateListed, which picks a lookup by document type. A single bad element is usually recorded
// and passed over, while a false result from either helper ends the loop. All lists here count
// from 1.
const int kNo = 4;
// Document types (RQ3CAAToolsCommon::returnDocumentType).
const int kProduct = 1, kDrawing = 3, kProcess = 4, kAnalysis = 5, kCatalog = 8;

bool isDesignTableType(int type) { return type >= 9 && type <= 12; }

// Null entries are passed over, and the list is emptied so that no released pointer stays in it.
void releaseAll(CATListPtrCATBaseUnknown& objects) {
  for (int i = 1; i <= objects.Size(); ++i)
    if (objects[i]) objects[i]->Release();
  objects.RemoveAll();
}

}  // namespace

// The active document's structure, listed the first time the update needs it.
struct RQ3CAACmdStateDetailsFactory::Structure {
  // Set before the listing is made, so a listing that fails or comes back empty is not tried again
  // for the next document.
  bool listed = false;
  // productFiles runs parallel to products: entry k names the file of product k.
  CATListValCATUnicodeString designTables, productFiles;
  // Holds one reference for each non-null entry; the destructor gives them back when the update
  // ends.
  CATListPtrCATIProduct products;
  CATIProduct* lastProduct = nullptr;  // the product found for the last element that had one
  ~Structure() {
    for (int i = 1; i <= products.Size(); ++i)
      if (products[i]) products[i]->Release();
  }
};

// ---- The display: the selection ----------------------------------------------------------

HRESULT RQ3CAACmdStateDetailsFactory::stateDetailsProcess(CATDocument* active) {
  EMHOperation op(_CteCLASS_NAME, "stateDetailsProcess");
  if (_p_switch_manager) _p_switch_manager->setSwitchEnabled(1);
  CATListPtrCATBaseUnknown selected;
  CATListValCATUnicodeString designTables;
  _tools.getSelectedProductsAndDesignTables(selected, designTables);
  const CATUnicodeString activeName = active->StorageName();
  RQ3CAAToolsExportAsReference references;
  unsigned char activeIsReference = 0;
  references.isAnExportAsReference(activeName, activeIsReference);

  // The kept products, each name once.
  CATListPtrCATBaseUnknown kept;
  // Parallel to kept: both are appended together, and the analysis loop reads them with the same
  // index.
  CATListValCATUnicodeString keptNames;
  // Becomes true only when nothing is selected; it then skips the design tables and the
  // IsDocSelected marks below, which belong to a selection.
  bool fullAnalysis = false;
  // Turns true once an element has been described; if it is still false at the end, the run fails
  // as an invalid selection.
  bool described = false;
  HRESULT rc = S_OK;
  // Each return below goes through this, so the references held by selected and kept are given
  // back on failure too.
  auto finish = [&](HRESULT result) {
    releaseAll(selected);
    releaseAll(kept);
    return op.end(result);
  };

  // Design tables alone count as a selection: with 0 products and 2 tables the sum is 2, so there
  // is no question and no full analysis, and only the tables are described.
  if (selected.Size() + designTables.Size() > 0) {
    journal()->writeMsg("[%d] elements are selected.", selected.Size());
    if (activeIsReference)
      journal()->writeMsg("current element %s is loaded as reference", activeName.CastToCharPtr());
    for (int i = 1; i <= selected.Size(); ++i) {
      auto* product = dynamic_cast<CATIProduct*>(selected[i]);
      if (!product) {
        op.fail(kErrNullObject, "pi_prod");
        continue;
      }
      CATDocument* document = nullptr;
      CATUnicodeString name;
      if (FAILED(_tools.getDocumentFileName(product, document, name))) {
        op.fail(kErrCallFailed, "getDocumentFileName");
        continue;
      }
      // Inside a product document a component goes by its product path instead of a file name. The
      // swap comes before the duplicate test, so components are compared by that path.
      if (_tools.returnDocumentType(activeName) == kProduct && _tools.isComponent(product))
        name = _tools.getProductPath(product);
      if (name.IsNull() || keptNames.Locate(name) > 0) continue;
      keptNames.Append(name);
      // selected and kept each release their entries at the end, so a product in both lists needs
      // a second reference.
      product->AddRef();
      kept.Append(product);
    }
  } else {
    journal()->writeMsg("No selection in CATIA");
    if (_tools.returnDocumentType(activeName) == kProduct) {
      // Answering no ends the run with E_FAIL before anything is analysed.
      if (RQ3CAAIHMMessageDialog::showQuestion(0, kMsgAnalyseWholeProduct) == kNo) return finish(E_FAIL);
      journal()->writeMsg("Set full analysis case 1");
    } else {
      journal()->writeMsg("Set full analysis case 2");
    }
    journal()->writeMsg("Full analysis");
    fullAnalysis = true;
    // startStateDetailsFactory turned this off, and gives up after the analysis if it is still
    // off.
    _p_session->setSaveManagerEnabled(1);
    // An active document loaded as a reference keeps nothing, so the run falls through to the
    // invalid selection messages at the end.
    if (activeIsReference) {
      journal()->writeMsg("current element %s is loaded as reference", activeName.CastToCharPtr());
    } else if (_tools.returnDocumentType(activeName) != kProduct) {
      // A document that is not a product is described directly, without a CATIProduct. kept stays
      // empty and the analysis loop below has nothing to do.
      if (FAILED(processElement(active, nullptr, activeName, false))) {
        op.fail(kErrCallFailed, "processElement");
        return finish(E_FAIL);
      }
      described = true;
    } else {
      CATListValCATUnicodeString tables, files;
      CATListPtrCATIProduct products;
      if (FAILED(_tools.getAllProductsAndDesignTablesNames(active, _p_switch_manager, 0, tables, products,
                                                           files))) {
        op.fail(kErrCallFailed, "getAllProductsAndDesignTablesNames");
        return finish(E_FAIL);
      }
      // The references in products pass to kept for each new file name; the others are released
      // here. With files A, B, A, the first two products are kept and the third is released.
      for (int i = 1; i <= products.Size(); ++i) {
        if (i <= files.Size() && keptNames.Locate(files[i]) == 0) {
          keptNames.Append(files[i]);
          kept.Append(products[i]);
        } else if (products[i]) {
          products[i]->Release();
        }
      }
    }
  }

  // Each kept product in order.
  journal()->writeMsg("[%d] documents to analyse.", kept.Size());
  CATListValCATUnicodeString analysedNames;
  for (int i = 1; i <= kept.Size(); ++i) {
    CATUnicodeString analysed;
    // False stops the remaining products, but those already analysed still get their marks below
    // and the run can succeed.
    if (!analyseSelected(dynamic_cast<CATIProduct*>(kept[i]), keptNames[i], analysed, described)) break;
    if (!analysed.IsNull()) analysedNames.Append(analysed);
  }

  if (!fullAnalysis) {
    for (int i = 1; i <= designTables.Size(); ++i) {
      if (FAILED(processDesignTable(designTables[i])))
        op.fail(kErrCallFailed, "processDesignTable");
      else
        described = true;
    }
    // Marks the documents behind the selection. A name can be here although its element was passed
    // over, because analyseSelected fills it before its tests, so the session lookup may find
    // nothing.
    for (int i = 1; i <= analysedNames.Size(); ++i) {
      RQ3CAAVekDocument* document = nullptr;
      _p_session->getSessionDocument(analysedNames[i], document);
      if (!document) {
        journal()->writeMsg("ERROR: p_document is NULL. Document is not in session.");
        continue;
      }
      if (isDesignTableType(_tools.returnDocumentType(analysedNames[i]))) continue;
      // A secondary document is left without the selection mark.
      if (!document->getBooleanProperty("IsSecondary")) document->addBooleanProperty("IsDocSelected", 1);
    }
  }
  if (!described) {
    journal()->writeMsg("ERROR : Invalid Selection.");
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListInvalid, kMsgInvalidSelection);
    // Tells the user why nothing could be described when the active document itself is a
    // reference.
    if (activeIsReference)
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListInvalid, kMsgExportAsReference);
    return finish(E_FAIL);
  }
  _p_session->setSaveManagerEnabled(1);
  return finish(rc);
}

// Sorts out one product and describes it if it qualifies. References, ignore nodes, secondary
// parts and plain components are passed over with true, so the caller goes on; false comes back
// only when the shape representations cannot be read. analysed returns the name to look up in the
// session afterwards, and described is only ever raised, never cleared.
bool RQ3CAACmdStateDetailsFactory::analyseSelected(CATIProduct* product, CATUnicodeString name,
                                                   CATUnicodeString& analysed, bool& described) {
  EMHOperation op(_CteCLASS_NAME, "stateDetailsProcess", EMHOperation::kUntraced);
  RQ3CAAToolsIgnoreNodes* ignoreNodes = nullptr;
  // Without the manager the run goes on and the ignore node test below is left out.
  if (FAILED(_p_session->getIgnoreNodesManager(ignoreNodes)) || !ignoreNodes)
    op.fail(kErrCallFailed, "getIgnoreNodesManager");
  const bool component = _tools.isComponent(product) != 0;
  bool foreign = false;
  analysed = name;
  if (component) {
    CATUnicodeString cgrPath;
    EnumLoadedFor loadedFor = LOADED_FOR_NONE;
    // The tests run in order: the component must have a CGR foreign file, that file must be
    // loaded, and for one of the three CGR purposes. If the first test fails, loadedFor keeps
    // LOADED_FOR_NONE.
    const bool asCgr = _tools.isCgrForeignFile(product, _p_switch_manager, cgrPath) &&
                       _tools.isLoadedForLFCOrConsultOrAsCGR(cgrPath, nullptr, loadedFor) &&
                       (loadedFor == LOADED_FOR_LFC_CGR || loadedFor == LOADED_FOR_CONSULT_CGR ||
                        loadedFor == LOADED_FOR_CGR);
    // Only here can foreign become true, so an element that is not a component is never treated as
    // foreign below.
    if (_p_environment->manageForeignFilesOnSave() || asCgr) {
      // Both lists are filled by the call and owned here, so they are deleted on the failure path
      // as well as on the normal one.
      CATListValCATUnicodeString *shapeNames = nullptr, *shapePaths = nullptr;
      if (FAILED(_tools.getShapeRepresentations(product, "CATProduct", _p_switch_manager, shapeNames,
                                                shapePaths))) {
        delete shapeNames;
        delete shapePaths;
        op.fail(kErrCallFailed, "getShapeRepresentations");
        return false;
      }
      unsigned char isForeign = 0;
      _tools.preAnalysisForForeignFile(product, shapePaths, isForeign);
      foreign = isForeign != 0;
      // For a foreign file the session lookup uses the first shape path instead of the component's
      // name.
      if (foreign && shapePaths && shapePaths->Size() > 0) analysed = (*shapePaths)[1];
      delete shapeNames;
      delete shapePaths;
    }
  }
  // From here on name is the path of the master shape, so the reference, ignore node and secondary
  // part tests look at the foreign file. If no path is found, only this element is dropped.
  if (foreign && FAILED(_tools.getMasterShapeRepresentationPathName(product, name))) {
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getMasterShapeRepresentationPathName");
    return true;
  }

  RQ3CAAToolsExportAsReference references;
  unsigned char isReference = 0, hasReference = 0, isIgnore = 0, hasIgnore = 0;
  references.isAnExportAsReference(name, isReference);
  references.hasAnEAR(product, hasReference);
  // Being a reference and having one both exclude the element.
  if (isReference || hasReference) {
    journal()->writeMsg("current element %s is loaded as reference", name.CastToCharPtr());
    return true;
  }
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(name, directory, fileName);
  if (ignoreNodes) {
    ignoreNodes->isAnIgnoreNode(product, fileName, RQ3CAAToolsIgnoreNodes::_CteKIND_INSTANCE, isIgnore);
    ignoreNodes->hasAnIgnoreNode(product, hasIgnore);
  }
  if (isIgnore || hasIgnore) {
    journal()->writeMsg("current element %s is an Ignore Node", name.CastToCharPtr());
    return true;
  }
  bool secondary = false;
  // detectSecondaryPart sets secondary to false before it does anything else, so a failure here
  // lets the element go on as an ordinary one.
  if (FAILED(detectSecondaryPart(product, directory, fileName, nullptr, secondary)))
    op.fail(kErrCallFailed, "RQ3CAAcmdStateDetailsFactory::detectSecondaryPart");
  if (secondary) {
    journal()->writeMsg("current element %s is a SP", name.CastToCharPtr());
    return true;
  }

  HRESULT rc = S_OK;
  RQ3CAAToolsDummyPart* dummies = RQ3CAAToolsDummyPart::getInstance();
  // A dummy part is described from its product alone, with no document, so this test comes before
  // the branches that look for one.
  if (dummies && dummies->isADummyPart(product, 1)) {
    rc = processElement(nullptr, product, name, foreign);
  } else if (component) {
    // A component without a foreign file is passed over and leaves described as it was; a
    // selection made only of such components ends as invalid.
    if (!foreign) {
      journal()->writeMsg("This is a component");
      return true;
    }
    // A foreign component needs both: the document found for its shape path and the product that
    // carries it.
    CATDocument* document = documentInSessionOrDesignMode(product, name);
    if (!document) {
      op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getDocumentInSession");
      return true;
    }
    rc = processElement(document, product, name, true);
  } else {
    CATDocument* document = nullptr;
    _tools.getCATDocument(product, document);
    // No document usually means the product is loaded only for viewing. It is switched to default
    // mode and asked for once more; if there is still none, the element is passed over.
    if (!document) {
      journal()->writeMsg(
          "returned CATDocument by RQ3CAAToolsCommon::getCATDocument is NULL. Problably due to visu mode");
      journal()->writeMsg("Switching in default mode");
      if (_p_switch_manager) _p_switch_manager->switchDefault(fileName, product, 1);
      _tools.getCATDocument(product, document);
    }
    if (!document) {
      journal()->writeMsg("Still unable to get CATDocument...Problably broken icon");
      return true;
    }
    rc = processElement(document, nullptr, name, foreign);
  }
  // A failed description is recorded and the next product still gets its turn.
  if (FAILED(rc))
    op.fail(kErrCallFailed, "processElement");
  else
    described = true;
  return true;
}

// ---- The update: the status window's documents --------------------------------------------

HRESULT RQ3CAACmdStateDetailsFactory::updateStateDetailsProcess(CATDocument* active) {
  EMHOperation op(_CteCLASS_NAME, "updateStateDetailsProcess");
  PROCManager* process = PROCManager::getInstance();
  if (_p_switch_manager) _p_switch_manager->setSwitchEnabled(1);
  CATUnicodeString context;
  CATListValCATUnicodeString partNumbers, fileNames;
  if (FAILED(_tools.readListOfElements(context, partNumbers, fileNames))) {
    op.fail(kErrCallFailed, "activateWindowInCATIA");
    journal()->writeMsg("This document is not in session.");
    process->set_stop_process(true);
    return op.end(S_OK);
  }
  // Without a context there is no root document to compare with, so this is a real failure that
  // the caller reports in a dialog.
  if (context.IsNull()) return op.fail(kErrCallFailed, "readListOfElements", E_FAIL);

  CATUnicodeString directory, activeFile;
  UTILFile::splitPathAndFileName(active->StorageName(), directory, activeFile);
  // Only the file name is compared; the directory of the active document plays no part.
  if (activeFile != context) {
    journal()->writeMsg("The root document is in the session. Activate root document.");
    if (FAILED(RQ3CAAToolsCommon::activateWindowInCATIA(context))) {
      op.fail(kErrCallFailed, "activateWindowInCATIA");
      journal()->writeMsg("This document is not in session.");
      process->set_stop_process(true);
      return op.end(S_OK);
    }
    // Cleared first, so that a lookup that sets nothing is not mistaken for the document that was
    // active before.
    active = nullptr;
    if (FAILED(_tools.getActiveCATDocument(active, 0)) || !active) {
      op.fail(kErrCallFailed, "getActiveCATDocument");
      process->set_stop_process(true);
      return op.end(S_OK);
    }
  }
  const CATUnicodeString storage = active->StorageName();

  // A catalog's status window: the catalog alone.
  const int dot = context.SearchSubString(".catalog");
  // The extension must have something before it, as a match at position 0 does not count. With an
  // empty file list the catalog is not described either.
  if (dot >= 1 && fileNames.Size() > 0) {
    CATDocument* catalog = nullptr;
    unsigned char found = 0;
    _tools.getDocumentInSession(context, catalog, found);
    if (!found || !catalog)
      journal()->writeMsg("failed to get document %s", context.CastToCharPtr());
    else if (FAILED(processElement(catalog, nullptr, storage, false)))
      op.fail(kErrCallFailed, "RQ3CAACmdStateDetailsFactory::processElement");
    return op.end(S_OK);
  }

  _p_session->isDesignTablesManagedOnCurrentProcess();
  // Shared by all the documents of this update, so the costly listing is made at most once; its
  // products are released when this goes out of scope.
  Structure structure;
  for (int i = 1; i <= fileNames.Size(); ++i) {
    // The part number list may be the shorter one: with 3 files and 2 part numbers, the third file
    // gets an empty part number.
    const CATUnicodeString partNumber = i <= partNumbers.Size() ? partNumbers[i] : CATUnicodeString();
    if (!updateListed(active, fileNames[i], partNumber, structure)) break;
  }
  // The window lookup gives back the locks it takes itself.
  return op.end(S_OK);
}

// Describes one document of the list. The lookup depends on its kind: by full name for drawings,
// processes, analyses and catalogs, in the listed structure for design tables and dummy parts, and
// through the open windows for the rest. A document that is not found is passed over with true;
// false, which ends the update, comes only from failures around the cache and the secondary part
// test.
bool RQ3CAACmdStateDetailsFactory::updateListed(CATDocument* active, const CATUnicodeString& fileName,
                                                const CATUnicodeString& partNumber, Structure& structure) {
  EMHOperation op(_CteCLASS_NAME, "updateStateDetailsProcess", EMHOperation::kUntraced);
  // No separator is added, so the files directory has to end with its own.
  const CATUnicodeString fullName = _p_environment->getFilesDirectory() + fileName;
  const int type = _tools.returnDocumentType(fileName);
  auto listStructure = [&]() {
    if (structure.listed) return;
    structure.listed = true;
    _tools.getAllProductsAndDesignTablesNames(
        active, _p_switch_manager, _p_session->isDesignTablesManagedOnCurrentProcess(),
        structure.designTables, structure.products, structure.productFiles);
  };
  // Gives true even after a failure, which is only recorded, so one bad document does not hold up
  // the others.
  auto described = [&](HRESULT rc) {
    if (FAILED(rc)) op.fail(kErrCallFailed, "RQ3CAACmdStateDetailsFactory::processElement");
    return true;
  };

  if (type == kDrawing || type == kProcess || type == kAnalysis || type == kCatalog) {
    CATDocument* document = nullptr;
    unsigned char found = 0;
    _tools.getDocumentInSession(fullName, document, found);
    if (!found || !document) {
      journal()->writeMsg("Document [%s] is not in session\n", fullName.CastToCharPtr());
      return true;
    }
    journal()->writeMsg("Document [%s] is in session\n", fullName.CastToCharPtr());
    // processElement has no parameter for the part number, so it is left on the session before the
    // call.
    _p_session->addStringProperty("updateStateDetailsPN", partNumber);
    return described(processElement(document, nullptr, fullName, false));
  }

  if (isDesignTableType(type)) {
    listStructure();
    // The full path is tried first. If it is not listed, the loop below accepts the first table
    // with the same file name, whatever its directory.
    if (structure.designTables.Locate(fullName) > 0) {
      journal()->writeMsg("[%s] is found", fullName.CastToCharPtr());
      if (FAILED(processDesignTable(fullName))) op.fail(kErrCallFailed, "processDesignTable");
      return true;
    }
    for (int k = 1; k <= structure.designTables.Size(); ++k) {
      CATUnicodeString directory, file;
      UTILFile::splitPathAndFileName(structure.designTables[k], directory, file);
      if (file != fileName) continue;
      if (FAILED(processDesignTable(structure.designTables[k])))
        op.fail(kErrCallFailed, "processDesignTable");
      return true;
    }
    journal()->writeMsg("[%s] is not in session.", fullName.CastToCharPtr());
    return true;
  }

  RQ3CAAToolsDummyPart* dummies = RQ3CAAToolsDummyPart::getInstance();
  if (dummies && dummies->isADummyPart(fullName)) {
    journal()->writeMsg("Document [%s] is a dummy part\n", fullName.CastToCharPtr());
    listStructure();
    // A dummy part that the structure does not name is skipped rather than
    // described with another element's product.
    for (int k = 1; k <= structure.productFiles.Size() && k <= structure.products.Size(); ++k) {
      CATUnicodeString directory, file;
      UTILFile::splitPathAndFileName(structure.productFiles[k], directory, file);
      // Either the bare file name or the full path may match; the first match is described and
      // ends the search.
      if (file != fileName && structure.productFiles[k] != fullName) continue;
      structure.lastProduct = structure.products[k];
      return described(processElement(nullptr, structure.products[k], fullName, false));
    }
    journal()->writeMsg("Document %s is not in session\n", fullName.CastToCharPtr());
    return true;
  }

  CATDocument *document = nullptr, *root = nullptr;
  CATIProduct* product = nullptr;
  unsigned char found = 0;
  // Searches with the bare file name and the part number, not with the full path used for the
  // cache below.
  if (FAILED(_tools.analyzeWindowsInSession(fileName, partNumber, _p_switch_manager, document, found, root,
                                            product))) {
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon::analyzeWindowsInSession");
    return true;
  }
  if (!found || !document) {
    journal()->writeMsg("Document %s is not in session\n", fullName.CastToCharPtr());
    return true;
  }
  RQ3CAACache* cache = nullptr;
  _p_session->get_CacheManager(cache);
  unsigned char isNew = 0, secondary = 0;
  CATUnicodeString itemRev;
  // The document is entered in the cache before isNew and getDataAtLine ask about it under the
  // same full name.
  if (cache) cache->addDocument(fullName, document);
  // Without a cache no later document could pass this point either, so the whole update stops.
  if (!cache || FAILED(cache->isNew(fullName, isNew))) {
    op.fail(kErrCallFailed, "RQ3CAACache::isNew");
    return false;
  }
  if (FAILED(cache->getDataAtLine(fullName, "<ItemRevUID>", itemRev))) {
    op.fail(kErrCallFailed, "RQ3CAACache::getDataAtLine");
    return false;
  }
  // Without a product the test is left out and the document counts as not secondary.
  if (product && FAILED(_tools.isElementSecondaryPart(product, isNew, itemRev, secondary))) {
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon::isElementSecondaryPart");
    return false;
  }
  if (secondary) return true;
  journal()->writeMsg("Document [%s] is in session\n", fullName.CastToCharPtr());
  // Type -1 marks a foreign file, which is described with its product; the others are described
  // from the document alone.
  const bool foreign = type == -1;
  return described(foreign ? processElement(document, product, fullName, true)
                           : processElement(document, nullptr, fullName, false));
}
