// A node of the stand-in's specification tree (CATNavigBox.h).
#pragma once

#include "CATIGraphNode.h"
#include "CATIProduct.h"

class CATNavigNode : public CATIGraphNode {
  CATDeclareClass;

 public:
  CATNavigNode(const CATIProduct_var& product, int depth, const CATUnicodeString& label, bool component);
  ~CATNavigNode() override;

  HRESULT SetIconName(const CATUnicodeString& name) override;
  CATUnicodeString GetIconName() override { return _icon; }
  HRESULT SetOverlayImage(const CATUnicodeString& path, int position, int mode, int refresh) override;
  CATUnicodeString GetOverlayImage() override { return _overlay; }

  CATIProduct* product() const { return _product; }
  int depth() const { return _depth; }
  const CATUnicodeString& label() const { return _label; }
  bool component() const { return _component; }
  // The placement values given with the overlay.
  const int* placement() const { return _placement; }
  // Back to the host's own icon, without overlay.
  void clear();

 private:
  CATIProduct_var _product;
  int _depth;
  CATUnicodeString _label, _icon, _overlay;
  bool _component;
  int _placement[3] = {0, 0, 0};
};
