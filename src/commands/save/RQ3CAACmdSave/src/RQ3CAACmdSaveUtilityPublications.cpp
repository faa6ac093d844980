// The publications of the saved parts and products, the link tests with which
// the save passes order the documents, the resave marks, the opening of the
// documents that use a document, and the assemblies a drawing shows.
#include <algorithm>
#include <vector>

#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATIIniInteractiveSession.h"
#include "CATIProduct.h"
#include "CATListOfCATFrmWindow.h"
#include "CATListOfCATUnicodeString.h"
#include "ENVManager.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekForm.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekLink.h"

using namespace rq3saveout;

namespace {

// A null link is passed on as a null primary, so the callers in this document test only the
// returned document and need no test of the link itself.
RQ3CAAVekDocument* primaryDocument(VekLink* link) {
  return catiaDocument(link ? link->get_Primary() : nullptr);
}

// "PathName", a backslash and "Doc_Old_File_Name", or the old name alone.
CATUnicodeString oldFullName(RQ3CAAVekDocument* document) {
  CATUnicodeString path, old;
  document->getPathName(path);
  document->getOriginalDocumentName(old);
  // With the path C:\work and the old name Wheel.CATPart the result is C:\work\Wheel.CATPart. The
  // test for an empty path keeps a lone backslash from being put before a bare name.
  return path.GetLengthInChar() == 0 ? old : path + "\\" + old;
}

// A link test: the document's links of one relation exist.
typedef HRESULT (RQ3CAAVekDocument::*LinkReader)(TYPVectorPVekLink*&);

// The document's links of one relation, with the reports of a link test: a
// null document (4101, E_FAIL) and a failed query (4103). The query's result.
HRESULT readLinks(RQ3CAAVekDocument* document, LinkReader reader, const char* operation, const char* query,
                  TYPVectorPVekLink*& links) {
  // Cleared before any return, so that a caller can delete the list on each of its paths, also
  // after a null document; deleting a null pointer does nothing.
  links = nullptr;
  if (!document) {
    report(operation, kNullArgument, "ip_document");
    return E_FAIL;
  }
  // The member pointer picks the query, which lets one function serve getDrawingItems,
  // getProcessItems and the other readers of the same signature. The query's own code goes back
  // unchanged, so a caller can still tell a failed query from an empty list.
  const HRESULT rc = (document->*reader)(links);
  if (FAILED(rc)) report(operation, kCallFailed, query);
  return rc;
}

// Runs the query through readLinks and turns its list into a yes or no. The flag is written only
// after a successful query: on a null document or a failed query it keeps the value the caller
// gave it, so the caller sets it beforehand or looks at the result first.
HRESULT testLinks(RQ3CAAVekDocument* document, LinkReader reader, const char* operation, const char* query,
                  unsigned char& has) {
  TYPVectorPVekLink* links = nullptr;
  const HRESULT rc = readLinks(document, reader, operation, query, links);
  if (SUCCEEDED(rc)) has = links && links->size() > 0;
  delete links;
  return rc;
}

// The default document of an item the document reaches is not saved yet.
HRESULT testUnsaved(RQ3CAAVekDocument* document, LinkReader reader, const char* operation, const char* query,
                    unsigned char& has) {
  // Looks one step further than testLinks: from each link to its item, from the item to its
  // default document, and from there to the saved mark. As in testLinks, the flag stays as the
  // caller left it when the query fails, because it is cleared only after that test.
  TYPVectorPVekLink* links = nullptr;
  const HRESULT rc = readLinks(document, reader, operation, query, links);
  if (FAILED(rc)) {
    delete links;
    return rc;
  }
  has = 0;
  // The flag is part of the loop condition, so the walk ends at the first unsaved document. With
  // links to a saved, an unsaved and another unsaved document, the third is not looked at and one
  // journal line is written.
  for (int i = 0; links && i < links->size() && !has; ++i) {
    VekLink* link = (*links)[i];
    // A link that leads to no item or no default document is reported and passed over. It does not
    // count as unsaved, and it does not change the returned code, which stays that of the query.
    if (!link) {
      report(operation, kNullObject, "p_link");
      continue;
    }
    RQ3CAAVekItem* item = itemAt(link);
    if (!item) {
      report(operation, kNullObject, "p_pointed_item");
      continue;
    }
    RQ3CAAVekDocument* pointed = nullptr;
    if (FAILED(item->getItemDefaultDocument(pointed)) || !pointed) {
      report(operation, kNullObject, "p_pointed_document");
      continue;
    }
    // Starts at 0, so a document whose mark is not filled in by getAsSaved counts as unsaved. The
    // resave methods further down clear this mark, which makes a document they touched show up
    // here again.
    unsigned char saved = 0;
    pointed->getAsSaved(saved);
    if (!saved) {
      journal()->writeMsg("exist unsaved document %s", pointed->get_UID().CastToCharPtr());
      has = 1;
    }
  }
  delete links;
  return rc;
}

}  // namespace

// ---- Publications ----------------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::getPublicationsForWorkspaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  // Walks the work spaces and their documents, finds the CATIA product recorded under each
  // document's short file name and hands both to getPublications. A document that fails there is
  // reported and the walk goes on, so a result of 0 means that the walk reached its end, not that
  // each document succeeded.
  OutputOperation trace("getPublicationsForWorkspaces");
  if (!workspaces) {
    trace.fail(kNullArgument, "ip_list_wsp");
    return trace.end(E_FAIL);
  }
  std::vector<CATUnicodeString> handled;  // over all the work spaces
  for (int w = 0; w < workspaces->size(); ++w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    if (workspace) workspace->getAllWorkSpaceDocuments(documents);
    // A null work space takes the same way out as one without documents, since the list stays
    // null. Either one ends the whole walk with E_FAIL, and the work spaces after it in the list
    // are not visited.
    if (!documents || documents->size() == 0) {
      delete documents;
      journal()->writeMsg("No RQ3CAAVekDocument found on workspace");
      return trace.end(E_FAIL);
    }
    for (int d = 0; d < documents->size(); ++d) {
      RQ3CAAVekDocument* document = (*documents)[d];
      if (!document) continue;
      const CATUnicodeString name = document->getStringProperty(kShortFileName);
      bool met = false;
      // The short file name is the key, not the document pointer: two document objects named
      // Wheel.CATPart in two work spaces are treated once, with the product of the first work
      // space.
      for (const CATUnicodeString& h : handled) met = met || h == name;
      if (met) continue;
      // From here on the name counts as handled, whether or not a product is found for it below.
      handled.push_back(name);
      CATIProduct* product = nullptr;
      workspace->getCATIProduct(name, product);
      if (!product) {
        journal()->writeMsg("No product recorded for %s", name.CastToCharPtr());
        continue;
      }
      CATUnicodeString extension;
      document->getFileExtension(extension);
      if (FAILED(getPublications(product, document, extension))) trace.fail(kCallFailed, "getPublications");
    }
    delete documents;
  }
  return trace.end(0);
}

// Brings the document's publication forms in line with what CATIA publishes now: read the names,
// set the mark of the known forms to 0, then set it to 1 on the forms of the names just read. A
// document that is neither a part nor a product is left as it is and gives 0.
HRESULT RQ3CAACmdSaveUtility::getPublications(CATIProduct* product, RQ3CAAVekDocument* document,
                                              CATUnicodeString extension) {
  OutputOperation trace("getPublications");
  if (!document || !product || !_p_tools || !_p_environment) return trace.end(E_FAIL);
  if (!UTILFile::isACATPart("", extension) && !UTILFile::isACATProduct("", extension)) {
    journal()->writeMsg("Does not manage publications on object %s",
                        document->getStringProperty(kShortFileName).CastToCharPtr());
    return trace.end(0);
  }
  const bool stamps = _p_environment->readPublicationTimeStamp() != 0;
  const bool onlyPointed = _p_environment->saveOnlyPointedPublications() != 0;
  CATListValCATUnicodeString names, times;
  // The two lists run side by side: the time at position i belongs to the name at position i. A
  // failed read returns before any form is touched, so the marks of the last good run survive it.
  HRESULT rc = _p_tools->getPublications(_p_switch_manager, product, stamps, names, times);
  if (FAILED(rc)) {
    trace.fail(kCallFailed, "getPublications");
    return trace.end(E_FAIL);
  }
  // What CATIA no longer publishes is not existing any more.
  TYPVectorPRQ3CAAVekForm forms;
  // Must come before the loop over the names, which sets the mark again. With forms A, B and C and
  // the names A and C from CATIA, all three go to 0, then A and C back to 1, and B is left as no
  // longer existing.
  document->getPublicationForms(forms);
  for (int f = 0; f < forms.size(); ++f)
    if (forms[f]) forms[f]->addBooleanProperty(kExistingPublication, 0);
  // CATIA's own lists count from 1 to Size(), while the TYPVector lists in this document count
  // from 0 to size() - 1.
  for (int i = 1; i <= names.Size(); ++i) {
    RQ3CAAVekForm* form = nullptr;
    // With the setting on, a form is only looked up, and a name without a form is dropped silently
    // by the null test below. With it off, createPublicationForm is asked for the form and a
    // failure is reported.
    if (onlyPointed) {
      rc = document->getPublicationForm(names[i], form);
    } else {
      rc = document->createPublicationForm(names[i], form);
      if (FAILED(rc)) trace.fail(kCallFailed, "createPublicationForm");
    }
    if (!form) continue;
    form->addBooleanProperty(kExistingPublication, 1);
    // The time list may be shorter than the name list, hence the range test. An entry "ERROR" is
    // not a time, so the form's time stamp is not overwritten with it.
    if (stamps && i <= times.Size() && times[i] != "ERROR") form->setPublicationTimeStamp(times[i]);
  }
  journal()->writeMsg("-->all publications successfully treated");
  return trace.end(rc);
}

// ---- Link tests -----------------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::hasDWGLinks(RQ3CAAVekDocument* document, unsigned char& has) {
  return testLinks(document, &RQ3CAAVekDocument::getDrawingItems, "hasDWGLinks", "getDrawingItems", has);
}
HRESULT RQ3CAACmdSaveUtility::hasMFGLinks(RQ3CAAVekDocument* document, unsigned char& has) {
  return testLinks(document, &RQ3CAAVekDocument::getProcessItems, "hasMFGLinks", "getProcessItems", has);
}
HRESULT RQ3CAACmdSaveUtility::hasAnalysisLinks(RQ3CAAVekDocument* document, unsigned char& has) {
  return testLinks(document, &RQ3CAAVekDocument::getAnalysisItems, "hasAnalysisLinks", "getAnalysisItems",
                   has);
}
HRESULT RQ3CAACmdSaveUtility::hasMMLLinks(RQ3CAAVekDocument* document, unsigned char& has) {
  return testLinks(document, &RQ3CAAVekDocument::getMMLItems, "hasMMLLinks", "getMMLItems", has);
}
HRESULT RQ3CAACmdSaveUtility::hasMMLAssyLinks(RQ3CAAVekDocument* document, unsigned char& has) {
  return testLinks(document, &RQ3CAAVekDocument::getMMLAssyItems, "hasMMLAssyLinks", "getMMLAssyItems", has);
}
// Differs from its neighbours on purpose of result: a null document is a quiet no, with 0 returned
// and nothing reported. The flag is cleared first, so it is also 0 after a failed query.
HRESULT RQ3CAACmdSaveUtility::hasFlatteningLinks(RQ3CAAVekDocument* document, unsigned char& has) {
  has = 0;
  if (!document) return 0;
  return testLinks(document, &RQ3CAAVekDocument::getFlatteningItems, "hasFlatteningLinks",
                   "getFlatteningItems", has);
}

// Asks for the relation by name, with the document as its primary. This call returns a list and no
// result code, so a null list reads as no link and the method returns 0 for any document that is
// not null.
HRESULT RQ3CAACmdSaveUtility::hasDesignTableLinks(RQ3CAAVekDocument* document, unsigned char& has) {
  if (!document) {
    report("hasDesignTableLinks", kNullArgument, "ip_document");
    return E_FAIL;
  }
  TYPVectorPVekLink* links = document->getGRMDocumentLinksWhereUsedAsPrimary("catdesigntable");
  has = links && links->size() > 0;
  delete links;
  return 0;
}

// The document is looked up as the secondary of the relation, the side that is pointed at, whereas
// hasDesignTableLinks looks it up as the primary.
HRESULT RQ3CAACmdSaveUtility::isDocumentPointedByMMLAssyLink(RQ3CAAVekDocument* document,
                                                             unsigned char& pointed) {
  if (!document) {
    report("isDocumentPointedByMMLAssyLink", kNullArgument, "ip_document");
    return E_FAIL;
  }
  TYPVectorPVekLink* links = document->getGRMDocumentLinksWhereUsedAsSecondary(kMMLAssyRelation);
  pointed = links && links->size() > 0;
  delete links;
  return 0;
}

HRESULT RQ3CAACmdSaveUtility::hasUnsavedMMLLinks(RQ3CAAVekDocument* document, unsigned char& has) {
  return testUnsaved(document, &RQ3CAAVekDocument::getMMLItems, "hasUnsavedMMLLinks", "getMMLItems", has);
}
HRESULT RQ3CAACmdSaveUtility::hasUnsavedMMLAssyLinks(RQ3CAAVekDocument* document, unsigned char& has) {
  return testUnsaved(document, &RQ3CAAVekDocument::getMMLAssyItems, "hasUnsavedMMLAssyLinks",
                     "getMMLAssyItems", has);
}

// ---- Resave marks ---------------------------------------------------------------------

bool RQ3CAACmdSaveUtility::setAlreadySavedPointingDWGLinkToResave(RQ3CAAVekDocument* document) {
  // The drawings are found from the pointed side: the document's default item is the secondary of
  // the drawing relation, and the primary of each link is the drawing whose saved mark is cleared.
  // True means that at least one drawing was marked, false also covers a null document or a
  // missing item.
  RQ3CAAVekItem* item = nullptr;
  if (!document || FAILED(document->getDefaultItem(item)) || !item) return false;
  TYPVectorPVekLink* links = item->getGRMDocumentLinksWhereUsedAsSecondary(kDrawingRelation);
  bool marked = false;
  for (int i = 0; links && i < links->size(); ++i) {
    if (RQ3CAAVekDocument* drawing = primaryDocument((*links)[i])) {
      drawing->setAsSaved(0);
      marked = true;
    }
  }
  delete links;
  return marked;
}

// Clears the saved mark of the documents that point at this one, but only of those whose work
// space has a higher index than the given one. The index is looked up for each pointing document,
// by two ways in turn.
bool RQ3CAACmdSaveUtility::setAlreadySavedPointingMMLLinkToResave(RQ3CAAVekDocument* document,
                                                                  RQ3CAAVekWorkSpace* workspace) {
  if (!document || !workspace) return false;
  int pointedIndex = -1;
  workspace->getWorkSpaceIndice(&pointedIndex);
  RQ3CAAVekItem* item = nullptr;
  if (FAILED(document->getDefaultItem(item)) || !item) return false;
  TYPVectorPVekLink* links = nullptr;
  item->getMMLPointingDocuments(links);
  bool marked = false;
  for (int i = 0; links && i < links->size(); ++i) {
    RQ3CAAVekDocument* pointing = primaryDocument((*links)[i]);
    if (!pointing) continue;
    // The pointing document's work space: of its item's first sound occurrence,
    // else the one registered under its old file name.
    RQ3CAAVekWorkSpace* pointingSpace = nullptr;
    RQ3CAAVekItem* pointingItem = nullptr;
    RQ3CAAVekAbsoluteOccurrence* occurrence = nullptr;
    if (SUCCEEDED(pointing->getDefaultItem(pointingItem)) && pointingItem &&
        SUCCEEDED(pointingItem->getOneAbsoluteOccurrence(occurrence)) && occurrence)
      occurrence->getWorkSpace(pointingSpace);
    // Reached when there is no item or no occurrence, and also when the occurrence named no work
    // space. The session is then asked for the work space under the document's old file name.
    if (!pointingSpace && _p_session) {
      CATUnicodeString old;
      pointing->getOriginalDocumentName(old);
      pointingSpace =
          catiaSide<RQ3CAAVekWorkSpace>(_p_session->getWorkSpace(old), _CteRQ3CAAVekWORKSPACE_CLASSNAME);
    }
    // Without a work space there is no index to compare, so the pointing document keeps its mark.
    if (!pointingSpace) continue;
    int pointingIndex = -1;
    pointingSpace->getWorkSpaceIndice(&pointingIndex);
    // With the pointed document in work space 2, a pointing document in 5 is marked again, while
    // one in 2 or 1 is left alone: the comparison is strict, so documents of the same work space
    // do not mark each other.
    if (pointedIndex < pointingIndex) {
      journal()->writeMsg("--> xmi workspace pointe %d, workspace pointant %d", pointedIndex, pointingIndex);
      pointing->setAsSaved(0);
      marked = true;
    }
  }
  delete links;
  return marked;
}

// ---- Documents that use a document -------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::openInSessionPointingDocuments(RQ3CAAVekDocument* document,
                                                             CATListValCATUnicodeString& fileNames) {
  // Collects the documents that point at this one, lets the tools open them, and adds the names of
  // those opened to the caller's list. Nothing is opened before the whole list is gathered.
  OutputOperation trace("openInSessionPointingDocuments");
  RQ3CAAVekItem* item = nullptr;
  if (!document || FAILED(document->getDefaultItem(item)) || !item) {
    journal()->writeMsg("p_item is NULL. Exit.");
    return trace.end(E_FAIL);
  }
  TYPVectorPVekLink* links = nullptr;
  if (FAILED(item->getMMLPointingDocuments(links))) {
    delete links;
    return trace.end(E_FAIL);
  }
  // A flat list of pairs: short name, then old full name. Two pointing documents give four
  // entries, the second document at positions 3 and 4, so the two Append calls below must stay
  // together and in this order.
  CATListValCATUnicodeString pairs;
  std::vector<CATUnicodeString> met;
  for (int i = 0; links && i < links->size(); ++i) {
    RQ3CAAVekDocument* pointing = primaryDocument((*links)[i]);
    if (!pointing) continue;
    const CATUnicodeString full = oldFullName(pointing);
    bool seen = false;
    // Compared by old full name, so a document linked twice is listed once, while two files of the
    // same name in different folders both stay.
    for (const CATUnicodeString& m : met) seen = seen || m == full;
    if (seen) continue;
    met.push_back(full);
    pairs.Append(pointing->getStringProperty(kShortFileName));
    pairs.Append(full);
  }
  delete links;
  if (pairs.Size() == 0) {
    journal()->writeMsg("There is no pointing MML nore MML assy links. Exit function");
    return trace.end(0);
  }
  CATListValCATUnicodeString opened;
  if (!_p_tools || FAILED(_p_tools->openInSessionPointingDocuments(pairs, _p_switch_manager, opened)))
    journal()->writeMsg("openInSessionPointingDocuments failed");
  // Appended rather than assigned: names the caller already had in the list are kept. After a
  // failed opening, which is only written to the journal, whatever the tools did list is still
  // added and the result is 0.
  for (int i = 1; i <= opened.Size(); ++i) fileNames.Append(opened[i]);
  return trace.end(0);
}

// ---- The assemblies a drawing shows --------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::activateLinkedAssembliesForDrawing(RQ3CAAVekDocument* drawing,
                                                                 CATFrmLayout* layout,
                                                                 CATListPtrCATFrmWindow* windows,
                                                                 int windowCount, unsigned char& found) {
  // Brings the windows of the linked products to the front, one after the other. When several
  // linked products have a window, the last one handled stays current. No link at all is E_FAIL
  // here, while closeDrawingLinkedAssembly takes the same case as nothing to do.
  OutputOperation trace("activateLinkedAssembliesForDrawing");
  found = 0;
  TYPVectorPVekLink* links = nullptr;
  if (drawing) drawing->getDrawingItems(links);
  if (!links || links->size() == 0) {
    delete links;
    journal()->writeMsg("There is no assemblies linked to current drawing");
    return trace.end(E_FAIL);
  }
  forEachPointedDocument(*links, trace, [&](RQ3CAAVekDocument* pointed) {
    const CATUnicodeString name = pointed->getStringProperty(kShortFileName);
    // This return leaves only the lambda, so it skips one pointed document and not the whole
    // drawing.
    if (!UTILFile::isACATProduct(name) || !layout || !windows) return;
    // Bounded by the caller's count and by the list itself: with a count of 5 and a list of 3
    // windows the loop stops after 3.
    for (int w = 1; w <= windowCount && w <= windows->Size(); ++w) {
      CATUnicodeString shown;
      if (FAILED(RQ3CAAToolsCommon::getDocumentNameFromWindow((*windows)[w], shown)) || shown != name)
        continue;
      layout->SetCurrentWindow((*windows)[w]);
      found = 1;
      break;
    }
  });
  delete links;
  return trace.end(0);
}

// Decides whether the window may be closed later. An assembly not in the list of those opened for
// drawings had its window before, and gets the mark that makes closeDrawingLinkedAssembly pass it
// over. The assembly must not be null, as the mark is set on it without a test.
void RQ3CAACmdSaveUtility::windowAlreadyOpen(RQ3CAAVekDocument* assembly, const CATUnicodeString& fileName) {
  journal()->writeMsg("A window is already opened for document %s", fileName.CastToCharPtr());
  const bool ours = std::any_of(_opened_for_drawings.begin(), _opened_for_drawings.end(),
                                [&](const auto& opened) { return opened.first == assembly; });
  // A window the save opened for an earlier drawing still goes at the end.
  if (!ours) assembly->addBooleanProperty("DocWindowWasOpen", 1);
}

// Registers the pair that closeDrawingLinkedAssembly looks for. Both are plain pointers that are
// stored without taking a reference, and a pair with a null side is not stored.
void RQ3CAACmdSaveUtility::openedForDrawing(RQ3CAAVekDocument* assembly, CATDocument* shown) {
  if (assembly && shown) _opened_for_drawings.emplace_back(assembly, shown);
}

namespace {

// The editor of a window of the layout that shows the document; null when none does.
CATFrmEditor* editorShowing(const CATDocument* document) {
  // The document is compared by its address and not read here.
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout || !document) return nullptr;
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  for (int w = 1; w <= windows.Size(); ++w) {
    CATFrmEditor* shown = windows[w] ? windows[w]->GetEditor() : nullptr;
    if (shown && shown->GetDocument() == document) return shown;
  }
  return nullptr;
}

}  // namespace

// Undoes the openings recorded by openedForDrawing for the assemblies this drawing points at.
// Having no links is a normal case and gives 0. The interactive session is released on each way
// out once it has been obtained.
HRESULT RQ3CAACmdSaveUtility::closeDrawingLinkedAssembly(RQ3CAAVekDocument* drawing) {
  OutputOperation trace("closeDrawingLinkedAssembly");
  CATIIniInteractiveSession* interactive = interactiveSession();
  if (!interactive) {
    trace.fail(kNullObject, "pi_interactive_session");
    return trace.end(E_FAIL);
  }
  TYPVectorPVekLink* links = nullptr;
  if (drawing) drawing->getDrawingItems(links);
  if (!links || links->size() == 0) {
    delete links;
    interactive->Release();
    journal()->writeMsg("There is no assemblies linked to current drawing");
    return trace.end(0);
  }
  HRESULT rc = 0;
  forEachPointedDocument(*links, trace, [&](RQ3CAAVekDocument* pointed) {
    CATUnicodeString extension;
    pointed->getFileExtension(extension);
    if (!UTILFile::isACATProduct("", extension)) {
      journal()->writeMsg("Drawing pointed document is not an assembly. Skip.");
      return;
    }
    // The mark set by windowAlreadyOpen wins over the list: such a window stays open.
    if (pointed->getBooleanProperty("DocWindowWasOpen")) return;
    // Only a window the save opened for a drawing goes, once.
    const auto opened = std::find_if(_opened_for_drawings.begin(), _opened_for_drawings.end(),
                                     [&](const auto& entry) { return entry.first == pointed; });
    if (opened == _opened_for_drawings.end()) return;
    CATFrmEditor* editor = editorShowing(opened->second);
    // Removed after its document has been read, since erasing makes the iterator invalid, and
    // before the closing. When a second drawing points at the same assembly, no entry is found and
    // nothing is closed twice.
    _opened_for_drawings.erase(opened);
    if (!editor) {
      journal()->writeMsg("No window shows the assembly opened for the drawing any more: nothing to close.");
      return;
    }
    if (FAILED(rc = interactive->Close(editor))) trace.fail(kCallFailed, "CATIIniInteractiveSession::Close");
  });
  delete links;
  interactive->Release();
  return trace.end(rc);
}
