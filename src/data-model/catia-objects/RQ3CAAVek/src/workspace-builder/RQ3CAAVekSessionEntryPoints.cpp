// The doors through which commands and the linked-document searches put work
// spaces into the model session: one per kind of starting point. Each finds
// the work space that already stands for it, or has a new one built, numbers
// it and registers it.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekTrace.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

const CATUnicodeString kIsCompCatalog("IsCompCatalog");
const CATUnicodeString kStructureCreated("StructureCreated");
const CATUnicodeString kFullPathName("fullPathName");

void markCompCatalog(RQ3CAAVekWorkSpace* ws, unsigned char compCatalog) {
  if (compCatalog) ws->addBooleanProperty(kIsCompCatalog, 1);
}

void journalResult(const rq3vek::Trace& trace, long rc) {
  rq3vek::journal()->writeMsg("%s returned rc = %d", trace.context().CastToCharPtr(), static_cast<int>(rc));
}

}  // namespace

long RQ3CAAVekSession::registerBuiltWorkSpace(RQ3CAAVekWorkSpace*& ws, long built,
                                              const CATUnicodeString& context, const char* builder,
                                              bool keepOnFailure) {
  RQ3CAAVekWorkSpace* made = ws;
  if (built < 0) {
    EMHManager::getInstance()->writeMsg(context, rq3vek::kFailedCall, builder);
    keepUnregistered(made);
    if (!keepOnFailure) ws = nullptr;
    return E_FAIL;
  }
  if (PROCManager::getInstance()->get_stop_process()) {
    keepUnregistered(made);
    return built;
  }
  // Counted before registering: a work space built during another one's build
  // is registered first and gets the lower index.
  made->setWorkSpaceIndice(getWorkSpaceCount());
  addWorkSpace(made);
  // A UID registered already keeps its work space: this one is not the registry's.
  if (getWorkSpace(made->get_UID()) != made) keepUnregistered(made);
  return built;
}

long RQ3CAAVekSession::createAssemblyWorkSpace(CATIProduct* root, RQ3CAAVekWorkSpace*& ws,
                                               unsigned char light, unsigned char compCatalog) {
  rq3vek::Trace trace(_CteCLASS_NAME, "createAssemblyWorkSpace");
  RQ3CAAToolsCommon tools;
  CATDocument* document = nullptr;
  CATUnicodeString fullName, directory, fileName;
  if (root && SUCCEEDED(tools.getDocumentFileName(root, document, fullName)) &&
      SUCCEEDED(UTILFile::splitPathAndFileName(fullName, directory, fileName))) {
    auto* known =
        rq3vek::exactly<RQ3CAAVekWorkSpace>(getWorkSpace(fileName), _CteRQ3CAAVekWORKSPACE_CLASSNAME);
    if (known) {
      if (compCatalog) {
        markCompCatalog(known, 1);
        // A light build deferred the structure of this work space.
        if (known->getIntegerProperty(kStructureCreated) == 0 &&
            known->createAssemblyWorkspaceStructure() < 0) {
          trace.error(rq3vek::kFailedCall, "createAssemblyWorkSpace");
          ws = nullptr;
          return trace.end(static_cast<long>(E_FAIL));
        }
      }
      ws = known;
      return trace.end(0L);
    }
  }
  ws = new RQ3CAAVekWorkSpace();
  markCompCatalog(ws, compCatalog);
  const long built = ws->createAssemblyWorkSpace(root, light);
  return trace.end(registerBuiltWorkSpace(ws, built, trace.context(), "createAssemblyWorkSpace", false));
}

namespace {

// The first ordered work space whose document is the document's.
RQ3CAAVekWorkSpace* standingFor(RQ3CAAVekSession* session, CATDocument* document, unsigned char visibleOnly,
                                const char* line) {
  const CATUnicodeString name = document ? document->DisplayName() : CATUnicodeString();
  rq3vek::journal()->writeMsg(line, name.CastToCharPtr());
  TYPVectorPRQ3CAAVekWorkSpace* ordered = nullptr;
  session->getOrderedWorkSpaces(ordered, visibleOnly);
  RQ3CAAVekWorkSpace* found = nullptr;
  for (int i = 0; document && ordered && i < ordered->size() && !found; ++i)
    if ((*ordered)[i] && (*ordered)[i]->getStringProperty(kFullPathName) == name) found = (*ordered)[i];
  delete ordered;
  if (found) rq3vek::journal()->writeMsg("Workspace already exist");
  return found;
}

}  // namespace

long RQ3CAAVekSession::createNonAssemblyWorkSpace(CATDocument* document, RQ3CAAVekWorkSpace*& ws,
                                                  unsigned char light, unsigned char compCatalog,
                                                  const CATListValCATUnicodeString& catalogPath) {
  rq3vek::Trace trace(_CteCLASS_NAME, "createNonAssemblyWorkSpace");
  // A component catalog may stand for a hidden work space.
  if (RQ3CAAVekWorkSpace* known =
          standingFor(this, document, !compCatalog, "Current ip_document file name %s")) {
    markCompCatalog(known, compCatalog);
    ws = known;
    journalResult(trace, 0);
    return trace.end(0L);
  }
  ws = new RQ3CAAVekWorkSpace();
  markCompCatalog(ws, compCatalog);
  const long built = ws->createNonAssemblyWorkSpace(document, light, catalogPath);
  const long rc = registerBuiltWorkSpace(ws, built, trace.context(), "createNonAssemblyWorkSpace", false);
  journalResult(trace, rc);
  return trace.end(rc);
}

long RQ3CAAVekSession::createNonAssemblyWorkSpaceForDummyPart(const CATUnicodeString& path,
                                                              CATIProduct* product, unsigned char foreign,
                                                              RQ3CAAVekWorkSpace*& ws) {
  rq3vek::Trace trace(_CteCLASS_NAME, "createNonAssemblyWorkSpaceForDummyPart");
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(path, directory, fileName);
  auto* known = fileName.IsNull() ? nullptr
                                  : rq3vek::exactly<RQ3CAAVekWorkSpace>(getWorkSpace(fileName),
                                                                        _CteRQ3CAAVekWORKSPACE_CLASSNAME);
  if (known) {
    rq3vek::journal()->writeMsg("Workspace already exist");
    ws = known;
    journalResult(trace, 0);
    return trace.end(0L);
  }
  ws = new RQ3CAAVekWorkSpace();
  const long built = ws->createNonAssemblyWorkSpaceForDummyPart(path, product, foreign);
  const long rc =
      registerBuiltWorkSpace(ws, built, trace.context(), "createNonAssemblyWorkSpaceForDummyPart", true);
  journalResult(trace, rc);
  return trace.end(rc);
}

long RQ3CAAVekSession::createNonAssemblyWorkSpaceForForeignFile(CATDocument* document, CATIProduct* product,
                                                                RQ3CAAVekWorkSpace*& ws) {
  rq3vek::Trace trace(_CteCLASS_NAME, "createNonAssemblyWorkSpaceForForeignFile");
  if (RQ3CAAVekWorkSpace* known = standingFor(this, document, 1, "Current ip_catdocument file name %s")) {
    ws = known;
    journalResult(trace, 0);
    return trace.end(0L);
  }
  ws = new RQ3CAAVekWorkSpace();
  const long built = ws->createNonAssemblyWorkSpaceForForeignFile(document, product);
  const long rc =
      registerBuiltWorkSpace(ws, built, trace.context(), "createNonAssemblyWorkSpaceForForeigFile", false);
  journalResult(trace, rc);
  return trace.end(rc);
}
