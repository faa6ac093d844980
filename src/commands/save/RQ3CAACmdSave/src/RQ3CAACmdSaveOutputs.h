// What the save utility's outputs share (side files, auxiliary files, prints,
// links and caches): the error codes, the frame and the records of an
// operation, the names of the model's relations and properties they read and
// the numbers written for the PDM side.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "CATIIniInteractiveSession.h"
#include "CATIProduct.h"
#include "CATSession.h"
#include "CATUnicodeString.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekLink.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "VekConstants.h"
#include "VekLink.h"
#include "WinTypes.h"

namespace rq3saveout {

const int kNullArgument = 4101;
const int kNullObject = 4102;
using rq3save::kCallFailed;  // 4103
const int kFileNotWritten = 4105;
const int kNoSheet = 4106;
const int kNoSheetNames = 4107;
const int kNotInSession = 4109;
const int kAuxiliaryMissing = 4110;
const int kWrongNameCount = 4111;

inline JNLManager* journal() { return JNLManager::getInstance(); }

// An error record under "RQ3CAACmdSaveUtility::<operation>", for a step that
// is not an operation of its own.
inline void report(const char* operation, int code, const CATUnicodeString& argument) {
  EMHOperation(RQ3CAACmdSaveUtility::_CteCLASS_NAME, operation, EMHOperation::kUntraced).fail(code, argument);
}

// The frame of a save-output operation: its begin record, and its end with a
// return record of the result.
class OutputOperation : public EMHOperation {
 public:
  explicit OutputOperation(const char* operation)
      : EMHOperation(RQ3CAACmdSaveUtility::_CteCLASS_NAME, operation, EMHOperation::kReturnRecord) {}
};

// The host's interactive session, counted (the caller releases it); null without one.
inline CATIIniInteractiveSession* interactiveSession() {
  CATSession* session = CATSession::GetPtrSession();
  CATIIniInteractiveSession* interactive = nullptr;
  if (!session ||
      FAILED(session->QueryInterface(IID_CATIIniInteractiveSession, reinterpret_cast<void**>(&interactive))))
    return nullptr;
  return interactive;
}

// The root product of a product's or part's CATIA document, which the document
// holds (no reference is kept for the caller); null, reported under op, when
// it has none.
inline CATIProduct* rootProductOf(const EMHOperation& op, RQ3CAAToolsCommon& tools, CATDocument* document) {
  CATIProduct* root = nullptr;
  if (FAILED(tools.getActiveCATIProduct(document, root)) || !root) {
    op.fail(kCallFailed, "CATIProduct::GetReferenceProduct");
    return nullptr;
  }
  root->Release();
  return root;
}

// The CATIA side of a model object, null when it is another kind.
template <class T, class From>
T* catiaSide(From* object, const CATUnicodeString& className) {
  return object && object->instanceOf(className) ? static_cast<T*>(object) : nullptr;
}
inline RQ3CAAVekDocument* catiaDocument(VekComponent* object) {
  return catiaSide<RQ3CAAVekDocument>(object, _CteRQ3CAAVekDOCUMENT_CLASSNAME);
}

// Relations of the model the link outputs read.
inline const CATUnicodeString kMMLAssyRelation("COR_CATIAV5_MMLASSY");
inline const CATUnicodeString kMMLRelation("COR_CATIAV5_MML");
inline const CATUnicodeString kDrawingRelation("COR_CATIAV5_DWGLINK");
// Properties of the model's components.
inline const CATUnicodeString kShortFileName("ShortFileName");
inline const CATUnicodeString kExistingPublication("VekFRM_PROPERTY_EXISTING_PUBLICATION");
inline const CATUnicodeString kIsSaved("IsSaved");
// The context of a part's multi-model assembly links known from an earlier save only.
inline const CATUnicodeString kExistingContext("alreadyexistingmmlassyfromcache");

// The item at the secondary end of a link, null when it is another kind.
inline RQ3CAAVekItem* itemAt(VekLink* link) {
  return catiaSide<RQ3CAAVekItem>(link ? link->get_Secondary() : nullptr, _CteRQ3CAAVekITEM_CLASSNAME);
}

// The default document of each item of the links (the items a drawing
// shows), to body; a link without item or document is reported under the
// operation.
template <class Body>
void forEachPointedDocument(const TYPVectorPVekLink& links, const EMHOperation& trace, Body body) {
  for (int i = 0; i < links.size(); ++i) {
    RQ3CAAVekItem* item = itemAt(links[i]);
    if (!item) {
      trace.fail(kNullObject, "p_pointed_item");
      continue;
    }
    RQ3CAAVekDocument* pointed = nullptr;
    if (FAILED(item->getItemDefaultDocument(pointed)) || !pointed) {
      trace.fail(kNullObject, "p_pointed_doc");
      continue;
    }
    body(pointed);
  }
}
// The file name of a path, without its folder.
inline CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString directory, name;
  UTILFile::splitPathAndFileName(path, directory, name);
  return name;
}

// Equal texts, ignoring case.
inline bool sameIgnoringCase(CATUnicodeString a, CATUnicodeString b) {
  a.ToUpper();
  b.ToUpper();
  return a == b;
}

// The documents of each work space, read once for the writing of the
// documents (the design tables, a catalog's files and the passes of the
// variant) and once for the side files written after it. Neither saves,
// renames nor marks change which documents a work space holds (its
// occurrences, their items' documents and those documents' design tables),
// so each step chooses its documents from the same list; outside of such a
// scope each walk reads its own. A scope inside another keeps the outer one's
// lists.
class WorkSpaceDocuments {
 public:
  WorkSpaceDocuments() {
    if (!_current) _current = this;
  }
  ~WorkSpaceDocuments() {
    if (_current == this) _current = nullptr;
  }
  WorkSpaceDocuments(const WorkSpaceDocuments&) = delete;
  WorkSpaceDocuments& operator=(const WorkSpaceDocuments&) = delete;

  // The work space's documents to write, as the session answers them.
  static long modified(RQ3CAAVekSession* session, RQ3CAAVekWorkSpace* workspace,
                       TYPVectorPRQ3CAAVekDocument*& documents) {
    if (!_current) return session->getModifiedCATIADocuments(workspace, documents);
    return session->getModifiedCATIADocuments(workspace, _current->of(workspace), documents);
  }
  // The released documents whose shape representations are still to save, as the session answers them.
  static long withModifiedShapes(RQ3CAAVekSession* session, RQ3CAAVekWorkSpace* workspace,
                                 TYPVectorPRQ3CAAVekDocument*& documents) {
    if (!_current) return session->getDocumentsWithModifiedShapeRepresentation(workspace, documents);
    return session->getDocumentsWithModifiedShapeRepresentation(workspace, _current->of(workspace),
                                                                documents);
  }
  // A new vector of all the work space's documents, as getAllWorkSpaceDocuments answers it.
  static long all(RQ3CAAVekWorkSpace* workspace, TYPVectorPRQ3CAAVekDocument*& documents) {
    if (!_current) return workspace->getAllWorkSpaceDocuments(documents);
    const TYPVectorPRQ3CAAVekDocument& held = _current->of(workspace);
    documents = new TYPVectorPRQ3CAAVekDocument();
    for (int i = 0; i < held.size(); ++i) documents->push_back(held[i]);
    return 0;
  }

 private:
  const TYPVectorPRQ3CAAVekDocument& of(RQ3CAAVekWorkSpace* workspace) {
    std::unique_ptr<TYPVectorPRQ3CAAVekDocument>& all = _of[workspace];
    if (!all) {
      TYPVectorPRQ3CAAVekDocument* read = nullptr;
      workspace->getAllWorkSpaceDocuments(read);
      all.reset(read ? read : new TYPVectorPRQ3CAAVekDocument());
    }
    return *all;
  }

  static inline WorkSpaceDocuments* _current = nullptr;
  std::map<RQ3CAAVekWorkSpace*, std::unique_ptr<TYPVectorPRQ3CAAVekDocument>> _of;
};

// The modified documents of the work spaces, from the last work space to the
// first, with the records of every such walk: a null work space or document
// (4102), a document list that cannot be made (4103), none (journal).
// `visit(document)` answers whether the walk goes on. `lastQuery`, when
// given, receives each document list's result as it comes; the result is
// whether any work space had a list of documents.
template <class Visit>
bool forEachModifiedDocument(const EMHOperation& trace, RQ3CAAVekSession* session,
                             TYPVectorPRQ3CAAVekWorkSpace* workspaces, Visit visit,
                             HRESULT* lastQuery = nullptr) {
  bool anyList = false, goOn = true;
  for (int w = workspaces ? workspaces->size() - 1 : -1; w >= 0 && goOn; --w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    if (!workspace) {
      trace.fail(kNullObject, "p_current_wsp");
      continue;
    }
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    const long listed = WorkSpaceDocuments::modified(session, workspace, documents);
    if (lastQuery) *lastQuery = static_cast<HRESULT>(listed);
    if (listed < 0) {
      trace.fail(kCallFailed, "RQ3CAAVekSession::getModifiedCATIADocuments");
      delete documents;
      continue;
    }
    if (!documents) {
      journal()->writeMsg("No modified document in current workspace");
      continue;
    }
    anyList = true;
    for (int d = 0; d < documents->size() && goOn; ++d) {
      RQ3CAAVekDocument* document = (*documents)[d];
      if (!document) {
        trace.fail(kNullObject, "p_current_document");
        continue;
      }
      goOn = visit(document);
    }
    delete documents;
  }
  return anyList;
}

// The loaded document of a file of the save, or null with the records of a
// document that is not in the session (4109, then 4103 or a journal line).
inline CATDocument* loadedDocument(const EMHOperation& trace, RQ3CAAToolsCommon* tools,
                                   const CATUnicodeString& fullPath) {
  CATDocument* document = nullptr;
  unsigned char found = 0;
  const HRESULT rc = tools ? tools->getDocumentInSession(fullPath, document, found) : E_FAIL;
  if (SUCCEEDED(rc) && found && document) return document;
  trace.fail(kNotInSession, fullPath);
  if (FAILED(rc))
    trace.fail(kCallFailed, "RQ3CAAToolsCommon::getDocumentInSession");
  else
    journal()->writeMsg(!found ? "Document is not found in session" : "Unable to get document.");
  return nullptr;
}

// A number for the PDM side: "%.15Le", never with the locale's decimal comma.
inline CATUnicodeString pdmNumber(double value) { return UTILString::numberText(value, "%.15Le"); }

}  // namespace rq3saveout
