// A description of a catalog chapter: it describes an object of a document (a
// part's or product's root product, or a feature by name), or a chapter of this
// catalog or of another one, or only keywords (it keeps no document then). It
// resolves only through loaded documents: nothing is opened here.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATUnicodeString.h"

class CATICatalogChapter;
extern const IID IID_CATICatalogDescription;

class CATICatalogDescription : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The described object (counted; it answers CATILinkableObject): the
  // chapter, for a chapter description; E_FAIL and null when its document is
  // not loaded or has no such object.
  virtual HRESULT GetObject(CATBaseUnknown*& object) = 0;
  // It describes a chapter.
  virtual CATBoolean IsChapterDescription() = 0;
  // The chapter it describes (counted); E_FAIL and null for another kind or
  // when that chapter cannot be reached.
  virtual HRESULT GetChapter(CATICatalogChapter*& chapter) = 0;
  // The file of the described document as the description keeps it (the
  // catalog's own storage name for a chapter of the same catalog); empty for
  // a description of keywords only.
  virtual HRESULT GetDocumentName(CATUnicodeString& fileName) = 0;
  // A description of keywords only: there is nothing to follow.
  virtual CATBoolean HasNoDocument() = 0;
  // Describes from now on the document of that storage name (its root
  // product, or the document itself): a component file that moved. E_FAIL for
  // a description of a chapter or of keywords.
  virtual HRESULT SetObjectName(const CATUnicodeString& storageName) = 0;
};
CATDeclareHandler(CATICatalogDescription, CATBaseUnknown);
