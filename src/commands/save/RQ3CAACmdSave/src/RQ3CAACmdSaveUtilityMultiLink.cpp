// "multilink_desc": the links between the documents of a save, which the
// companion reads when it checks them in. Two header lines, then one record
// of 24 lines per link, per publication list and per missing or unresolved
// linked document.
#include <cstring>
#include <string>
#include <vector>

#include "ENVManager.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekForm.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekLink.h"

using namespace rq3saveout;

namespace {

const CATUnicodeString kDatFileVersion("Dat_File_Version");
const CATUnicodeString kDatasetUid("DST_UID");
const CATUnicodeString kItemId("Item_ID");
const CATUnicodeString kItemRevId("ItemRev_ID");
const CATUnicodeString kItemRevUid("ItemRev_UID");
const CATUnicodeString kPublicationTimeStamp("PublicationTimeStamp");
const int kCatalogType = 8;

// The PDM side file of the document is of the version that names items by
// their identifiers.
bool identifierForm(VekComponent* document) {
  // A null document or any other value of the property selects the form by unique ids.
  return document && document->getStringProperty(kDatFileVersion) == "0";
}

// One record, built whole and written in one call.
class Record {
 public:
  Record() { _bytes.reserve(512); }
  // Readers find most values by their position in the record, so even an empty text gets its line
  // end. A text that itself holds line ends fills several lines.
  Record& line(const char* text, size_t size) {
    _bytes.append(text, size);
    _bytes += '\n';
    return *this;
  }
  Record& line(const char* text) { return line(text, std::strlen(text)); }
  Record& line(const std::string& text) { return line(text.data(), text.size()); }
  Record& line(const CATUnicodeString& text) { return line(text.CastToCharPtr()); }
  // A line of the component's string property (empty without component).
  Record& property(VekComponent* component, const CATUnicodeString& name) {
    // The empty line for a null component keeps the following values at their places.
    return component ? line(component->getStringProperty(name)) : line("", 0);
  }
  // Lines 2 and 3 from the writing document's own item.
  Record& ownIdentity(VekComponent* document, VekComponent* item) {
    // By identifiers the two lines hold the item id and the revision id; otherwise the first is
    // empty and the second holds the revision's unique id.
    if (identifierForm(document)) return property(item, kItemId).property(item, kItemRevId);
    return line("").property(item, kItemRevUid);
  }
  Record& emptyLinkTags() {
    return line("<MlkSolidName>").line("</MlkSolidName>").line("<MlkRefUuid>").line("</MlkRefUuid>");
  }
  void writeTo(FILE* file) const { std::fwrite(_bytes.data(), 1, _bytes.size(), file); }

 private:
  std::string _bytes;
};

// The closing lines of a record without publications.
void closeWithoutPublications(Record& record) {
  record.line("<Publications>")
      .line("</Publications>")
      .line("<Pub_Timestamps>")
      .line("</Pub_Timestamps>")
      .line("</Multilink>");
}

bool listed(const std::vector<CATUnicodeString>& names, const CATUnicodeString& name) {
  for (const CATUnicodeString& n : names)
    if (n == name) return true;
  return false;
}

// A list writer's documents: those to save in the work space (the caller's
// when given, with their default items when it read them) that have a
// default item; the others are reported under the writer's name for it.
template <class Body>
void forEachDocumentToSave(RQ3CAAVekSession* session, RQ3CAAVekWorkSpace* workspace,
                           const TYPVectorPRQ3CAAVekDocument* given, const std::vector<RQ3CAAVekItem*>* items,
                           const char* operation, const char* itemCall, Body body) {
  // Filled only when the caller gives no documents, and deleted at the end for that reason; the
  // caller's own list stays untouched.
  TYPVectorPRQ3CAAVekDocument* read = nullptr;
  if (!given && (!session || session->getModifiedCATIADocuments(workspace, read) < 0 || !read)) {
    report(operation, kCallFailed, "getModifiedCATIADocuments");
    delete read;
    return;
  }
  const TYPVectorPRQ3CAAVekDocument& documents = given ? *given : *read;
  // Items are matched to documents by index, so a list of another length is useless as a whole:
  // five documents with four items make this ask each document for its item again.
  if (!given || (items && static_cast<int>(items->size()) != documents.size())) items = nullptr;
  for (int i = 0; i < documents.size(); ++i) {
    RQ3CAAVekDocument* document = documents[i];
    if (!document) continue;
    RQ3CAAVekItem* item = items ? (*items)[i] : nullptr;
    // With a usable list, a null entry means that the item could not be read before. It is not
    // asked for again, but each writer reports it under its own name.
    if (!items && FAILED(document->getDefaultItem(item))) item = nullptr;
    if (!item) {
      report(operation, kCallFailed, itemCall);
      continue;
    }
    body(document, item);
  }
  delete read;
}

// A list record: the writing document's identity, the file name, the flag and the kind.
void writeListRecord(FILE* file, RQ3CAAVekDocument* document, RQ3CAAVekItem* item,
                     const CATUnicodeString& name, const char* missing, const CATUnicodeString& kind) {
  Record record;
  // With the opening tag, two identity lines, four tag lines, six value lines, the flag, the kind
  // and five closing lines the record comes to 20 lines. The file name is the 10th, the flag the
  // 14th and the kind the 15th, the places they also have in a link record without solid names.
  record.line("<Multilink>").ownIdentity(document, item).emptyLinkTags();
  record.line("").line("").line(name).line("").line("").line("");
  record.line(missing).line(kind);
  closeWithoutPublications(record);
  record.writeTo(file);
}

// The pairs of a name/value list, two entries at a time.
template <class Body>
void forEachPair(TYPVectorCATUnicodeString* list, Body body) {
  // A last entry without partner is left out: five entries give the pairs 0-1 and 2-3. A null list
  // gives none.
  for (int i = 0; list && i + 1 < list->size(); i += 2) body((*list)[i], (*list)[i + 1]);
}

}  // namespace

// Collects the documents of each work space once and passes them to the writers, which append to
// the same stream. A work space's records come in the order existing contexts, links by kind,
// publications, missing documents, unresolved documents. The writers' results are not looked at:
// what they cannot write they report or skip, and the method fails only for the session or
// environment, the list of work spaces or the file itself.
HRESULT RQ3CAACmdSaveUtility::createMultiLinkDesc() {
  OutputOperation trace("createMultiLinkDesc");
  if (!_p_environment || !_p_session) {
    trace.fail(kCallFailed, "ENVManager::getTempDirectory");
    return trace.end(E_FAIL);
  }
  UTILExchangeFile file(_p_environment->getTempDirectory() + "multilink_desc");
  if (file.failed()) {
    commitSideFile(file, "createMultiLinkDesc");
    return trace.end(E_FAIL);
  }
  file.write("%T\n%N\n");

  TYPVectorPRQ3CAAVekWorkSpace* workspaces = nullptr;
  if (_p_session->getOrderedWorkSpaces(workspaces, 1) < 0 || !workspaces) {
    trace.fail(kCallFailed, "getOrderedWorkSpaces");
    delete workspaces;
    commitSideFile(file, "createMultiLinkDesc");
    return trace.end(E_FAIL);
  }
  const bool mmlAssy = _p_environment->isSearchMMLAssyLinksOnSave() != 0;
  const bool publications = _p_environment->isManagePublicationsOnSave() != 0;
  // The lists of missing and unresolved documents are wanted as soon as one of these link searches
  // is switched on, whereas the existing contexts are written regardless of the options.
  const bool lists =
      mmlAssy || _p_environment->searchRefRefLinks() || _p_environment->searchFlatteningLinksOnSave();
  FILE* stream = file.stream();
  // The session's list runs from the highest index down: the lowest comes first here.
  for (int w = workspaces->size() - 1; w >= 0; --w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    if (!workspace) continue;
    // Starts at a value that is no catalog, so a call that leaves it unset does not make the work
    // space be skipped.
    int type = -1;
    workspace->getWorkSpaceType(&type);
    if (type == kCatalogType) continue;
    // One walk of the work space's documents for all its writers (a query
    // that fails leaves its writers to ask again, and report).
    TYPVectorPRQ3CAAVekDocument *all = nullptr, *catia = nullptr, *toSave = nullptr;
    // Null is the sign by which a writer knows that it has to run the query itself, so a list from
    // a failed query must not survive, not even partly filled.
    auto kept = [](long rc, TYPVectorPRQ3CAAVekDocument*& list) {
      if (rc >= 0) return;
      delete list;
      list = nullptr;
    };
    kept(WorkSpaceDocuments::all(workspace, all), all);
    // Both lists are drawn from the complete one; when that is missing they stay null too.
    if (all) {
      kept(RQ3CAAVekWorkSpace::getCATIAWorkSpaceDocuments(*all, catia), catia);
      kept(_p_session->getModifiedCATIADocuments(workspace, *all, toSave), toSave);
    }
    // The default items of the documents to save, for the three writers of their lists.
    std::vector<RQ3CAAVekItem*> items;
    for (int d = 0; toSave && d < toSave->size(); ++d) {
      RQ3CAAVekItem* item = nullptr;
      if ((*toSave)[d] && FAILED((*toSave)[d]->getDefaultItem(item))) item = nullptr;
      // An entry is added even for a null document or a failed read, because the list is matched
      // to the documents by index and is refused when the lengths differ.
      items.push_back(item);
    }
    writeExistingLinkedDocLink(workspace, stream, toSave, &items);
    // The pointing documents of every kind from one pass over them.
    std::vector<CATUnicodeString> kinds = {"DWGLink", "MFGLink", "AnalysisLink", "EHFLink"};
    if (mmlAssy) kinds.push_back("MMLAssy");
    kinds.push_back("MML");
    std::vector<TYPVectorPRQ3CAAVekDocument*> pointing;
    if (catia) workspace->getPointingDocs(kinds, *catia, pointing);
    const TYPVectorPRQ3CAAVekDocument none;
    for (size_t k = 0; k < kinds.size(); ++k) {
      // A kind whose slot is null was asked for and has no pointing documents: the empty list
      // stops writeLink from asking again. Without a slot, as when the CATIA documents could not
      // be read, null makes it run its own query.
      const TYPVectorPRQ3CAAVekDocument* given =
          k < pointing.size() ? (pointing[k] ? pointing[k] : &none) : nullptr;
      writeLink(workspace, stream, kinds[k], given);
      // The empty list lives on the stack and must not be deleted; the others belong to this loop.
      if (given != &none) delete given;
    }
    if (publications) writePublicationLink(workspace, stream, catia);
    if (lists) {
      writeMissingLinkedDocLink(workspace, stream, toSave, &items);
      writeUnresolvedLinkedDocLink(workspace, stream, toSave, &items);
    }
    // The lists go only now because the writers borrow them up to the last call.
    delete toSave;
    delete catia;
    delete all;
  }
  delete workspaces;
  if (FAILED(commitSideFile(file, "createMultiLinkDesc"))) return trace.end(E_FAIL);
  return trace.end(0);
}

// Writes the links of one kind for each pointing document. Plain kinds go from the pointed item to
// its default document. MML and MMLAssy have two sources, links to documents and links to
// publication forms, written in that order. What fails for one document or link is reported and
// passed over, and the method still returns 0; E_FAIL stands for a null work space or file alone.
HRESULT RQ3CAACmdSaveUtility::writeLink(RQ3CAAVekWorkSpace* workspace, FILE* file, CATUnicodeString kind,
                                        const TYPVectorPRQ3CAAVekDocument* pointingDocuments) {
  if (!workspace || !file) {
    report("writeLink", kNullArgument, "ip_wsp / ip_multilink_desc_file");
    return E_FAIL;
  }
  TYPVectorPRQ3CAAVekDocument* read = nullptr;
  // Without a list from the caller the query is made here, and the result belongs to this method
  // until its end. If it is still null there is nothing to write.
  if (!pointingDocuments) workspace->getPointingDocs(kind, read);
  const TYPVectorPRQ3CAAVekDocument* pointing = pointingDocuments ? pointingDocuments : read;
  if (!pointing) return 0;
  const bool multiModel = kind == "MML" || kind == "MMLAssy";
  const bool assembly = kind == "MMLAssy";
  const bool publications = _p_environment && _p_environment->isManagePublicationsOnSave();
  for (int d = 0; d < pointing->size(); ++d) {
    RQ3CAAVekDocument* document = (*pointing)[d];
    if (!document) {
      report("writeLink", kNullObject, "p_pointing_document");
      continue;
    }
    // File names already written for this pointing document. The list is used only with
    // publications switched off, where a file reached through a document link and through several
    // forms gets a single record.
    std::vector<CATUnicodeString> written;
    RQ3CAAVekItem* item = nullptr;
    if (FAILED(document->getDefaultItem(item)) || !item) {
      report("writeLink", kCallFailed, "RQ3CAAVekDocument::getDefaultItem");
      continue;
    }
    if (!multiModel) {
      TYPVectorPVekLink* links = nullptr;
      if (FAILED(document->getPointedItems(kind, links))) {
        report("writeLink", kCallFailed, "RQ3CAAVekDocument::getPointedItems");
        delete links;
        continue;
      }
      for (int l = 0; links && l < links->size(); ++l) {
        auto* pointedItem = catiaSide<RQ3CAAVekItem>((*links)[l] ? (*links)[l]->get_Secondary() : nullptr,
                                                     _CteRQ3CAAVekITEM_CLASSNAME);
        RQ3CAAVekDocument* pointedDocument = nullptr;
        if (!pointedItem || FAILED(pointedItem->getItemDefaultDocument(pointedDocument)) ||
            !pointedDocument) {
          report("writeLink", kCallFailed, "RQ3CAAVekDocument::getItemDefaultDocument");
          continue;
        }
        // Plain links carry neither a publication nor solids, so those places stay empty.
        writeSingleMultiLink(file, document, item, pointedItem, pointedDocument, "", "", "", kind);
      }
      delete links;
      continue;
    }

    TYPVectorPVekLink* forms = nullptr;
    TYPVectorPVekLink* documents = nullptr;
    const HRESULT formsRead = assembly ? document->getMMLAssyForms(forms) : document->getMMLForms(forms);
    if (FAILED(formsRead)) {
      report("writeLink", kCallFailed,
             assembly ? "RQ3CAAVekDocument::getMMLAssyForms" : "RQ3CAAVekDocument::getMMLForms");
      delete forms;
      continue;
    }
    const HRESULT documentsRead =
        assembly ? document->getMMLAssyDocuments(documents) : document->getMMLDocuments(documents);
    if (FAILED(documentsRead)) {
      report("writeLink", kCallFailed,
             assembly ? "RQ3CAAVekDocument::getMMLAssyDocuments" : "RQ3CAAVekDocument::getMMLDocuments");
      delete forms;
      delete documents;
      continue;
    }
    // A context product is worth a record only beside another part or a publication.
    bool pointedPart = false, existingPublication = false;
    if (assembly) {
      for (int l = 0; documents && l < documents->size(); ++l) {
        VekComponent* pointed = (*documents)[l] ? (*documents)[l]->get_Secondary() : nullptr;
        // The kind of file is read from the unique id here, whereas the test further down uses the
        // short file name.
        if (pointed && UTILFile::isACATPart(pointed->get_UID())) pointedPart = true;
      }
      for (int l = 0; forms && l < forms->size(); ++l) {
        VekComponent* form = (*forms)[l] ? (*forms)[l]->get_Secondary() : nullptr;
        // With publications switched off the property is not consulted, and the presence of a form
        // link is enough.
        if (!publications || (form && form->getBooleanProperty(kExistingPublication)))
          existingPublication = true;
      }
    }
    for (int l = 0; documents && l < documents->size(); ++l) {
      auto* pointed = catiaDocument((*documents)[l] ? (*documents)[l]->get_Secondary() : nullptr);
      if (!pointed) continue;
      const CATUnicodeString name = pointed->getStringProperty(kShortFileName);
      if (!publications && listed(written, name)) continue;
      // An assembly reference that reaches nothing but a CATProduct, with no part and no form that
      // counts, thus gives no record; the same product is written as soon as a CATPart stands
      // beside it.
      if (assembly && UTILFile::isACATProduct(name) && !pointedPart && !existingPublication) {
        journal()->writeMsg(
            "Context not written because there is no pointed CATPart or existing publication");
        continue;
      }
      RQ3CAAVekItem* pointedItem = nullptr;
      if (FAILED(pointed->getDefaultItem(pointedItem)) || !pointedItem) {
        report("writeLink", kCallFailed, "RQ3CAAVekDocument::getDefaultItem");
        continue;
      }
      writeSingleMultiLink(file, document, item, pointedItem, pointed, "", "", "", kind);
      // Noted only after the record is written, so a link that failed on the way does not keep a
      // later link to the same file from being written.
      if (!publications) written.push_back(name);
    }
    for (int l = 0; forms && l < forms->size(); ++l) {
      auto* form = catiaSide<RQ3CAAVekForm>((*forms)[l] ? (*forms)[l]->get_Secondary() : nullptr,
                                            _CteRQ3CAAVekFORM_CLASSNAME);
      if (!form) {
        report("writeLink", kNullObject, "p_pointed_form");
        continue;
      }
      // With publications managed, a form whose publication does not exist is left out, and each
      // remaining form gets its own record, even when several lead to the same file.
      if (publications && !form->getBooleanProperty(kExistingPublication)) continue;
      RQ3CAAVekDocument* publicationDocument = nullptr;
      if (FAILED(form->getPublicationDocument(publicationDocument)) || !publicationDocument) {
        report("writeLink", kCallFailed, "RQ3CAAVekForm::getPublicationDocument");
        continue;
      }
      const CATUnicodeString name = publicationDocument->getStringProperty(kShortFileName);
      if (!publications && listed(written, name)) continue;
      RQ3CAAVekItem* pointedItem = nullptr;
      if (FAILED(publicationDocument->getDefaultItem(pointedItem)) || !pointedItem) {
        report("writeLink", kCallFailed, "RQ3CAAVekDocument::getDefaultItem");
        continue;
      }
      // One record per file, without the name of the publication or its solids.
      if (!publications) {
        writeSingleMultiLink(file, document, item, pointedItem, publicationDocument, "", "", "", kind);
        written.push_back(name);
        continue;
      }
      CATUnicodeString formName;
      if (FAILED(form->getFormName(formName))) {
        report("writeLink", kCallFailed, "RQ3CAAVekForm::getFormName");
        continue;
      }
      // The pairs are split into two texts with one entry per line in the same order, so the nth
      // solid belongs to the nth uuid. The pairs "A", "u1" and "B", "u2" give "A" and "B" on two
      // lines of the first text and "u1" and "u2" on two lines of the second. The separator is
      // added only once something is there, which avoids an empty first line.
      CATUnicodeString solids, uuids;
      TYPVectorCATUnicodeString* pairs = nullptr;
      form->getSolidNames(pairs);
      forEachPair(pairs, [&](const CATUnicodeString& solid, const CATUnicodeString& uuid) {
        if (!solids.IsNull()) solids += "\n";
        if (!uuids.IsNull()) uuids += "\n";
        solids += solid;
        uuids += uuid;
      });
      writeSingleMultiLink(file, document, item, pointedItem, publicationDocument, formName, solids, uuids,
                           kind);
    }
    delete forms;
    delete documents;
  }
  // Null when the caller gave the list, which is then the caller's to delete.
  delete read;
  return 0;
}

// Builds the record of one link: the pointing side, solids and uuids between their tags, then the
// pointed side, the file, the publication and the kind. The strings come by value, which lets the
// solid names be edited here without touching the caller's.
HRESULT RQ3CAACmdSaveUtility::writeSingleMultiLink(FILE* file, RQ3CAAVekDocument* pointingDocument,
                                                   RQ3CAAVekItem* pointingItem, RQ3CAAVekItem* pointedItem,
                                                   RQ3CAAVekDocument* pointedDocument,
                                                   CATUnicodeString publication, CATUnicodeString solidNames,
                                                   CATUnicodeString uuids, CATUnicodeString kind) {
  // The pointed document's side file decides both halves.
  const bool identifiers = identifierForm(pointedDocument);
  Record record;
  record.line("<Multilink>");
  // Other than in the list records, the form by unique ids puts the dataset's id of the pointing
  // document in the second line instead of leaving it empty.
  if (identifiers)
    record.property(pointingItem, kItemId).property(pointingItem, kItemRevId);
  else
    record.property(pointingDocument, kDatasetUid).property(pointingItem, kItemRevUid);
  record.line("<MlkSolidName>");
  if (!solidNames.IsNull() && solidNames.GetLengthInChar() > 0) {
    // Climbing tokens say nothing about the solid itself and are taken out wherever they occur:
    // "..!..!B.1!Body" becomes "B.1!Body".
    solidNames.ReplaceAll("..!", "");
    record.line(solidNames.CastToCharPtr());
  }
  record.line("</MlkSolidName>").line("<MlkRefUuid>");
  // Without uuids no line is written, not even an empty one, so that the tags follow each other
  // directly as in the records without solids.
  if (!uuids.IsNull() && uuids.GetLengthInChar() > 0) record.line(uuids.CastToCharPtr());
  record.line("</MlkRefUuid>");
  // The pointed item follows the same choice of form as the pointing one, so the two halves of a
  // record cannot mix identifiers and unique ids.
  if (identifiers)
    record.property(pointedItem, kItemId).property(pointedItem, kItemRevId);
  else
    record.line("").property(pointedItem, kItemRevUid);
  record.property(pointedDocument, kShortFileName).property(pointedDocument, kDatasetUid);
  // The "0" stands in the place where a missing document has "1".
  record.line(publication.CastToCharPtr()).line("").line("0").line(kind.CastToCharPtr());
  closeWithoutPublications(record);
  record.writeTo(file);
  return 0;
}

// Writes one record per document that points to publications, with the names in one block and the
// time stamps in a second. A document whose forms all lack an existing publication still gets its
// record, with both blocks empty. Documents without a default item are passed over without a
// report.
HRESULT RQ3CAACmdSaveUtility::writePublicationLink(RQ3CAAVekWorkSpace* workspace, FILE* file,
                                                   const TYPVectorPRQ3CAAVekDocument* workspaceDocuments) {
  if (!workspace || !file) return E_FAIL;
  TYPVectorPRQ3CAAVekDocument documents;
  if (workspaceDocuments)
    workspace->getAllDocumentsPointingToPublications(*workspaceDocuments, documents);
  else
    workspace->getAllDocumentsPointingToPublications(documents);
  for (int d = 0; d < documents.size(); ++d) {
    RQ3CAAVekDocument* document = documents[d];
    RQ3CAAVekItem* item = nullptr;
    if (!document || FAILED(document->getDefaultItem(item)) || !item) continue;
    TYPVectorPRQ3CAAVekForm forms;
    document->getPublicationForms(forms);
    Record record;
    record.line("<Multilink>").ownIdentity(document, item).emptyLinkTags();
    // These take the places of the pointed item, file and publication in a link record, so that
    // the flag and the kind keep their positions.
    for (int i = 0; i < 6; ++i) record.line("");
    record.line("0").line("Publications").line("<Publications>");
    // All names have to be written before the first stamp, so the stamps wait here. They are
    // copied into strings because the text of each belongs to a variable that ends with its turn
    // of the loop.
    std::vector<std::string> stamps;
    for (int f = 0; f < forms.size(); ++f) {
      RQ3CAAVekForm* form = forms[f];
      if (!form || !form->getBooleanProperty(kExistingPublication)) continue;
      CATUnicodeString name, stamp;
      form->getFormName(name);
      form->getPublicationTimeStamp(stamp);
      record.line(name);
      // A line is needed even without a stamp: the two blocks are matched by order, and a gap
      // would shift the stamps after it to the wrong names.
      stamps.push_back(stamp.GetLengthInChar() > 0 ? std::string(stamp.CastToCharPtr())
                                                   : std::string("ERROR"));
    }
    record.line("</Publications>").line("<Pub_Timestamps>");
    for (const std::string& stamp : stamps) record.line(stamp);
    record.line("</Pub_Timestamps>").line("</Multilink>");
    record.writeTo(file);
  }
  return 0;
}

// Writes, for the documents to save that carry an existing context, a record that names this
// context as an MMLAssy link which is not missing. A failed query or item is only reported, so the
// result is 0 once the work space and the file are given.
HRESULT RQ3CAACmdSaveUtility::writeExistingLinkedDocLink(RQ3CAAVekWorkSpace* workspace, FILE* file,
                                                         const TYPVectorPRQ3CAAVekDocument* documents,
                                                         const std::vector<RQ3CAAVekItem*>* items) {
  if (!workspace || !file) return E_FAIL;
  forEachDocumentToSave(_p_session, workspace, documents, items, "writeExistingLinkedDocLink",
                        "getDefaultItem", [&](RQ3CAAVekDocument* document, RQ3CAAVekItem* item) {
                          const CATUnicodeString context = document->getStringProperty(kExistingContext);
                          if (context.GetLengthInChar() == 0) {
                            journal()->writeMsg("No already existing MMLAssy context for %s",
                                                document->get_UID().CastToCharPtr());
                            return;
                          }
                          writeListRecord(file, document, item, context, "0", "MMLAssy");
                        });
  return 0;
}

// The entries come in pairs of file name and link kind, and each pair makes a record flagged "1".
// A document without such a list adds nothing.
HRESULT RQ3CAACmdSaveUtility::writeMissingLinkedDocLink(RQ3CAAVekWorkSpace* workspace, FILE* file,
                                                        const TYPVectorPRQ3CAAVekDocument* documents,
                                                        const std::vector<RQ3CAAVekItem*>* items) {
  if (!workspace || !file) return E_FAIL;
  forEachDocumentToSave(_p_session, workspace, documents, items, "writeMissingLinkedDocLink",
                        "getDefaultItem", [&](RQ3CAAVekDocument* document, RQ3CAAVekItem* item) {
                          TYPVectorCATUnicodeString* missing = nullptr;
                          document->getListOfUnlinkedDocument(missing);
                          forEachPair(missing,
                                      [&](const CATUnicodeString& name, const CATUnicodeString& kind) {
                                        writeListRecord(file, document, item, name, "1", kind);
                                      });
                        });
  return 0;
}

// Works like the writer of missing documents, but flags its records "0" and puts the second entry
// of each pair in the place of the kind.
HRESULT RQ3CAACmdSaveUtility::writeUnresolvedLinkedDocLink(RQ3CAAVekWorkSpace* workspace, FILE* file,
                                                           const TYPVectorPRQ3CAAVekDocument* documents,
                                                           const std::vector<RQ3CAAVekItem*>* items) {
  if (!workspace || !file) return E_FAIL;
  forEachDocumentToSave(
      _p_session, workspace, documents, items, "writeUnresolvedLinkedDocLink",
      "RQ3CAAVekDocument::getDefaultItem", [&](RQ3CAAVekDocument* document, RQ3CAAVekItem* item) {
        TYPVectorCATUnicodeString* unresolved = nullptr;
        document->getListOfUnresolvedDocument(unresolved);
        forEachPair(unresolved, [&](const CATUnicodeString& name, const CATUnicodeString& value) {
          writeListRecord(file, document, item, name, "0", value);
        });
      });
  return 0;
}
