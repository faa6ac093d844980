// Multi-model assembly links of the saved parts: a part designed in the
// context of an assembly records in its file the context product, the
// documents it imports geometry from, and the instances of the context it
// references. Each becomes relations of the model (and, for a reference, a
// publication form of the pointed document with the solid name and the link
// UUID), which "multilink_desc" writes and the save passes order by.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATListOfCATUnicodeString.h"
#include "ENVManager.h"
#include "EnumDocumentType.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "UTILDLName.h"
#include "VekConstants.h"

using namespace rq3saveout;

namespace {

const CATUnicodeString kHasMMLAssyLinks("HasMMLAssyLinks");
const CATUnicodeString kOutOfStaging("NeedToSaveAllFilesOutOfStagingDirectory");
// Name of the dynamic property under which a part keeps a context document that could not be
// found.
const CATUnicodeString kUnresolved("unresolvedlinkeddoc");

// The documents whose links are read: parts and models, not products,
// drawings, processes, analyses, catalogs, design tables, text or sheets.
bool mayHoldAssemblyLinks(int type) {
  switch (type) {
    case DOCUMENT_TYPE_NONE:
    case DOCUMENT_TYPE_CATPRODUCT:
    case DOCUMENT_TYPE_CATDRAWING:
    case DOCUMENT_TYPE_CATPROCESS:
    case DOCUMENT_TYPE_CATANALYSIS:
    case DOCUMENT_TYPE_CATALOG:
    case 7:   // design table
    case 9:   // text file
    case 10:  // spreadsheets
    case 11:
    case 12:
      return false;
    // A type that is not listed above is read for links, so a new document type without such links
    // has to be added to the list.
    default:
      return true;
  }
}

bool isBrokenIcon(RQ3CAAVekDocument* document) {
  unsigned char broken = 0;
  // A null document counts as not broken, so a caller that cares about a missing document has to
  // test for null itself.
  if (document) document->isABrokenIcon(broken);
  return broken != 0;
}

}  // namespace

// The model document of that file name (without folder), null when none.
static RQ3CAAVekDocument* documentNamed(const CATUnicodeString& fileName) {
  // The lookup ignores the folder, so a document is found even when the link names another
  // directory than the one it was loaded from. Without a session the result is null.
  VekSession* session = VekSession::getInstance();
  return catiaDocument(session ? session->getDocumentByStringProperty(kShortFileName, fileName) : nullptr);
}

// For each work space that is not ignored, reads the links stored in the files of its modified
// documents and hands each link to the method for its type. Those methods add the relations to the
// model and give back the pointed document, from which this loop decides whether files must be
// saved out of the staging directory.
HRESULT RQ3CAACmdSaveUtility::manageMMLAssy(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  OutputOperation trace("manageMMLAssy");
  if (!workspaces) {
    journal()->writeMsg("ip_list_wsp is NULL. Exit.");
    return trace.end(E_FAIL);
  }
  // With the option off this is a normal result, not a failure.
  if (!PROCManager::getInstance()->manageMMLAssy()) {
    journal()->writeMsg("Does not manage MMLAssy links");
    return trace.end(0);
  }
  if (!_p_session || !_p_environment) return trace.end(E_FAIL);
  HRESULT rc = 0;
  for (int w = 0; w < workspaces->size(); ++w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    if (!workspace) continue;
    unsigned char ignored = 0;
    workspace->isAnIgnoreNode(ignored);
    if (ignored) continue;
    // Kept from one part to the next of the work space.
    CATUnicodeString contextFile;
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    rc = _p_session->getModifiedCATIADocuments(workspace, documents);
    if (FAILED(rc) || !documents) {
      trace.fail(kCallFailed, "getModifiedCATIADocuments");
      // The list belongs to this method: it is deleted here and after the loop, while the
      // documents in it are left alone.
      delete documents;
      continue;
    }
    for (int d = 0; d < documents->size(); ++d) {
      RQ3CAAVekDocument* document = (*documents)[d];
      if (!document || !mayHoldAssemblyLinks(document->getType())) continue;
      CATUnicodeString directory, name;
      document->getPathName(directory);
      document->getFileName(name);
      CATUnicodeString file = directory + "\\" + name;
      // The directory may be a logical DLName, while the link search opens a file and needs a
      // physical path. When it cannot be resolved, the search goes on with the path as built.
      if (_p_environment->getCATIAIsUsingDLName()) {
        CATUnicodeString physical;
        if (FAILED(UTILDLName::getPhysicalPathFromDLName(file, physical)))
          journal()->writeMsg("Cannot resolve the DLName of %s", file.CastToCharPtr());
        else
          file = physical;
      }
      double count = 0;
      CATListValCATUnicodeString linked, types, references, reserved1, reserved2;
      RQ3CAAToolsVector<unsigned char> tagFound;
      unsigned char incomplete = 0;
      // Fills parallel lists that count from 1: linked[l], types[l] and references[l] describe the
      // same link.
      RQ3CAAToolsLinks::searchLinks(file, "MMLAssy", _p_environment->getFilesDirectory(), count, linked,
                                    types, references, reserved1, reserved2, tagFound, incomplete);
      if (linked.Size() == 0) continue;
      // A single link is not enough for the part to be treated here. It is skipped before the work
      // space is marked as having assembly links.
      if (linked.Size() < 2) {
        journal()->writeMsg("skip this pointing document");
        continue;
      }
      workspace->addBooleanProperty(kHasMMLAssyLinks, 1);
      for (int l = 1; l <= linked.Size(); ++l) {
        RQ3CAAVekDocument* pointed = nullptr;
        const CATUnicodeString& type = types[l];
        // The type decides the treatment, compared without regard to case. Context links have to
        // come before the references that depend on them, because contextFile is set here and read
        // in the MMLAssy_Ref branch.
        if (sameIgnoringCase(type, "MMLAssy_Context")) {
          unsigned char stop = 0;
          rc = manageMMLAssyContext(linked[l], document, workspace, stop, pointed);
          if (FAILED(rc)) {
            journal()->writeMsg("manageMMLAssyContext is failed. Skip.");
            continue;
          }
          // An unresolved context ends the reading of this part's links, since its references
          // could not be followed without it. The next document is still handled, and contextFile
          // keeps its earlier value.
          if (stop) break;
          contextFile = linked[l];
        } else if (sameIgnoringCase(type, "MMLAssy_ImportNotPub")) {
          rc = manageMMLAssyImportNotPub(linked[l], document, workspace, pointed);
          // Unlike the other two branches, a failure here does not skip the link: the test below
          // still runs, and an import whose document was not found marks the work space.
          if (FAILED(rc)) trace.fail(kCallFailed, "manageMMLAssyImportNotPub");
        } else if (sameIgnoringCase(type, "MMLAssy_Ref")) {
          rc = manageMMLAssyRef(contextFile, linked[l], name, document, workspace, references[l], pointed);
          if (FAILED(rc)) {
            journal()->writeMsg("manageMMLAssyRef is failed. Skip.");
            continue;
          }
        } else {
          continue;
        }
        // What the model does not hold has to be saved out of the staging directory.
        if (!pointed || isBrokenIcon(pointed)) workspace->addBooleanProperty(kOutOfStaging, 1);
      }
    }
    delete documents;
  }
  return trace.end(rc);
}

// Links the part to its context document when the model holds it. Otherwise the name is recorded
// on the part, either as an existing context or as unresolved, and the result is still 0; only the
// unresolved case sets stop.
HRESULT RQ3CAACmdSaveUtility::manageMMLAssyContext(CATUnicodeString linkedFile, RQ3CAAVekDocument* pointing,
                                                   RQ3CAAVekWorkSpace* workspace, unsigned char& stop,
                                                   RQ3CAAVekDocument*& context) {
  stop = 0;
  context = nullptr;
  if (!pointing || !workspace) {
    report("manageMMLAssyContext", kNullArgument, "ip_pointing_document");
    return E_FAIL;
  }
  CATUnicodeString workspaceDocument;
  workspace->getWorkSpaceDocumentID(workspaceDocument);
  // When the part is itself the document of the work space, there is no assembly above it in this
  // save to act as its context. The caller skips the link.
  if (workspaceDocument == pointing->get_UID()) {
    journal()->writeMsg("The workspace is the pointing document.");
    return E_FAIL;
  }
  const CATUnicodeString name = fileNameOf(linkedFile);
  if (RQ3CAAVekDocument* found = documentNamed(name)) {
    // A link that cannot be created is reported only; the context was found, so it is returned and
    // the part's references can still be read.
    if (FAILED(createMMLAssyNoPubLink(nullptr, found, pointing)))
      report("manageMMLAssyContext", kCallFailed, "RQ3CAACmdSaveUtility::createMMLAssyNoPubLink");
    context = found;
    return 0;
  }
  // Not in the save: the part's side file may name it already.
  CATUnicodeString fullPath, known;
  if (FAILED(pointing->getFullPathName(fullPath))) {
    report("manageMMLAssyContext", kCallFailed, "RQ3CAAVekDocument::getFullPathName");
    return E_FAIL;
  }
  // Without a cache manager the known name stays empty, and the context is then stored as
  // unresolved.
  if (_p_cache_manager) _p_cache_manager->getExistingMMLAssyContextDocName(fullPath, known);
  // Both conditions are needed: a name must have been recorded before, and it must be the same
  // file apart from case. A part that has since moved to another context is stored as unresolved.
  if (known.GetLengthInChar() > 0 && sameIgnoringCase(known, name)) {
    pointing->addStringProperty(kExistingContext, name);
    journal()->writeMsg("%s: store as already existing", name.CastToCharPtr());
  } else {
    pointing->addDynamicProperty(kUnresolved, name, "UNRESOLVED", 0);
    // Tells the caller to leave this part's remaining links.
    stop = 1;
    journal()->writeMsg("%s: store as unresolved", name.CastToCharPtr());
  }
  return 0;
}

// A hidden work space for a pointed document that is not in the save: its
// item and default document.
static HRESULT buildHiddenWorkSpace(RQ3CAAVekSession* session, CATDocument* document, const char* operation,
                                    RQ3CAAVekItem*& item, RQ3CAAVekDocument*& pointed) {
  item = nullptr;
  pointed = nullptr;
  RQ3CAAVekWorkSpace* built = nullptr;
  CATListValCATUnicodeString noCatalog;
  // The arguments after the output leave the catalog list empty: the work space is built just to
  // give the document an item and a place in the model.
  if (FAILED(session->createNonAssemblyWorkSpace(document, built, 0, 0, noCatalog)) || !built) {
    report(operation, kCallFailed, "createNonAssemblyWorkSpace");
    return E_FAIL;
  }
  // Hidden before anything else can fail, so the extra work space does not show up beside the ones
  // the user opened.
  built->setVisibility(0);
  if (FAILED(built->getWorkSpaceItem(item)) || !item) {
    report(operation, kCallFailed, "getWorkSpaceItem");
    return E_FAIL;
  }
  if (FAILED(item->getItemDefaultDocument(pointed)) || !pointed) {
    report(operation, kCallFailed, "getItemDefaultDocument");
    return E_FAIL;
  }
  return 0;
}

// Looks for the imported document in widening steps: in the model by file name, in the CATIA
// session by its path, then among the products below the work space's active product. Only a
// document missing from the model gets a hidden work space. The result is that of the link
// creation.
HRESULT RQ3CAACmdSaveUtility::manageMMLAssyImportNotPub(CATUnicodeString linkedFile,
                                                        RQ3CAAVekDocument* pointing,
                                                        RQ3CAAVekWorkSpace* workspace,
                                                        RQ3CAAVekDocument*& pointed) {
  pointed = nullptr;
  if (!pointing || !workspace) {
    report("manageMMLAssyImportNotPub", kNullArgument, "ip_pointing_document");
    return E_FAIL;
  }
  const CATUnicodeString name = fileNameOf(linkedFile);
  if (RQ3CAAVekDocument* found = documentNamed(name)) {
    // Set before the link is created, so the caller sees the document even when the link is
    // refused, for example when a part points at itself.
    pointed = found;
    return createMMLAssyNoPubLink(nullptr, found, pointing);
  }
  if (!_p_tools || !_p_session) return E_FAIL;
  CATDocument* document = nullptr;
  unsigned char inSession = 0;
  _p_tools->getDocumentInSession(linkedFile, document, inSession);
  if (!inSession || !document) {
    // Below the work space's product, perhaps shown as a visualisation only.
    document = nullptr;
    CATIProduct* root = nullptr;
    workspace->get_ActiveProduct(root);
    CATIProduct* product = nullptr;
    unsigned char found = 0;
    if (root) _p_tools->getProductInSession(root, name, product, found);
    // The product pointer decides, not the found flag; from here on it is held and has to be
    // released on every way out.
    if (!product) {
      report("manageMMLAssyImportNotPub", kCallFailed, "document_in_session");
      return E_FAIL;
    }
    // The switch has to come before getCATDocument, because a product shown only as a
    // visualisation may not have its document loaded yet.
    if (_p_switch_manager) _p_switch_manager->switchDefault(name, product, 1);
    const HRESULT rc = _p_tools->getCATDocument(product, document);
    // The product served only to reach the document, so it is released before the result is
    // tested, which covers both outcomes.
    product->Release();
    if (FAILED(rc) || !document) {
      report("manageMMLAssyImportNotPub", kCallFailed, "RQ3CAAToolsCommon::getCATDocument");
      return E_FAIL;
    }
  }
  RQ3CAAVekItem* item = nullptr;
  RQ3CAAVekDocument* built = nullptr;
  if (FAILED(buildHiddenWorkSpace(_p_session, document, "manageMMLAssyImportNotPub", item, built)))
    return E_FAIL;
  pointed = built;
  return createMMLAssyNoPubLink(item, built, pointing);
}

// Used for contexts and for imports without publication. The item may be null, in which case the
// document's default item is taken; a caller that has just built a hidden work space passes the
// item it already has.
HRESULT RQ3CAACmdSaveUtility::createMMLAssyNoPubLink(RQ3CAAVekItem* pointedItem, RQ3CAAVekDocument* pointed,
                                                     RQ3CAAVekDocument* pointing) {
  if (!pointed || !pointing) {
    report("createMMLAssyNoPubLink", kNullArgument, "ip_pointed_document or ip_pointing_document");
    return E_FAIL;
  }
  // Two different objects can stand for the same model document, so the identifiers are compared
  // as well as the pointers.
  if (pointed == pointing || pointed->get_UID() == pointing->get_UID()) {
    journal()->writeMsg("MMLAssy_ImportNotPub on it self ignored");
    return E_FAIL;
  }
  if (!pointedItem && (FAILED(pointed->getDefaultItem(pointedItem)) || !pointedItem)) {
    report("createMMLAssyNoPubLink", kCallFailed, "RQ3CAAVekDocument::getDefaultItem");
    return E_FAIL;
  }
  // The item relation is reported when it fails but does not stop the work; the document relation
  // alone gives the result.
  if (FAILED(pointing->addMMLAssyItem(pointedItem)))
    report("createMMLAssyNoPubLink", kCallFailed, "RQ3CAAVekDocument::addMMLAssyItem");
  const HRESULT rc = pointing->addMMLAssyDocument(pointed);
  if (FAILED(rc)) report("createMMLAssyNoPubLink", kCallFailed, "RQ3CAAVekDocument::addMMLAssyDocument");
  return rc;
}

namespace {

// Every "..!" token, and nothing else.
bool onlyUpTokens(const CATUnicodeString& path) {
  CATUnicodeString rest = path;
  // "..!..!" becomes empty and gives true, "..!A!" leaves "A!" and gives false. An empty path also
  // gives true.
  rest.ReplaceAll("..!", "");
  return rest.GetLengthInChar() == 0;
}

}  // namespace

// Splits the reference into instance path and name, resolves the path to a product, finds or
// builds the model document behind that product and creates the published link to it. The product
// is held from the resolution until the document is known and is released on each exit in between.
// The pointed document is returned only when the link was created.
HRESULT RQ3CAACmdSaveUtility::manageMMLAssyRef(CATUnicodeString contextFile, CATUnicodeString,
                                               CATUnicodeString pointingFileName, RQ3CAAVekDocument* pointing,
                                               RQ3CAAVekWorkSpace* workspace, CATUnicodeString reference,
                                               RQ3CAAVekDocument*& pointed) {
  pointed = nullptr;
  if (!pointing || !workspace) {
    report("manageMMLAssyRef", kNullArgument, "ip_pointing_document or ip_wsp");
    return E_FAIL;
  }
  CATUnicodeString workspaceDocument;
  workspace->getWorkSpaceDocumentID(workspaceDocument);
  if (workspaceDocument == pointing->get_UID()) {
    journal()->writeMsg("The workspace is the pointing document");
    return E_FAIL;
  }
  if (!_p_tools || !_p_session) return E_FAIL;
  // instance path "!" reference name
  CATUnicodeString instancePath, referenceName = reference;
  // The last "!" is the separator, since the path itself may contain others. "..!Part1.1!Face" has
  // it at index 10, which gives the path "..!Part1.1" and the name "Face". Without any "!" the
  // whole text is the name and the path stays empty.
  const int bang = reference.SearchSubString("!", -1, CATUnicodeString::CATSearchModeBackward);
  if (bang >= 0) {
    instancePath = reference.SubString(0, bang);
    referenceName = reference.SubString(bang + 1, reference.GetLengthInChar() - bang - 1);
    // The line breaks are removed only in this copy, for the test; the path passed on keeps them.
    CATUnicodeString cleaned = instancePath;
    cleaned.ReplaceAll("\r\n", "");
    // A path that only climbs keeps its last "!": it points at the context itself.
    if (cleaned.GetLengthInChar() == 0 || onlyUpTokens(cleaned + "!")) instancePath += "!";
  }

  CATUnicodeString solidName;
  CATIProduct* product = nullptr;
  VekComponent* component = nullptr;
  HRESULT rc = manageMMLAssyRefOccurrences(contextFile, workspace, pointingFileName, instancePath, solidName,
                                           product, component);
  if (FAILED(rc) || !product) {
    // A product may have been handed back even though the call failed, so it is released here too.
    if (product) product->Release();
    journal()->writeMsg("manageMMLAssyRefOccurrences is failed. Exit.");
    return E_FAIL;
  }
  CATDocument* document = nullptr;
  CATUnicodeString pointedFullName;
  if (FAILED(_p_tools->getDocumentFileName(product, document, pointedFullName))) {
    product->Release();
    return E_FAIL;
  }
  // The model is searched first; when it holds the document, item stays null and the link creation
  // takes that document's default item.
  RQ3CAAVekDocument* target = documentNamed(fileNameOf(pointedFullName));
  RQ3CAAVekItem* item = nullptr;
  if (!target) {
    // Cleared so that the test below depends on getCATDocument alone and not on what the file name
    // query left behind.
    document = nullptr;
    _p_tools->getCATDocument(product, document);
    if (!document && _p_switch_manager) {
      // Shown as a visualisation: its default representation has the document.
      // Its product names the cgr file, which the switcher would refuse as no
      // part, so the product itself is switched (registered under its
      // document's name once loaded); the file is then the part's own.
      _p_switch_manager->setWorkMode(product, WORK_MODE_DEFAULT, WORK_MODE_NONE, CATUnicodeString(), 1);
      if (FAILED(_p_tools->getDocumentFileName(product, document, pointedFullName))) document = nullptr;
      // After the switch the name may be a different one, so the model is searched again. Without
      // this, a document it already holds would get a second, hidden work space.
      if (document) target = documentNamed(fileNameOf(pointedFullName));
    }
  }
  if (!target) {
    if (!document) {
      journal()->writeMsg("Still unable to get CATDocument...Problably broken icon");
      product->Release();
      return E_FAIL;
    }
    if (FAILED(buildHiddenWorkSpace(_p_session, document, "manageMMLAssyRef", item, target))) {
      product->Release();
      return E_FAIL;
    }
  }
  // From here on only the model document and the names are needed, not the product.
  product->Release();
  rc = createMMLAssyWithPubLink(workspace, item, target, pointing, pointedFullName, pointingFileName,
                                instancePath, solidName, referenceName);
  if (FAILED(rc)) {
    report("manageMMLAssyRef", kCallFailed, "RQ3CAACmdSaveUtility::createMMLAssyWithPubLink");
    return E_FAIL;
  }
  // Set last, so that it is null after every failure.
  pointed = target;
  return 0;
}

// Creates a form on the pointed document for the published name, relates item and form to the
// pointing part, then puts the solid name and the link's UUID on the form. The order matters: the
// form must exist before it can be related, and the UUID can be read only once the pointing part
// is loaded in design mode.
HRESULT RQ3CAACmdSaveUtility::createMMLAssyWithPubLink(
    RQ3CAAVekWorkSpace* workspace, RQ3CAAVekItem* pointedItem, RQ3CAAVekDocument* pointed,
    RQ3CAAVekDocument* pointing, CATUnicodeString pointedFullFileName, CATUnicodeString pointingFileName,
    CATUnicodeString instancePath, CATUnicodeString solidName, CATUnicodeString referenceName) {
  const char* operation = "createMMLAssyWithPubLink";
  if (!pointed || !pointing || !workspace) {
    report(operation, kNullArgument, "ip_pointed_document or ip_pointing_document");
    return E_FAIL;
  }
  if (pointed == pointing || pointed->get_UID() == pointing->get_UID()) {
    journal()->writeMsg("MMLAssy_ImportWithPub on it self ignored");
    return E_FAIL;
  }
  // The item is null when the document was already in the model, and set when a hidden work space
  // was built for it.
  if (!pointedItem && (FAILED(pointed->getDefaultItem(pointedItem)) || !pointedItem)) {
    report(operation, kCallFailed, "RQ3CAAVekDocument::getDefaultItem");
    return E_FAIL;
  }
  RQ3CAAVekForm* form = nullptr;
  if (FAILED(pointed->createPublicationForm(referenceName, form)) || !form) {
    report(operation, kCallFailed, "createPublicationForm");
    return E_FAIL;
  }
  // Here a failed item relation ends the work, whereas createMMLAssyNoPubLink only reports it.
  if (FAILED(pointing->addMMLAssyItem(pointedItem))) {
    report(operation, kCallFailed, "addMMLAssyItem");
    return E_FAIL;
  }
  if (FAILED(pointing->addMMLAssyForm(form))) {
    report(operation, kCallFailed, "addMMLAssyForm");
    return E_FAIL;
  }
  CATIProduct* product = nullptr;
  // The pointing part, not the pointed one: its product is found in the work space by file name,
  // to reach the features that hold the link.
  workspace->getCATIProduct(pointingFileName, product);
  if (!product) {
    report(operation, kCallFailed, "RQ3CAAVekWorkspace::getCATIProduct");
    return E_FAIL;
  }
  // The link's identifier lives in the part's own features.
  if (_p_switch_manager) _p_switch_manager->switchDesign(pointingFileName, product, 1);
  CATDocument* part = nullptr;
  if (!_p_tools || FAILED(_p_tools->getCATDocument(product, part)) || !part) {
    report(operation, kCallFailed, "RQ3CAAToolsCommon::getCATDocument");
    return E_FAIL;
  }
  CATUnicodeString uuid;
  // The instance path and the pointed file's full name are passed in the form that
  // manageMMLAssyRef prepared, including the "!" kept for a path that only climbs. A change to
  // that form there also affects this call.
  _p_tools->storeUuidAndLnkFileName(part, instancePath, pointedFullFileName, uuid);
  return form->addSolidName(solidName, uuid);
}
