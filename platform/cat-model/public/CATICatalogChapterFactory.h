// The root container of a catalog document, as the factory of its chapters.
// The stand-in makes no chapters: the container answers this interface and
// redraws its specification tree (CATIRedrawEvent, recorded as "redraw").
#pragma once

#include "CATIContainer.h"

extern const IID IID_CATICatalogChapterFactory;

class CATICatalogChapterFactory : public virtual CATIContainer {
  CATDeclareInterface;
};
CATDeclareHandler(CATICatalogChapterFactory, CATBaseUnknown);
