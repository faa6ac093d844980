// The specification tree of a window: its nodes, their icons and overlays,
// and the host's paint of a product's nodes.
#include <string>

#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmNavigGraphicWindow.h"
#include "CATICustoIconProduct.h"
#include "CATIDocRoots.h"
#include "CATILinkableObject.h"
#include "CATModelStandIn.h"
#include "CATNavigBox.h"
#include "CATNavigController.h"
#include "NavigNode.h"
#include "WinError.h"

// Builds a window's tree of product nodes on first demand and lets the products' extensions choose
// the icons. CATNavigBox::nodes() triggers build(), which walks the document's root products and
// their children into one flat list, where the depth kept on a node stands for the nesting. The
// nodes are painted once the list is complete, and repaint() later does the same for the nodes of
// one product. The controller searches the same list, so a question to it can also build the tree.
CATImplementInterface(CATIGraphNode, CATBaseUnknown);
CATImplementClass(CATNavigNode, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(CATNavigController, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(CATNavigBox, Implementation, CATBaseUnknown, CATNull);

// ---- Nodes ----------------------------------------------------------------------------

CATNavigNode::CATNavigNode(const CATIProduct_var& product, int depth, const CATUnicodeString& label,
                           bool component)
    : _product(product), _depth(depth), _label(label), _component(component) {}

CATNavigNode::~CATNavigNode() = default;

HRESULT CATNavigNode::SetIconName(const CATUnicodeString& name) {
  _icon = name;
  return S_OK;
}

HRESULT CATNavigNode::SetOverlayImage(const CATUnicodeString& path, int position, int mode, int refresh) {
  _overlay = path;
  _placement[0] = position;
  _placement[1] = mode;
  _placement[2] = refresh;
  return S_OK;
}

void CATNavigNode::clear() {
  _icon = CATUnicodeString();
  _overlay = CATUnicodeString();
  for (int& v : _placement) v = 0;
}

// ---- Controller -----------------------------------------------------------------------

HRESULT CATNavigController::GetAssociatedElements(CATBaseUnknown* object,
                                                  CATListValCATBaseUnknown_var& nodes) {
  // Finding no node is still S_OK. The list is only appended to, so what the caller had in it
  // stays, and a product shown at several places gives several nodes.
  if (!object) return E_FAIL;
  for (CATNavigNode* node : _box->nodes())
    if (catmodel::sameProduct(node->product(), object))
      nodes.Append(CATBaseUnknown_var(static_cast<CATIGraphNode*>(node)));
  return S_OK;
}

// ---- Box ------------------------------------------------------------------------------

namespace {

// Null when the product does not answer CATILinkableObject.
CATDocument* documentOf(const CATIProduct_var& product) {
  CATILinkableObject_var linkable = product;
  return !!linkable ? linkable->GetDocument() : nullptr;
}

// A product without a file of its own: its reference lives in its father's document.
bool isComponent(const CATIProduct_var& instance) {
  CATIProduct_var father = instance->GetFatherProduct();
  if (!father) return false;
  CATIProduct_var reference = instance->GetReferenceProduct();
  CATIProduct_var fatherReference = father->GetReferenceProduct();
  // Needs a document of its own to compare: otherwise two products without one would pass as
  // sharing it.
  CATDocument* own = !!reference ? documentOf(reference) : nullptr;
  return own && own == (!!fatherReference ? documentOf(fatherReference) : nullptr);
}

// An instance Bolt.1 of the part Bolt reads "Bolt.1 (Bolt)", or "Bolt.1 ()" when it has no
// reference. A reference product shows its part number alone.
CATUnicodeString labelOf(const CATIProduct_var& product) {
  CATIProduct_var reference = product->GetReferenceProduct();
  const CATUnicodeString partNumber = !!reference ? reference->GetPartNumber() : CATUnicodeString();
  if (product->IsReference()) return partNumber;
  CATUnicodeString name;
  product->GetPrdInstanceName(name);
  return name + " (" + partNumber + ")";
}

}  // namespace

CATNavigBox::CATNavigBox(CATFrmNavigGraphicWindow* window)
    : _window(window), _controller(new CATNavigController(this)) {}

// The box holds one count on each node and on the controller; a node someone else has counted
// outlives it.
CATNavigBox::~CATNavigBox() {
  for (CATNavigNode* node : _nodes) node->Release();
  _controller->Release();
}

const std::vector<CATNavigNode*>& CATNavigBox::nodes() {
  if (!_built) build();
  return _nodes;
}

void CATNavigBox::build() {
  // Set before the work: an extension asked for an icon during the first paint may call nodes()
  // again, which would otherwise start a second build inside this one.
  _built = true;
  CATFrmEditor* editor = _window->GetEditor();
  CATDocument* document = editor ? editor->GetDocument() : nullptr;
  CATIDocRoots_var roots = document;
  // Without an editor, a document or root products the tree stays empty but counts as built, so
  // nodes() does not try again.
  if (!roots) return;
  CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
  struct Walk {
    std::vector<CATNavigNode*>& out;
    void add(const CATIProduct_var& product, int depth) {
      if (!product) return;
      // Pushed before its children, so a father directly precedes its subtree; describeTree relies
      // on this for its indentation. Label and component flag are worked out here once, and a
      // repaint does not renew them. A root, at depth 0, is not a component.
      out.push_back(new CATNavigNode(product, depth, labelOf(product), depth > 0 && isComponent(product)));
      CATListValCATBaseUnknown_var* children = product->GetChildren();
      for (int i = 1; children && i <= children->Size(); ++i) add(CATIProduct_var((*children)[i]), depth + 1);
      // The list is the caller's to delete, and may be null.
      delete children;
    }
  } walk{_nodes};
  for (int i = 1; list && i <= list->Size(); ++i) walk.add(CATIProduct_var((*list)[i]), 0);
  delete list;
  // The first paint of every node.
  for (size_t i = 0; i < _nodes.size(); ++i) paint(_nodes[i]);
}

void CATNavigBox::paint(CATNavigNode* node) {
  // Starts from the host's icon, so an extension that no longer names one loses its earlier
  // choice. The overlay goes too, and paint itself does not put it back.
  node->clear();
  for (CATBaseUnknown* extension : catmodel::extensionsOf(node->product())) {
    CATICustoIconProduct* custo = nullptr;
    if (FAILED(extension->QueryInterface(IID_CATICustoIconProduct, reinterpret_cast<void**>(&custo))) ||
        !custo)
      continue;
    CATUnicodeString name;
    // Extensions are asked in turn and the last one to give a name wins; a failure or an empty
    // name leaves the icon found so far.
    const HRESULT rc = node->component() ? custo->GetComponentIconName(name) : custo->GetIconName(name);
    custo->Release();
    if (SUCCEEDED(rc) && name.GetLengthInChar() > 0) node->SetIconName(name);
  }
}

void CATNavigBox::repaint(CATBaseUnknown* product) {
  if (!_built) return;  // the first paint comes with the tree
  // A paint may ask for the nodes again: a copy of the list is walked.
  const std::vector<CATNavigNode*> all = _nodes;
  for (CATNavigNode* node : all)
    if (catmodel::sameProduct(node->product(), product)) paint(node);
}

// ---- The test's side ------------------------------------------------------------------

namespace catframe {

std::vector<std::string> describeTree(CATFrmNavigGraphicWindow* window) {
  std::vector<std::string> lines;
  if (!window) return lines;
  for (CATNavigNode* node : window->GetNavigBox()->nodes()) {
    // Two spaces for each level. A node at depth 1 with icon I_Bolt and overlay C:\icons\lock.bmp
    // placed 1, 0, 2 reads "  Bolt.1 (Bolt) [I_Bolt] + lock.bmp (1 0 2)".
    std::string line(static_cast<size_t>(node->depth()) * 2, ' ');
    line += node->label().ConvertToUTF8();
    const std::string icon = node->GetIconName().ConvertToUTF8();
    if (!icon.empty()) line += " [" + icon + "]";
    const std::string overlay = node->GetOverlayImage().ConvertToUTF8();
    if (!overlay.empty()) {
      // Cuts at the last separator of either kind; a bare file name is kept whole.
      const size_t cut = overlay.find_last_of("\\/");
      const int* p = node->placement();
      line += " + " + (cut == std::string::npos ? overlay : overlay.substr(cut + 1)) + " (" +
              std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + ")";
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace catframe
