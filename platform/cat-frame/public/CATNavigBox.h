// The specification tree of a window that shows both the tree and the 3D view
// (CATFrmNavigGraphicWindow::GetNavigBox). The stand-in's tree: the root
// product of the window's document, and below each product its instances in
// the host's order, each shown as "<instance name> (<part number>)".
//
// The host paints the tree when it is first shown and repaints the nodes of a
// product whenever the product asks for a redraw (CATIRedrawEvent): each node
// goes back to the host's own icon without overlay, then every extension of
// the product that answers CATICustoIconProduct gives its icon name (the
// component icon for a component, a product without a file of its own, else
// the product icon) and may set the nodes' icons and overlays itself.
#pragma once

#include <memory>
#include <vector>

#include "CATBaseUnknown.h"

class CATFrmNavigGraphicWindow;
class CATNavigController;

class CATNavigNode;

class CATNavigBox : public CATBaseUnknown {
  CATDeclareClass;

 public:
  ~CATNavigBox() override;
  CATNavigController* GetController() { return _controller; }

  // ---- The stand-in's side ----
  // The nodes depth first (built on first use).
  const std::vector<CATNavigNode*>& nodes();
  // Repaints the nodes of the product (none: nothing).
  void repaint(CATBaseUnknown* product);

 private:
  friend class CATFrmNavigGraphicWindow;
  explicit CATNavigBox(CATFrmNavigGraphicWindow* window);
  void build();
  void paint(CATNavigNode* node);

  CATFrmNavigGraphicWindow* _window;
  CATNavigController* _controller;  // owned
  bool _built = false;
  std::vector<CATNavigNode*> _nodes;  // counted
};
