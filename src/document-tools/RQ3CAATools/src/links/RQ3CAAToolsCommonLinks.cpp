// What loaded documents point to: sheet names for the auxiliary files of a
// drawing, the update before a save, the documents of a catalog's chapters,
// the multi-model links of a part, the publications of a product, the loading
// of a drawing's links, the scene-view test and whether a drawing is loaded.
#include <cmath>

#include "APIDraftingInterfaces.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATErrorMacros.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATICatalogChapter.h"
#include "CATICatalogDescription.h"
#include "CATIContainer.h"
#include "CATIDftDocumentServices.h"
#include "CATIDocRoots.h"
#include "CATIDrawing.h"
#include "CATILinkableObject.h"
#include "CATIPrdObjectPublisher.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATSession.h"
#include "CATViewer.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "UTILFile.h"
#include "UTILTime.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// The list and message numbers under which documentIsUpToDate gathers parts for the dialog; both
// of its calls must use the same list number, or the file names end up apart from their heading.
const int kListPartsNotUpToDate = 11208;
const int kMsgPartNotUpToDate = 11125;
// Stands in the time stamp list of getPublications where no stamp could be read, so that the list
// keeps one entry per publication.
const CATUnicodeString kError("ERROR");

// The storage name of the document of a linkable object; empty when it has none.
CATDocument* documentOf(CATBaseUnknown* object) {
  // Gives the document pointer itself, from which the callers read the storage name. An object
  // without CATILinkableObject gives null, so each caller tests the result.
  CATILinkableObject_var link = query<CATILinkableObject>(object);
  return !link ? nullptr : link->GetDocument();
}

CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString directory, file;
  UTILFile::splitPathAndFileName(path, directory, file);
  return file;
}

// A colour component as the scene test reads it: truncated to six decimals.
bool component(float value, float expected) {
  // Exact equality works here because both sides are the float nearest to the same six-decimal
  // number. For example 10/255 = 0.0392157 is scaled to 39215.7, floored to 39215 and divided back
  // to 0.039215.
  return std::floor(value * 1000000.0f) / 1000000.0f == expected;
}

}  // namespace

// Gives each sheet a name that no earlier sheet in the list has, by adding _1, _2 and so on to
// repeated names. Three sheets named A give A, A_1 and A_2, and suffixed becomes 1. The result
// follows the order of the sheets, so a name belongs to the sheet at the same index.
HRESULT RQ3CAAToolsCommon::computeSheetNameAsAuxiliary(TYPVectorPCATISheet* sheets,
                                                       TYPVectorCATUnicodeString& names,
                                                       unsigned char& suffixed) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "computeSheetNameAsAuxiliary");
  if (!sheets) return op.fail(9001, "ip_vec_catisheet", E_FAIL);
  names.clear();
  suffixed = 0;
  HRESULT rc = S_OK;
  for (int i = 0; i < sheets->size(); ++i) {
    CATUnicodeString name;
    rc = APIDraftingInterfaces::getSheetName((*sheets)[i], name);
    if (FAILED(rc)) op.fail(9003, "APIDraftingInterfaces::getSheetName");
    CATUnicodeString candidate = name;
    // The suffix is built from the plain name on each try, so a second clash gives A_2 and not
    // A_1_2. A suffixed candidate is tested again because a sheet may really be called A_1. The
    // search gives up after 999 tries.
    for (int n = 0; names.find(candidate) != 0;) {
      if (++n >= 1000) return op.fail(9008, "num", E_FAIL);
      CATUnicodeString number;
      number.BuildFromNum(n);
      candidate = name + "_" + number;
      suffixed = 1;
    }
    names.push_back(candidate);
  }
  if (names.size() != sheets->size()) return op.fail(9008, "nb_sheet", E_FAIL);
  return op.end(rc);
}

// Treats the two types differently: a drawing is updated here, while a part is only checked and,
// when out of date, listed for the user. Any other type passes through untouched.
HRESULT RQ3CAAToolsCommon::documentIsUpToDate(CATDocument* document, int type) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "documentIsUpToDate");
  if (!document) return op.fail(9001, "ip_document", E_FAIL);
  ENVManager* env = ENVManager::getInstance();
  PROCManager* process = PROCManager::getInstance();
  // Without the preferences or the process state there is nothing to decide on, so the save goes
  // on without a check.
  if (!env || !process) return op.end(S_OK);
  if (type == DOCUMENT_TYPE_CATDRAWING) {
    // The BRR command has its own preference. In the other commands the update preference counts,
    // except while a spreadsheet is being created, when the drawing is left as it is.
    const bool background = process->isCommandBRR();
    const bool update = background ? env->isUpdateDrawingInLUS() != 0
                                   : env->updateDrawing() && !process->isCommandCreateSpreadsheet();
    if (!update) {
      journal()->writeMsg("Do not manage update of drawing");
    } else if (FAILED(APIDraftingInterfaces::updateDrawing(document, env->saveDetailSheet() != 0))) {
      op.fail(9003, "APIDraftingInterfaces::updateDrawing");
    }
  } else if (type == DOCUMENT_TYPE_CATPART) {
    if (!env->checkForUpdatePart()) {
      journal()->writeMsg("checkForUpdatePart preference is set to false");
      return op.end(S_OK);
    }
    journal()->writeMsg("checkForUpdatePart preference is set to true");
    CATIDocRoots_var roots = query<CATIDocRoots>(document);
    CATListValCATBaseUnknown_var* list = !!roots ? roots->GiveDocRoots() : nullptr;
    // CATIA lists count from 1. The handle takes its own reference to the root, so the list can be
    // deleted on the next line.
    CATBaseUnknown_var root = list && list->Size() > 0 ? (*list)[1] : CATBaseUnknown_var();
    delete list;
    // Assigning to a handle of another interface queries for it: a root that is not a spec object
    // leaves spec null, which is reported apart from a missing root.
    CATISpecObject_var spec = root;
    if (!root) {
      op.fail(9002, "pi_doc_root");
    } else if (!spec) {
      op.fail(9002, "pi_spec_object");
    } else if (!spec->IsUpToDate()) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListPartsNotUpToDate, kMsgPartNotUpToDate);
      RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListPartsNotUpToDate, document->StorageName(),
                                                           true);
    }
  }
  return op.end(S_OK);
}

// Fills names and documents in step: the entry at one index names a pointed document and gives its
// pointer, or null when it is not loaded. Sub-chapters kept in the same catalog are walked by
// recursion with the same lists, so a document pointed to from several chapters is listed once.
HRESULT RQ3CAAToolsCommon::getCatalogLinkedDoc(CATDocument* catalog, CATICatalogChapter* chapter,
                                               CATListPtrCATDocument& documents,
                                               CATListValCATUnicodeString& names,
                                               CATListValCATICatalogChapter_var& visited) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getCatalogLinkedDoc");
  CATListValCATBaseUnknown_var* descriptions = nullptr;
  // A chapter without readable descriptions counts as empty, not as an error, so the walk of the
  // other chapters goes on.
  if (!chapter || FAILED(chapter->ListDescriptions(descriptions)) || !descriptions) {
    delete descriptions;
    return op.end(S_OK);
  }
  auto add = [&](const CATUnicodeString& name, CATDocument* document) {
    // Locate gives 0 for an absent name. Both appends sit behind this one test, which keeps the
    // two lists the same length.
    if (names.Locate(name) != 0) return;
    names.Append(name);
    documents.Append(document);
  };
  for (int i = 1; i <= descriptions->Size(); ++i) {
    CATICatalogDescription_var description = (*descriptions)[i];
    if (!description) continue;
    CATBaseUnknown* object = nullptr;
    description->GetObject(object);
    if (object) {
      // The handle takes a reference before the one from GetObject is given back, so object stays
      // valid until the end of this block.
      CATBaseUnknown_var held(object);
      object->Release();
      // A plain description points at an object, and the document holding that object is the link.
      // An object without a document adds nothing.
      if (!description->IsChapterDescription()) {
        if (CATDocument* document = documentOf(object)) add(document->StorageName(), document);
        continue;
      }
      CATICatalogChapter* sub = nullptr;
      description->GetChapter(sub);
      if (sub) {
        CATICatalogChapter_var subHandle(sub);
        sub->Release();
        CATDocument* document = documentOf(sub);
        // A chapter stored in another document makes that document a link and is not walked any
        // further. Only chapters of this same catalog are entered.
        if (document && document != catalog) {
          add(document->StorageName(), document);
        } else if (document && visited.Locate(subHandle) == 0) {
          // The chapter is noted before the recursion, not after it; otherwise two chapters that
          // point at each other would call one another without end.
          visited.Append(subHandle);
          getCatalogLinkedDoc(catalog, sub, documents, names, visited);
        }
      } else if (!description->HasNoDocument()) {
        CATUnicodeString file;
        description->GetDocumentName(file);
        // The name is tested here as well as in add, which saves the session lookup for a document
        // already listed.
        if (names.Locate(file) == 0) {
          CATDocument* loaded = nullptr;
          unsigned char found = 0;
          getDocumentInSession(file, loaded, found);
          add(file, found ? loaded : nullptr);
        }
      }
      continue;
    }
    // Nothing resolves: the document it names may not be loaded yet. A
    // description of keywords only names none.
    if (description->HasNoDocument()) continue;
    CATUnicodeString file;
    description->GetDocumentName(file);
    CATUnicodeString extension = UTILFile::getExtension(file);
    // The extension is put in upper case before the lookup, so that .CATPart and .catpart are
    // given the same text.
    extension.ToUpper();
    const int type = getDocumentTypeFromExtension(extension.CastToCharPtr());
    CATDocument* opened = nullptr;
    // A network or device location is named, never reached.
    if (((type >= DOCUMENT_TYPE_CATPRODUCT && type <= DOCUMENT_TYPE_CATANALYSIS) ||
         type == DOCUMENT_TYPE_CATALOG) &&
        !RQ3CAAToolsLinks::isNetworkOrDeviceLocation(file) && UTILFile::existingFile(file)) {
      const HRESULT rc = CATDocumentServices::OpenDocument(file, opened);
      if (SUCCEEDED(rc) && opened) {
        journal()->writeMsg("Pointed document %s has been opened", file.CastToCharPtr());
        // Opening the document may let the description resolve, so it is asked again. If it does,
        // the document stays open and its pointer goes into the list; if not, the name is listed
        // with a null pointer.
        description->GetObject(object);
        if (object) {
          // Only the presence of the object matters here, so its reference is given back at once.
          object->Release();
        } else {
          // A document loaded before is not closed here: only what was opened for the look.
          if (rc == S_OK) {
            CATDocumentServices::Remove(*opened);
            journal()->writeMsg("Pointed document %s has been closed", file.CastToCharPtr());
          }
          opened = nullptr;
        }
      } else {
        opened = nullptr;
      }
    }
    add(file, opened);
  }
  delete descriptions;
  return op.end(S_OK);
}

// Reads the links from the part as loaded, so the part must already be in session; it is looked up
// by file name without its directory. The two output lists run in step, one entry per input that
// has a PubName, and a context with several inputs is repeated. Both lists are emptied first, also
// when the call then fails.
HRESULT RQ3CAAToolsCommon::getMMLLinksForPart(const CATUnicodeString& fullFileName,
                                              CATListValCATUnicodeString& contexts,
                                              CATListValCATUnicodeString& publications) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getMMLLinksForPart");
  contexts.RemoveAll();
  publications.RemoveAll();
  if (!UTILFile::isACATPart(fullFileName)) {
    journal()->writeMsg("Document to analyse is not a CATPart");
    return op.end(E_FAIL);
  }
  const CATUnicodeString file = fileNameOf(fullFileName);
  CATDocument* document = nullptr;
  unsigned char found = 0;
  HRESULT rc = getDocumentInSession(file, document, found);
  if (!found || !document) {
    journal()->writeMsg("Document %s in not in session", file.CastToCharPtr());
    // A lookup can succeed and still find nothing, so a success code is turned into E_FAIL here.
    return op.end(FAILED(rc) ? rc : E_FAIL);
  }
  CATIContainer* compound = document->GetCompoundContainer();
  if (!compound) {
    journal()->writeMsg("Cannot get compound container");
    return op.end(E_FAIL);
  }
  CATListValCATBaseUnknown_var* containers = nullptr;
  compound->ListMembersHere("CATIContainer", containers);
  compound->Release();
  CATIContainer_var links;
  // The container is recognised by its class name, and the loop ends at the first match because
  // links is then set.
  for (int i = 1; containers && i <= containers->Size() && !links; ++i)
    if (!!(*containers)[i] && std::string((*containers)[i]->IsA()) == "CATXDocLinkCont")
      links = (*containers)[i];
  // The links handle holds its own reference to the container, so the list can go before the
  // container is used.
  delete containers;
  if (!links) {
    journal()->writeMsg("Cannot get CATXDocLinkCont container");
    return op.end(E_FAIL);
  }
  CATListValCATBaseUnknown_var* members = nullptr;
  links->ListMembersHere("CATISpecObject", members);
  for (int i = 1; members && i <= members->Size(); ++i) {
    CATISpecObject_var link = (*members)[i];
    CATISpecAttrAccess_var access = link;
    if (!link || !access || link->GetType() != "CATXDLRepository") continue;
    CATISpecAttrKey* contextKey = access->GetAttrKey("Context");
    if (!contextKey) {
      journal()->writeMsg("Cannot get Context attribute key");
      continue;
    }
    // Remembers whether the second, loading request was needed. Only then is the context document
    // closed at the end of this pass; one that was there before stays open.
    bool loadedHere = false;
    CATILinkableObject* context = access->GetExternalObject(contextKey, 4);
    if (!context) {
      context = access->GetExternalObject(contextKey, 0);
      loadedHere = context != nullptr;
    }
    contextKey->Release();
    if (!context) continue;
    CATDocument* contextDocument = context->GetDocument();
    context->Release();
    // Stays empty when the context has no document. The name is still appended for each input, so
    // the lists keep their pairing.
    CATUnicodeString contextName;
    if (contextDocument)
      contextName = contextDocument->StorageName();
    else
      journal()->writeMsg("Cannot get linked document");

    CATISpecAttrKey* inputsKey = access->GetAttrKey("Inputs");
    if (!inputsKey) {
      journal()->writeMsg("Cannot get Inputs attribute key");
    } else if (access->GetType(inputsKey) != tk_list) {
      journal()->writeMsg("Cannot get inputs list");
    } else {
      const int count = access->GetListSize(inputsKey);
      for (int k = 1; k <= count; ++k) {
        CATISpecObject* input = access->GetSpecObject(inputsKey, k);
        CATISpecAttrAccess_var inputAccess = query<CATISpecAttrAccess>(input);
        // inputAccess holds its own reference by now, so the one from GetSpecObject can be given
        // back before the attribute is read.
        if (input) input->Release();
        CATISpecAttrKey* name = !inputAccess ? nullptr : inputAccess->GetAttrKey("PubName");
        if (!name) {
          journal()->writeMsg("Cannot get PubName key");
          continue;
        }
        // Both entries are appended together and only after PubName was found; an input without it
        // leaves no trace in either list.
        contexts.Append(contextName);
        publications.Append(inputAccess->GetString(name));
        name->Release();
      }
    }
    if (inputsKey) inputsKey->Release();
    // Closing comes last because the context document has to stay loaded while the inputs are
    // read. The message uses the name copied earlier, since the document may be gone.
    if (loadedHere && contextDocument && FAILED(CATDocumentServices::Remove(*contextDocument)))
      journal()->writeMsg("Cannot close document %s", contextName.CastToCharPtr());
  }
  delete members;
  return op.end(S_OK);
}

// Appends to the lists without emptying them. With timeStamps set, each publication adds one name
// and one stamp or ERROR, so the additions match by index; without it only names are added.
HRESULT RQ3CAAToolsCommon::getPublications(RQ3CAAToolsSwitchMgt* switcher, CATIProduct* product,
                                           unsigned char timeStamps, CATListValCATUnicodeString& names,
                                           CATListValCATUnicodeString& stamps) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getPublications");
  CATIPrdObjectPublisher_var publisher = query<CATIPrdObjectPublisher>(product);
  if (!publisher) return op.fail(9002, "p_prd_object_publisher", E_FAIL);
  CATListValCATUnicodeString published;
  const int count = publisher->ListPublications(published);
  journal()->writeMsg("Number of publication found %d", count);
  if (count == 0) journal()->writeMsg("No publication found");
  for (int i = 1; i <= published.Size(); ++i) {
    const CATUnicodeString& name = published[i];
    CATBaseUnknown* object = nullptr;
    publisher->GetDirectObject(name, object);
    CATBaseUnknown_var held(object);
    if (object) object->Release();
    names.Append(name);
    if (!timeStamps) {
      journal()->writeMsg("No need to read time stamp");
      continue;
    }
    if (!held) {
      journal()->writeMsg("p_publication_geometrique is NULL");
      stamps.Append(kError);
      continue;
    }
    // The handle stays null when the published object is not a feature, which is the case handled
    // next.
    CATISpecObject_var feature = held;
    if (!feature) {
      // A part in visualisation mode publishes geometry only: its features need design mode.
      CATDocument* document = nullptr;
      CATUnicodeString file;
      getDocumentFileName(product, document, file);
      if (switcher) {
        // In visualisation mode the product's file is its cgr: the product itself is switched then.
        if (FAILED(switcher->switchDesign(file, product, 0)))
          switcher->setWorkMode(product, WORK_MODE_DESIGN, WORK_MODE_NONE, CATUnicodeString(), 0);
        // The pointer read before the switch is not a feature, so the publication is asked for its
        // object again. The handle is filled before the reference is released.
        object = nullptr;
        publisher->GetDirectObject(name, object);
        feature = CATBaseUnknown_var(object);
        if (object) object->Release();
      }
    }
    if (!feature) {
      op.fail(9002, "pi_spec_obj_pointed");
      stamps.Append(kError);
      continue;
    }
    stamps.Append(UTILTime::dateLongToCATUnicodeString(feature->GetTimeStamp()));
  }
  // S_FALSE tells the caller that the product could be read but publishes nothing.
  return op.end(count > 0 ? S_OK : S_FALSE);
}

// Walks the features of the drawing's container and asks for the target of each external
// attribute. Asking is what loads it; the targets themselves are released at once. The call ends
// with S_OK even if some links could not be loaded.
HRESULT RQ3CAAToolsCommon::loadAllDrawingLinks(CATDocument* drawing) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "loadAllDrawingLinks");
  if (!drawing) return op.end(E_FAIL);
  journal()->writeMsg("Load links for %s", drawing->StorageName().CastToCharPtr());
  CATIDftDocumentServices_var services = query<CATIDftDocumentServices>(drawing);
  CATIDrawing* root = nullptr;
  HRESULT rc =
      !!services ? services->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&root)) : E_NOINTERFACE;
  // A success code without a root is turned into E_FAIL, so the caller does not take the links for
  // loaded.
  if (FAILED(rc) || !root) return op.end(FAILED(rc) ? rc : E_FAIL);
  CATISpecObject_var feature = query<CATISpecObject>(root);
  root->Release();
  CATIContainer* container = !feature ? nullptr : feature->GetFeatContainer();
  if (!container) return op.end(E_FAIL);
  CATListValCATBaseUnknown_var* members = nullptr;
  container->ListMembersHere("CATISpecObject", members);
  container->Release();
  for (int i = 1; members && i <= members->Size(); ++i) {
    CATISpecAttrAccess_var access = (*members)[i];
    CATListValCATBaseUnknown_var* keys = !access ? nullptr : access->ListAttrKeys();
    for (int k = 1; keys && k <= keys->Size(); ++k) {
      CATISpecAttrKey_var key = (*keys)[k];
      if (!key || access->GetType(key) != tk_external) continue;
      // The try block surrounds one attribute, so a link that throws is written to the journal and
      // the loop goes on with the next key.
      CATTry {
        CATILinkableObject* target = access->GetExternalObject(key, 4);
        if (!target) {
          target = access->GetExternalObject(key, 2);
          if (target && target->GetDocument())
            journal()->writeMsg("Container of document %s has been loaded in session",
                                target->GetDocument()->StorageName().CastToCharPtr());
        }
        if (!target) {
          target = access->GetExternalObject(key, 0);
          if (target && target->GetDocument())
            journal()->writeMsg("Document %s has been loaded in session",
                                target->GetDocument()->StorageName().CastToCharPtr());
        }
        if (target) target->Release();
      }
      CATCatch(CATError, error) {
        journal()->writeMsg("Exception caught : %s", error->GetMessageText());
        // The caught error belongs to this handler and has to be given back by Flush.
        Flush(error);
      }
      CATEndTry;
    }
    delete keys;
  }
  delete members;
  return op.end(S_OK);
}

// Looks for the first product in fileNames that has a window of the same name, extension left out,
// with the background colour tested below. fileName then holds that product's file name without
// directory; it is empty when the answer is 0.
unsigned char RQ3CAAToolsCommon::isDrawingLinkedDocumentInSceneView(
    const CATListValCATUnicodeString& fileNames, CATUnicodeString& fileName) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isDrawingLinkedDocumentInSceneView");
  fileName = CATUnicodeString();
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) {
    journal()->writeMsg("Cannot get current layout");
    op.end(0);
    return 0;
  }
  const CATListPtrCATFrmWindow windows = layout->GetWindowList();
  bool found = false;
  for (int i = 1; i <= fileNames.Size() && !found; ++i) {
    if (returnDocumentType(fileNames[i]) != DOCUMENT_TYPE_CATPRODUCT) continue;
    const CATUnicodeString file = fileNameOf(fileNames[i]);
    CATUnicodeString product;
    UTILFile::getFileNameWithoutExtension(file, product);
    for (int w = 1; w <= windows.Size() && !found; ++w) {
      CATFrmWindow* window = windows[w];
      const CATUnicodeString base = window ? window->GetBaseName() : CATUnicodeString();
      // A null window and one without a base name are both passed over here, so window is known to
      // be set when its viewer is asked below.
      if (base.IsNull()) continue;
      CATUnicodeString shown;
      UTILFile::getFileNameWithoutExtension(base, shown);
      if (!UTILFile::filesAreEqual(shown, product)) continue;
      float red = 0, green = 0, blue = 0;
      window->GetViewer()->GetBackgroundColor(red, green, blue);
      // All three components must match. In steps of 1/255 this is the colour 10, 100, 100, since
      // 100/255 = 0.3921569 is cut to 0.392156.
      if (component(red, 0.039215f) && component(green, 0.392156f) && component(blue, 0.392156f)) {
        fileName = file;
        found = true;
      }
    }
  }
  journal()->writeMsg(" isDrawingLinkedDocumentInSceneView return = %d ", found ? 1 : 0);
  op.end(found ? 1 : 0);
  return found ? 1 : 0;
}

// Compares the class name of each document exactly and stops at the first drawing. Null entries in
// the session list are skipped.
unsigned char RQ3CAAToolsCommon::isThereAnyDrawingInSession() {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "isThereAnyDrawingInSession");
  CATSession* session = CATSession::GetPtrSession();
  const CATListPtrCATDocument* documents = session ? session->ListDocuments() : nullptr;
  if (!documents) {
    journal()->writeMsg("There is no document in session.");
    op.end(0);
    return 0;
  }
  for (int i = 1; i <= documents->Size(); ++i)
    if ((*documents)[i] && std::string((*documents)[i]->IsA()) == "CATDrawing") {
      op.end(1);
      return 1;
    }
  op.end(0);
  return 0;
}
