// The save utility: one object for one save, carrying what the save does to
// CATIA's documents and to the model while the save worker runs its phases.
// Made by the first getInstance of a save, of the variant the configuration
// selects at that moment; every later getInstance of the save gives the same
// object; kill destroys it when the operation releases its model session:
//
//   RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
//   utility->verifySelection(selectionUsed, level);
//   ...
//   utility->removeMasksForWorkspaces(workspaces);  // before the documents are written
//   utility->removeAllDocumentsInSession();   // the documents the save opened
//   RQ3CAACmdSaveUtility::kill();
//
// At its creation it notes the documents of the CATIA session, so that the
// clean-up at the end closes only what the save opened itself. It holds the
// model session and the session's managers borrowed; it owns its tools object
// and the document-properties singleton (destroyed with it). Failures are
// reported with 4101 (null argument), 4102 (missing object) and 4103 (failed
// call). Host user-interface thread only.
#pragma once

#include <vector>

#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;
class CATIProduct;
class ENVManager;
class RQ3CAACache;
class RQ3CAAToolsCADDOCProperties;
class RQ3CAAToolsCommon;
class RQ3CAAToolsSwitchMgt;
class RQ3CAAVekDocument;
class RQ3CAAVekSession;
class RQ3CAAVekWorkSpace;
class TYPVectorPRQ3CAAVekWorkSpace;

// The depth of analysis of a selected product: 1 the first level, other values all levels.
typedef int EnumAnalysisLevel;

class RQ3CAACmdSaveUtility {
 public:
  static const CATUnicodeString _CteCLASS_NAME;             // "RQ3CAACmdSaveUtility::"
  static const CATUnicodeString _CteFILE_DOC_ENV;           // "File"
  static const CATUnicodeString _CtePAGEJOINER_EXE;         // "PageJoiner.exe"
  static const CATUnicodeString _CteELEC_PARAMETER_PREFIX;  // "CATIAElec_"

  // The save's object, made on the first call (PX1 variant when the
  // configuration says so, else the default one); null when it cannot be made.
  static RQ3CAACmdSaveUtility* getInstance();
  // Destroys the object when there is one; always 0.
  static HRESULT kill();

  RQ3CAACmdSaveUtility(const RQ3CAACmdSaveUtility& other) = default;
  RQ3CAACmdSaveUtility& operator=(const RQ3CAACmdSaveUtility& other) = default;
  virtual ~RQ3CAACmdSaveUtility();

  // ---- Written by the variants ----
  virtual HRESULT saveSecondaryParts(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) = 0;
  virtual HRESULT saveAnalysisFiles(RQ3CAAVekWorkSpace* analysisWorkspace) = 0;
  virtual HRESULT saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) = 0;

  // ---- The selection check ----
  // Whether the command may go on with what the user selected, and how deep
  // a selected assembly is analysed; both outputs start at 0. A refusal shows
  // its message and answers E_FAIL.
  HRESULT verifySelection(unsigned char& selectionUsed, EnumAnalysisLevel& level);
  // The CATIA document of a model document: mode 1 where the save writes it
  // (staging path), mode 0 where it was loaded from; a part not in session is
  // opened (opened set). The result of the last call.
  HRESULT getDocumentFromMode(unsigned char mode, RQ3CAAVekDocument* document, CATDocument*& catiaDocument,
                              unsigned char& opened);
  // Queues the catalog staging conflicts of every item; always 0.
  HRESULT checkCatalogStagingConflict();
  // Decides whether every drawing of the session is saved too.
  void manageToSaveAllDrawingsInSession();
  // A window of the current layout shows a document of one of the names (it
  // is made current for a moment, then the former current window again).
  bool isWindowOpenedForDocument(CATUnicodeString fileName, CATUnicodeString oldFileName);

  // ---- The CATIA session after a save ----
  // Closes the managed documents that the save opened (not in the session
  // when the utility was made) and that have no unsaved change; a document
  // whose close fails stays open. Always 0.
  HRESULT removeAllDocumentsInSession();
  // Before the documents are written: the masks of every product document the
  // companion changed ("Update_Flag" not 0) and their container "MSKContainer"
  // are removed, once per file name over all the work spaces. Failures are
  // reported (4103) and passed over; the result of the last container removal.
  HRESULT removeMasksForWorkspaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces);
  // Empties the applicative container of that name in the document of the
  // product's reference (the members made for identifier, then the others)
  // and removes it. S_OK when the product has no reference or the document no
  // such container.
  HRESULT removeApplicativeContainer(CATIProduct* product, const CATUnicodeString& containerName,
                                     const CATUnicodeString& identifier);

 protected:
  RQ3CAACmdSaveUtility();
  // Session, switch manager, tools, configuration manager, cache manager,
  // document properties, in that order; the first failure stops (4103) and is returned.
  HRESULT initClassVariables();
  // Deletes the tools and the document properties; 0.
  HRESULT releaseClassVariables();

  RQ3CAAVekSession* _p_session;                    // not owned
  RQ3CAAToolsSwitchMgt* _p_switch_manager;         // the session's
  RQ3CAAToolsCommon* _p_tools;                     // owned
  ENVManager* _p_environment;                      // not owned
  RQ3CAACache* _p_cache_manager;                   // the session's
  RQ3CAAToolsCADDOCProperties* _p_doc_properties;  // owned (the singleton)
  // The documents of the CATIA session when the save began (borrowed, compared only).
  std::vector<const CATDocument*> _documents_at_start;

 private:
  static RQ3CAACmdSaveUtility* _singleton;
};

// The default variant.
class RQ3CAACmdSaveUtilityDflt : public RQ3CAACmdSaveUtility {
 public:
  ~RQ3CAACmdSaveUtilityDflt() override;
  // The writing of the documents belongs to the save's third phase, which
  // this build does not have: each reports 4103 and answers E_NOTIMPL.
  HRESULT saveSecondaryParts(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) override;
  HRESULT saveAnalysisFiles(RQ3CAAVekWorkSpace* analysisWorkspace) override;
  HRESULT saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) override;

 private:
  friend class RQ3CAACmdSaveUtility;
  RQ3CAACmdSaveUtilityDflt() = default;
};

// The variant used when the host's PDM-exchange interfaces are configured.
class RQ3CAACmdSaveUtilityPX1 : public RQ3CAACmdSaveUtility {
 public:
  ~RQ3CAACmdSaveUtilityPX1() override;
  // As the default variant: E_NOTIMPL, reported.
  HRESULT saveSecondaryParts(RQ3CAAVekWorkSpace* workspace, RQ3CAAVekDocument* document) override;
  HRESULT saveAnalysisFiles(RQ3CAAVekWorkSpace* analysisWorkspace) override;
  HRESULT saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) override;

 private:
  friend class RQ3CAACmdSaveUtility;
  RQ3CAACmdSaveUtilityPX1() = default;
};
