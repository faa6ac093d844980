// The root container of a catalog document, as the factory of its chapters
// (answered for "catalog" documents only): the root chapter; the container
// also redraws its specification tree (CATIRedrawEvent, recorded as "redraw").
#pragma once

#include "CATIContainer.h"

class CATICatalogChapter;
extern const IID IID_CATICatalogChapterFactory;

class CATICatalogChapterFactory : public virtual CATIContainer {
  CATDeclareInterface;

 public:
  // The catalog's first chapter (counted); E_FAIL and null for a catalog without chapters.
  virtual HRESULT GetRootChapter(CATICatalogChapter*& chapter) = 0;
};
CATDeclareHandler(CATICatalogChapterFactory, CATBaseUnknown);
