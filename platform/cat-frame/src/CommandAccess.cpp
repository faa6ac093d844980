// The access tree (toolbars, menus and their entries) and what command headers
// show of themselves: availability by context, visibility, title, resource
// files and clones; the host's records of the headers its add-ins made and of
// the headers started.
#include "CATCmdAccess.h"
#include "CATCmdContainer.h"
#include "CATCmdSeparator.h"
#include "CATCmdStarter.h"
#include "CATCommandHeader.h"
#include "CATMsgCatalog.h"
#include "FrameImpl.h"

// ---- The access tree --------------------------------------------------------------

CATImplementClass(CATCmdAccess, Implementation, CATBaseUnknown, CATNull);

CATCmdAccess::CATCmdAccess(const CATString& name, int persistence) : _name(name), _persistence(persistence) {}

// Gives up the references this entry holds: its child first, then the chain of siblings behind it.
CATCmdAccess::~CATCmdAccess() {
  SetChild(nullptr);
  // A long chain of entries is let go one by one, not by recursion.
  CATCmdAccess* next = _next;
  // Each link is cleared before its entry is released, so an entry that dies here finds no _next
  // in its own destructor and the loop alone walks the chain. The local pointer "after" carries
  // the reference over to the next round.
  _next = nullptr;
  while (next) {
    CATCmdAccess* after = next->_next;
    next->_next = nullptr;
    next->Release();
    next = after;
  }
}

// Takes over the caller's reference: the child is stored without AddRef and released when it is
// replaced or when this entry dies. Setting the same child again must do nothing, or the Release
// below would drop the reference still in use.
void CATCmdAccess::SetChild(CATCmdAccess* child) {
  if (child == _child) return;
  CATCmdAccess* old = _child;
  // The new child is in place before the old one is released, so code run by that Release already
  // sees the new tree.
  _child = child;
  if (old) old->Release();
}

// Same ownership as SetChild. If the replaced entry dies with this Release, it lets go of the
// siblings behind it too.
void CATCmdAccess::SetNext(CATCmdAccess* next) {
  if (next == _next) return;
  CATCmdAccess* old = _next;
  _next = next;
  if (old) old->Release();
}

CATImplementClass(CATCmdContainer, Implementation, CATCmdAccess, CATNull);

CATCmdContainer::CATCmdContainer(const CATString& name, int persistence) : CATCmdAccess(name, persistence) {}

// The menu bar is a counted reference like the child, but the base destructor knows nothing of it,
// so it is released here.
CATCmdContainer::~CATCmdContainer() { SetMenuBar(nullptr); }

// Turns the container into a toolbar. _visible is separate from _hidden, which Show and Hide
// change.
void CATCmdContainer::AddToolbarView(int visible, int dockPosition) {
  _toolbar = true;
  _visible = visible;
  _dock = dockPosition;
}

// Takes over the caller's reference to the bar; null only lets the old one go.
void CATCmdContainer::SetMenuBar(CATCmdContainer* menuBar) {
  if (menuBar == _menuBar) return;
  CATCmdContainer* old = _menuBar;
  _menuBar = menuBar;
  if (old) old->Release();
}

void CATCmdContainer::Show() { _hidden = false; }

// Hide(0) has the effect of Show(); a value other than 0 hides.
void CATCmdContainer::Hide(unsigned int hide) { _hidden = hide != 0; }

CATImplementClass(CATCmdStarter, Implementation, CATCmdAccess, CATNull);

CATCmdStarter::CATCmdStarter(const CATString& name, int persistence) : CATCmdAccess(name, persistence) {}

CATCmdStarter::~CATCmdStarter() = default;

CATImplementClass(CATCmdSeparator, Implementation, CATCmdAccess, CATNull);

CATCmdSeparator::CATCmdSeparator(const CATString& name, int persistence) : CATCmdAccess(name, persistence) {}

CATCmdSeparator::~CATCmdSeparator() = default;

// ---- What a header shows of itself --------------------------------------------------

CATCommandHeader::CATCommandHeader(const CATCommandHeader& other)
    : CATEventSubscriber(other),
      _id(other._id),
      _library(other._library),
      _className(other._className),
      _argument(other._argument),
      _available(other._available),
      _contexts(other._contexts),
      _visible(other._visible),
      _title(other._title) {
  // Runs after the initialiser list, so the id and the other fields are already filled. A field
  // added to the class has to be added to that list as well, or a clone starts with its default
  // value.
  listAndCollect();
}

// An entry for the context wins over the general state. With _contexts holding 2 -> 0, context 2
// gives 0 even for an available header, while context 3 falls back to IsAvailable().
int CATCommandHeader::GetAvailabilityInContext(int context) const {
  auto found = _contexts.find(context);
  return found != _contexts.end() ? found->second : IsAvailable();
}

// An explicit title wins, then the first resource level with a text, then the id. For the id
// "Open", level 0 looks up the key "CATCommandHeader.Open.Title". Without a text the loop ends
// only at a null resource name, so GetResourceFile must give one at some level.
CATUnicodeString CATCommandHeader::GetTitle() {
  if (!_title.IsNull()) return _title;
  for (int level = 0;; ++level) {
    const CATString resource = GetResourceFile(level);
    if (resource.IsNull()) break;
    CATString key = resource;
    key += ".";
    key += _id;
    key += ".Title";
    const CATUnicodeString text = CATMsgCatalog::BuildMessage(resource, key);
    if (!text.IsNull()) return text;
  }
  return CATUnicodeString(_id.CastToCharPtr());
}

// Copies only the CATCommandHeader part: run on a derived header, it still makes a plain
// CATCommandHeader.
CATCommandHeader* CATCommandHeader::Clone() { return new CATCommandHeader(*this); }

CATString CATCommandHeader::GetResourceFile(int level) {
  return level == 0 ? CATString("CATCommandHeader") : CATString();
}

CATString CATCommandHeader::GetFW() { return CATString("ApplicationFrame"); }

// ---- The host's records -------------------------------------------------------------

namespace catframe {
namespace impl {

// Keeps the header only while someone has pointed frame().collecting at a list. No reference is
// added, yet endFrame releases the headers in menuHeaders once each.
void collectHeader(CATCommandHeader* header) {
  if (frame().collecting) frame().collecting->push_back(header);
}

// The entry has the names as they are at this moment and no pointer to the header.
void recordStart(CATCommandHeader* header, const char* outcome) {
  frame().headerStarts.push_back(HeaderStart{header->GetID().str(), header->GetLibraryName().str(),
                                             header->GetCommandClassName().str(), outcome});
}

}  // namespace impl

std::vector<HeaderStart> headerStarts() { return impl::frame().headerStarts; }

namespace {

// Declared ahead because describeNode and describeChain call each other.
void describeChain(const CATCmdAccess* first, int depth, std::vector<std::string>& lines);

// The node and what hangs from it.
void describeNode(const CATCmdAccess* node, int depth, std::vector<std::string>& lines) {
  // Two spaces per level, so depth 2 is indented by four.
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  if (const auto* starter = dynamic_cast<const CATCmdStarter*>(node)) {
    lines.push_back(indent + starter->GetName().str() + " " + starter->GetCommand().str());
  } else if (dynamic_cast<const CATCmdSeparator*>(node)) {
    lines.push_back(indent + node->GetName().str() + " (separator)");
  } else {
    lines.push_back(indent + node->GetName().str());
    if (const auto* container = dynamic_cast<const CATCmdContainer*>(node))
      if (const CATCmdContainer* bar = container->GetMenuBar()) {
        // The bar's line is already one level below its container, so its entries go two levels
        // down: for a container at depth 0, the bar has two spaces and its entries four.
        lines.push_back(indent + "  menu bar " + bar->GetName().str());
        describeChain(bar->GetChild(), depth + 2, lines);
      }
  }
  // Goes down to the children only. Siblings of the node are left to describeChain, which keeps
  // recursion as deep as the tree and not as long as its chains.
  describeChain(node->GetChild(), depth + 1, lines);
}

void describeChain(const CATCmdAccess* first, int depth, std::vector<std::string>& lines) {
  for (const CATCmdAccess* node = first; node; node = node->GetNext()) describeNode(node, depth, lines);
}

}  // namespace

// A null header gives an empty string.
std::string describeHeader(const CATCommandHeader* header) {
  if (!header) return std::string();
  return header->GetID().str() + " " + header->GetLibraryName().str() + " " +
         header->GetCommandClassName().str() + (header->GetVisibility() ? "" : " (not shown)");
}

// Starts at the node and not at its chain, so siblings of the root are left out. A null root gives
// no lines.
std::vector<std::string> describeAccess(const CATCmdAccess* root) {
  std::vector<std::string> lines;
  if (root) describeNode(root, 0, lines);
  return lines;
}

}  // namespace catframe
