// A node of a window's specification tree (CATNavigController): the icon it
// shows and the image laid over that icon. An empty icon name is the host's
// own icon of the node's object; an empty overlay path shows no overlay.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIGraphNode;

class CATIGraphNode : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT SetIconName(const CATUnicodeString& name) = 0;
  virtual CATUnicodeString GetIconName() = 0;
  // The image file laid over the icon, with the host's placement values
  // (kept as given, shown by catframe::describeTree).
  virtual HRESULT SetOverlayImage(const CATUnicodeString& path, int position, int mode, int refresh) = 0;
  virtual CATUnicodeString GetOverlayImage() = 0;
};
CATDeclareHandler(CATIGraphNode, CATBaseUnknown);
