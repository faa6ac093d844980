// One PDM item revision in the model of a save or a load: the identity the
// PDM side gives a CATIA document (part number, item ID, revision ID and name,
// revision UID). Its occurrences point to it; it links the document that
// represents it (its default document), its scenes and its default work
// space, and owns the relative occurrences of its children and the views taken
// in its context.
//
// Created with new by the builder (RQ3CAAVekAbsoluteOccurrence::createDefaultItem
// or directly), registered in the model session (addSessionItem) and destroyed
// by the session's release. It destroys with itself its relative occurrences
// and views (and an occurrence it was given to own), never its documents,
// other occurrences, scenes or work spaces. Vectors handed out as new are the
// caller's (not their elements). No virtual functions.
//
//   RQ3CAAVekItem* item = nullptr;
//   occurrence->createDefaultItem(fullPath, partNumber, sideFilePairs, item, 0, catiaPairs);
//   item->createDefaultDocument(level, fullPath, catDocument, sideFilePairs, catiaPairs, document, 0, dir);
//   session->addSessionItem(item);
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekItem.h"
#include "WinTypes.h"

class CATDocument;
class RQ3CAAVekAbsoluteOccurrence;
class RQ3CAAVekAbsoluteView;
class RQ3CAAVekDocument;
class RQ3CAAVekRelativeOccurrence;
class RQ3CAAVekScene;
class RQ3CAAVekWorkSpace;
class TYPVectorPRQ3CAAVekAbsoluteOccurrence;
class TYPVectorPRQ3CAAVekAbsoluteView;
class TYPVectorPRQ3CAAVekDocument;
class TYPVectorPRQ3CAAVekRelativeOccurrence;
class TYPVectorPRQ3CAAVekScene;
class TYPVectorPVekComponent;
class TYPVectorPVekLink;

class RQ3CAAVekItem : public VekItem {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAVekItem::"

  RQ3CAAVekItem();
  // Destroys its relative occurrences and views.
  ~RQ3CAAVekItem();

  // Identity from two flat name/value lists (the side file's, then the PDM
  // attributes; an empty PDM list is replaced by the first) and the UID from
  // the first of: PDM part number, uidHint, side-file part number, file name
  // without directory and extension; "_" and the extension are appended for a
  // file that is neither a CATProduct nor a CATPart. With error the identity
  // reads "ERROR". E_FAIL (2001, 2002) when no UID can be made.
  HRESULT setFrameWorkParameters(const CATUnicodeString& fileName, const CATUnicodeString& uidHint,
                                 const CATListValCATUnicodeString& cacheAttributes, unsigned char error,
                                 const CATListValCATUnicodeString& pdmAttributes);
  // Creates and fills the default document (handed out; null on failure) and
  // links it both ways unless the process was stopped.
  HRESULT createDefaultDocument(int level, CATUnicodeString& fullPath, CATDocument* document,
                                const CATListValCATUnicodeString& identity,
                                const CATListValCATUnicodeString& mapping, RQ3CAAVekDocument*& created,
                                unsigned char brokenIcon, CATUnicodeString& newDirectory);
  // A relative occurrence of a child, named by its instance name, under this item.
  HRESULT createRelativeOccurrence(const CATUnicodeString& occUid, const CATUnicodeString& instanceName,
                                   RQ3CAAVekItem* childItem, RQ3CAAVekRelativeOccurrence*& created);
  // The occurrence's view in this item's context (handed out; unlinked on failure).
  HRESULT createAbsoluteView(RQ3CAAVekAbsoluteOccurrence* occurrence, RQ3CAAVekAbsoluteView*& created);
  // A scene of the occurrence in this item (handed out; unlinked on failure).
  HRESULT createScene(RQ3CAAVekAbsoluteOccurrence* occurrence, CATUnicodeString sceneName,
                      RQ3CAAVekScene*& created);
  // Hands the mask to every occurrence of the item.
  HRESULT computeAndUpdateMaskProperty(int mask);
  // Adds the messages of a catalog document that would overwrite a file of
  // the catalog directory to lists 11227 and 11228; always 0.
  HRESULT checkCatalogStagingConflict(const CATUnicodeString& severity);

  // ---- Identity: 0; getters give the stored text or ""
  HRESULT getItemRevUID(CATUnicodeString& uid);
  HRESULT setItemRevUID(CATUnicodeString uid);
  HRESULT getItemPartNumber(CATUnicodeString& partNumber);
  HRESULT setItemPartNumber(CATUnicodeString partNumber);
  HRESULT getItemID(CATUnicodeString& id);
  HRESULT setItemID(CATUnicodeString id);
  HRESULT getItemRevID(CATUnicodeString& id);
  HRESULT setItemRevID(CATUnicodeString id);
  HRESULT getItemRevName(CATUnicodeString& name);
  HRESULT setItemRevName(CATUnicodeString name);
  HRESULT getItemNomenclature(CATUnicodeString& nomenclature);
  HRESULT setItemNomenclature(CATUnicodeString nomenclature);
  bool isCatalogComp();
  bool isCompCatalogSpecific();

  // ---- Links
  HRESULT addAbsoluteOccurrence(RQ3CAAVekAbsoluteOccurrence* occurrence);
  // The same for an occurrence no work space holds (a terminal node's): the
  // item destroys it with itself.
  HRESULT addOwnedAbsoluteOccurrence(RQ3CAAVekAbsoluteOccurrence* occurrence);
  HRESULT addRelativeOccurrence(RQ3CAAVekRelativeOccurrence* relative);
  HRESULT addAbsoluteContext(RQ3CAAVekAbsoluteView* view);
  HRESULT addAbsoluteContextScene(RQ3CAAVekScene* scene);
  HRESULT addItemDocument(RQ3CAAVekDocument* document);
  HRESULT setItemDefaultDocument(RQ3CAAVekDocument* document);
  HRESULT setItemDefaultWorkSpace(RQ3CAAVekWorkSpace* workSpace);
  // New vectors (empty when there is no link).
  HRESULT getAbsoluteOccurrences(TYPVectorPRQ3CAAVekAbsoluteOccurrence*& occurrences);
  HRESULT getRelativeOccurrences(TYPVectorPRQ3CAAVekRelativeOccurrence*& relatives);
  HRESULT getAbsoluteContexts(TYPVectorPRQ3CAAVekAbsoluteView*& views);
  HRESULT getItemDocuments(TYPVectorPRQ3CAAVekDocument*& documents);
  // The caller's vectors, emptied first.
  HRESULT getAbsoluteViews(TYPVectorPRQ3CAAVekAbsoluteView& views);
  HRESULT getScenes(TYPVectorPRQ3CAAVekScene& scenes);
  // Null and E_FAIL when the item has none.
  HRESULT getItemDefaultDocument(RQ3CAAVekDocument*& document);
  HRESULT getItemDefaultWorkSpace(RQ3CAAVekWorkSpace*& workSpace);
  // The first occurrence that is not a broken icon; null when none.
  HRESULT getOneAbsoluteOccurrence(RQ3CAAVekAbsoluteOccurrence*& occurrence);
  // The first occurrence not already treated; null and E_FAIL when none.
  HRESULT getFirstCreatedAbsoluteOccurrence(RQ3CAAVekAbsoluteOccurrence*& occurrence);
  // The child named uid whose item has the UID itemUid; null otherwise.
  HRESULT getRelativeOccurrence(CATUnicodeString uid, RQ3CAAVekRelativeOccurrence*& relative,
                                CATUnicodeString itemUid);
  // Relations where this item is the secondary (new vectors, or null).
  HRESULT getMMLPointingDocuments(TYPVectorPVekLink*& links);
  HRESULT getMMLAssyPointingDocuments(TYPVectorPVekLink*& links);
  HRESULT getPointingCatalogDocuments(TYPVectorPVekLink*& links);

  // Style 0 text, style 1 XML-like lines; any other style "unknown style".
  CATUnicodeString print(int style);

 private:
  RQ3CAAVekItem(const RQ3CAAVekItem&) = delete;
  RQ3CAAVekItem& operator=(const RQ3CAAVekItem&) = delete;

  // Keeps what this item made but could not file (a second relative
  // occurrence or view of one name, a scene its occurrence already has), so
  // that it goes with the item.
  void keepUnfiled(VekComponent* made, VekComponent* filed);

  TYPVectorPVekComponent* _p_unfiled;
};
