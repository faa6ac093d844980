// The host's search components: the language's value correction and decoding,
// the context, and the engine that matches the products and design tables of
// the scope's product structure (CATIIniSearchServices.h tells the language).
#include <algorithm>
#include <set>

#include "CATCreateInstance.h"
#include "CATIIniSearchContext.h"
#include "CATIIniSearchCriterion.h"
#include "CATIIniSearchEngine.h"
#include "CATIIniSearchServices.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

namespace catmodel {
namespace search {

// What a criterion is compared with. The engine's walk tests each value by name, so a new one
// needs a row in kPrefixes and a test in walk before it can hit.
enum class Attribute { PartNumber, DefaultRepSource, DesignTableName };

// One criterion of a query. value and wildcard have the same length: readAtom appends to both
// together, and matches reads wildcard at positions of value.
struct Atom {
  Attribute attribute;
  std::u16string value;        // escapes undone
  std::vector<bool> wildcard;  // per character of value: an unquoted "*"
};

// readAtom looks for prefix, GetTransFormatQuery writes shown. prefix ends with the "=", so the
// value starts right after it; shown leaves it out because the query text adds its own. No prefix
// begins another, so the order of the rows does not matter.
const struct {
  const char* prefix;
  Attribute attribute;
  const char* shown;
} kPrefixes[] = {
    {"CATProductSearch.Product.PartNumber=", Attribute::PartNumber, "Product.PartNumber"},
    {"CATProductSearch.Product.DefaultRepSource=", Attribute::DefaultRepSource, "Product.DefaultRepSource"},
    {"CATKnowledgeSearch.DesignTableType.Name=", Attribute::DesignTableName, "DesignTableType.Name"},
};

// The characters CorrectString puts a quote before. The quote is one of them, since readAtom would
// otherwise take it as protecting the character after it.
bool isSpecial(char16_t c) { return c == u'\'' || c == u'+' || c == u'(' || c == u')' || c == u'*'; }

// Both sides of a comparison go through this, so "/" equals "\" and the case of A to Z does not
// count. Letters outside that range must be the same character.
char16_t folded(char16_t c) {
  if (c == u'/') return u'\\';
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  return c;
}

// Whether text matches the value from position i of the pattern on.
bool matches(const Atom& atom, size_t i, const std::u16string& text, size_t j) {
  for (; i < atom.value.size(); ++i, ++j) {
    if (atom.wildcard[i]) {
      // The wildcard may stand for nothing (k = j) or for all the rest (k = text.size()), so each
      // length is tried with what remains of the pattern. "a*c" on "abc": k = 1 leaves "bc" for
      // "c" and fails, k = 2 leaves "c" and matches.
      for (size_t k = j; k <= text.size(); ++k)
        if (matches(atom, i + 1, text, k)) return true;
      return false;
    }
    if (j >= text.size() || folded(text[j]) != folded(atom.value[i])) return false;
  }
  // The whole text must be used up: "Bolt" does not match "Bolt1", while "Bolt*" does.
  return j == text.size();
}

bool matches(const Atom& atom, const CATUnicodeString& text) { return matches(atom, 0, text.GetText16(), 0); }

// Reads one criterion; false when it is none of the language's.
bool readAtom(const std::u16string& text, Atom& atom) {
  for (const auto& p : kPrefixes) {
    const std::u16string prefix = CATUnicodeString(p.prefix).GetText16();
    // The prefix is compared exactly, case included, unlike the value; even a blank in front of it
    // makes the criterion unreadable.
    if (text.compare(0, prefix.size(), prefix) != 0) continue;
    atom.attribute = p.attribute;
    for (size_t i = prefix.size(); i < text.size(); ++i) {
      if (text[i] == u'\'') {
        // A quote takes the next character as it stands; one at the very end protects nothing, so
        // the criterion is refused.
        if (++i == text.size()) return false;
        atom.value += text[i];
        atom.wildcard.push_back(false);
      } else {
        atom.value += text[i];
        // Only a "*" reached without a quote is a wildcard; a quoted one went through the branch
        // above and matches a star in the text.
        atom.wildcard.push_back(text[i] == u'*');
      }
    }
    // An empty value is accepted here; it matches only an empty text.
    return true;
  }
  return false;
}

// ---- The criterion ------------------------------------------------------------------------

class CATModelSearchCriterion : public CATModelObject, public CATIIniSearchCriterion {
  CATDeclareClass;

 public:
  explicit CATModelSearchCriterion(std::vector<Atom> atoms) : _atoms(std::move(atoms)) {}
  // Writes the criteria in a form to be read, such as Product.PartNumber="Bolt" OR
  // DesignTableType.Name="T1". The quotes are already undone, so a literal star and a wildcard
  // look alike, and the text is not one that DecodeStringToCriterion reads.
  HRESULT GetTransFormatQuery(CATUnicodeString& query) override {
    HRESULT hr;
    if (Faulted("GetTransFormatQuery", hr)) return hr;
    std::u16string out;
    for (const Atom& a : _atoms) {
      if (!out.empty()) out += u" OR ";
      for (const auto& p : kPrefixes)
        if (p.attribute == a.attribute) out += CATUnicodeString(p.shown).GetText16();
      out += u"=\"" + a.value + u"\"";
    }
    query.SetText16(out);
    return S_OK;
  }
  const std::vector<Atom>& atoms() const { return _atoms; }

 private:
  std::vector<Atom> _atoms;
};
CATImplementClass(CATModelSearchCriterion, Implementation, CATBaseUnknown, CATNull);

// ---- The services ---------------------------------------------------------------------------

class CATModelSearchServices : public CATModelObject, public CATIIniSearchServices {
  CATDeclareClass;

 public:
  // Makes a text stand for itself in a query: "Bolt*(2)" becomes "Bolt'*'(2')", in which the star
  // is no wildcard and the brackets do not end the decoding.
  HRESULT CorrectString(const CATUnicodeString& text, CATUnicodeString& corrected) override {
    HRESULT hr;
    if (Faulted("CorrectString", hr)) return hr;
    std::u16string out;
    for (char16_t c : text.GetText16()) {
      if (isSpecial(c)) out += u'\'';
      out += c;
    }
    corrected.SetText16(out);
    return S_OK;
  }

  // Works in two passes: the text is cut into pieces at the joints, then readAtom reads each
  // piece. One unreadable piece fails the whole query. On success the caller gets the new
  // criterion with its first count; on failure it gets null. options is not read.
  HRESULT DecodeStringToCriterion(const CATUnicodeString& query, CATIIniSearchCriterion*& criterion,
                                  int options) override {
    criterion = nullptr;
    HRESULT hr;
    if (Faulted("DecodeStringToCriterion", hr)) return hr;
    std::u16string text = query.GetText16();
    // One pair of brackets around the whole query is taken off; any other unquoted bracket fails
    // in the loop below.
    if (!text.empty() && text.front() == u'(') {
      if (text.size() < 2 || text.back() != u')') return E_FAIL;
      text = text.substr(1, text.size() - 2);
    }
    // Cut at each "+" that no quote protects; the blank before it belongs to the joint.
    std::vector<std::u16string> pieces(1);
    for (size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      // The quote stays in the piece with its character, because readAtom still has to tell a
      // quoted star from a wildcard. A quote at the end of the text has nothing to protect, falls
      // to the last branch, and readAtom then refuses the piece.
      if (c == u'\'' && i + 1 < text.size()) {
        pieces.back() += c;
        pieces.back() += text[++i];
      } else if (c == u'+') {
        // Only one blank goes with the joint; a second one stays part of the value.
        if (!pieces.back().empty() && pieces.back().back() == u' ') pieces.back().pop_back();
        pieces.emplace_back();
      } else if (c == u'(' || c == u')') {
        return E_FAIL;
      } else {
        pieces.back() += c;
      }
    }
    // An empty criterion between joints ("a + +b", "a +") stands for nothing.
    std::vector<Atom> atoms;
    for (const std::u16string& piece : pieces) {
      if (piece.find_first_not_of(u' ') == std::u16string::npos) continue;
      Atom atom;
      if (!readAtom(piece, atom)) return E_FAIL;
      atoms.push_back(atom);
    }
    // A query that is empty or holds nothing but joints is an error, not a criterion that matches
    // nothing.
    if (atoms.empty()) return E_FAIL;
    criterion = new CATModelSearchCriterion(atoms);
    return S_OK;
  }
};
CATImplementClass(CATModelSearchServices, Implementation, CATBaseUnknown, CATNull);

// ---- The context ------------------------------------------------------------------------------

class CATModelSearchContext : public CATModelObject, public CATIIniSearchContext {
  CATDeclareClass;

 public:
  // A null scope is accepted and leaves the list empty, which documents() resolves when the search
  // runs. A scope that is neither a document nor a path fails.
  HRESULT SetContext(CATBaseUnknown* scope, CATBaseUnknown* options) override {
    HRESULT hr;
    if (Faulted("SetContext", hr)) return hr;
    _documents.clear();
    _set = true;
    if (auto* d = dynamic_cast<CATDocument*>(scope)) {
      _documents.push_back(d);
    } else if (auto* path = dynamic_cast<CATPathElement*>(scope)) {
      // Only the first element of the path counts: the search covers the whole document that owns
      // that product, not the branch the path leads to.
      if (auto* product = path->GetSize() > 0 ? dynamic_cast<CATAsmProduct*>((*path)[0]) : nullptr)
        if (CATDocument* d = product->ownerDocument()) _documents.push_back(d);
    } else if (scope) {
      return E_FAIL;
    }
    return S_OK;
  }
  // The documents searched, as the scope is now.
  std::vector<CATDocument*> documents() const {
    if (!_documents.empty()) return _documents;
    std::vector<CATDocument*> out;
    if (CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor())
      if (CATDocument* d = editor->GetDocument()) return {d};
    // Without a current editor's document, the documents marked direct are the roots. One loaded
    // only because another uses it is not walked as a root of its own.
    if (session())
      for (CATDocument* d : Access::data(session()).documents)
        if (Access::data(d).direct) out.push_back(d);
    return out;
  }
  bool ready() const { return _set; }

 private:
  std::vector<CATDocument*> _documents;
  bool _set = false;
};
CATImplementClass(CATModelSearchContext, Implementation, CATBaseUnknown, CATNull);

// ---- The engine ---------------------------------------------------------------------------------

// The file of the product's default representation.
CATUnicodeString defaultRepSource(CATAsmProduct* product) {
  InstanceRecord* record = product->lastRecord();
  // An instance of another document answers with the path its record keeps, so the document need
  // not be looked up.
  if (record && !record->isComponent()) return record->targetPath;
  ReferenceData* r = product->currentReference();
  if (!r || !r->document) return CATUnicodeString();
  // The root product of a document is described by the document's own file.
  if (rootOf(r->document) == r->self) return r->document->StorageName();
  // What is left is a component inside a document: the representation named as default, else the
  // first one, else nothing.
  for (const Rep& rep : r->reps)
    if (rep.name == r->defaultRep) return rep.path;
  return r->reps.empty() ? CATUnicodeString() : r->reps.front().path;
}

// Needs SetCriterion and SetContext before Search, and Search before GetResult. It holds a count
// on the criterion and the context, so the caller may release its own once they are set.
class CATModelSearchEngine : public CATModelObject, public CATIIniSearchEngine {
  CATDeclareClass;

 public:
  ~CATModelSearchEngine() override {
    setCriterion(nullptr);
    setContext(nullptr);
    if (_result) _result->Release();
  }
  HRESULT SetCriterion(CATIIniSearchCriterion* criterion) override {
    HRESULT hr;
    if (Faulted("SetCriterion", hr)) return hr;
    // The engine needs atoms(), so only this file's criterion class is taken. Another
    // implementation fails and also drops the criterion set before; null drops it and succeeds.
    setCriterion(criterion ? dynamic_cast<CATModelSearchCriterion*>(criterion->GetImpl()) : nullptr);
    return _criterion || !criterion ? S_OK : E_FAIL;
  }
  HRESULT SetContext(CATIIniSearchContext* context) override {
    HRESULT hr;
    if (Faulted("SetContext", hr)) return hr;
    setContext(context ? dynamic_cast<CATModelSearchContext*>(context->GetImpl()) : nullptr);
    return _context || !context ? S_OK : E_FAIL;
  }
  HRESULT Search() override {
    HRESULT hr;
    if (Faulted("Search", hr)) return hr;
    // The old result goes before anything is checked, so a search that fails does not leave the
    // previous hits for GetResult.
    if (_result) _result->Release();
    _result = nullptr;
    if (!_criterion || !_context || !_context->ready()) return E_FAIL;
    auto* found = new CATSO;
    for (CATDocument* d : _context->documents())
      if (CATAsmProduct* root = rootOf(d)) walk({root}, *found);
    // Finding nothing is a success here; it shows only in GetResult, which then fails.
    if (found->GetSize() == 0) {
      found->Release();
      return S_OK;
    }
    _result = found;
    return S_OK;
  }
  HRESULT GetResult(CATSO*& result) override {
    result = nullptr;
    HRESULT hr;
    if (Faulted("GetResult", hr)) return hr;
    if (!_result) return E_FAIL;
    // A copy: the caller owns it.
    result = new CATSO;
    for (int i = 0; i < _result->GetSize(); ++i) result->AddElement((*_result)[i]);
    return S_OK;
  }

 private:
  // The new object is counted before the old one is released: setting the same object again could
  // otherwise destroy it in between.
  void setCriterion(CATModelSearchCriterion* c) {
    if (c) c->AddRef();
    if (_criterion) _criterion->Release();
    _criterion = c;
  }
  void setContext(CATModelSearchContext* c) {
    if (c) c->AddRef();
    if (_context) _context->Release();
    _context = c;
  }
  // The path comes back with a count of the caller's, to be released once a set has taken its own.
  static CATPathElement* pathOf(const std::vector<CATAsmProduct*>& chain, CATBaseUnknown* leaf) {
    auto* path = new CATPathElement;
    for (CATAsmProduct* p : chain) path->AddChildElement(static_cast<CATIProduct*>(p));
    if (leaf) path->AddChildElement(leaf);
    return path;
  }
  // Goes through the structure depth first, a product before its children. chain runs from the
  // root to the product looked at and becomes the path of each hit.
  void walk(const std::vector<CATAsmProduct*>& chain, CATSO& found) {
    // Bounds the recursion, also for a structure that leads back into itself: chains of up to 64
    // products are searched, a longer one is neither tested nor followed.
    if (chain.size() > 64) return;
    CATAsmProduct* product = chain.back();
    bool hit = false;
    for (const Atom& a : _criterion->atoms()) {
      if (a.attribute == Attribute::PartNumber) hit = hit || matches(a, product->GetPartNumber());
      if (a.attribute == Attribute::DefaultRepSource) {
        const CATUnicodeString source = defaultRepSource(product);
        // A product without a source is no hit, not even for "*", which would match an empty text.
        hit = hit || (!source.IsNull() && matches(a, source));
      }
    }
    if (hit) {
      CATPathElement* path = pathOf(chain, nullptr);
      found.AddElement(path);
      path->Release();
    }
    // The design tables of the document that holds this product's definition.
    ReferenceData* r = product->currentReference();
    // Only the root product of a document answers for its design tables; a component inside the
    // document would otherwise list the same tables again under its own path.
    if (r && r->document && rootOf(r->document) == r->self)
      for (CATModelDesignTable* t : Access::data(r->document).designTables)
        for (const Atom& a : _criterion->atoms())
          if (a.attribute == Attribute::DesignTableName && matches(a, t->name())) {
            CATPathElement* path = pathOf(chain, static_cast<CATIDesignTable*>(t));
            found.AddElement(path);
            path->Release();
            // The criteria are alternatives, so a table that fits two of them is still added once.
            break;
          }
    for (CATAsmProduct* child : product->childObjects()) {
      std::vector<CATAsmProduct*> next = chain;
      next.push_back(child);
      walk(next, found);
    }
  }

  CATModelSearchCriterion* _criterion = nullptr;  // counted
  CATModelSearchContext* _context = nullptr;      // counted
  CATSO* _result = nullptr;                       // counted
};
CATImplementClass(CATModelSearchEngine, Implementation, CATBaseUnknown, CATNull);

// Names that CATCreateInstance refuses, from refuseComponent until forgetRefusedComponents clears
// them. As a local static the set is built on first use, whatever the order of static
// initialisation.
std::set<std::string>& refused() {
  static std::set<std::string> names;
  return names;
}

}  // namespace search

void refuseComponent(const std::string& componentName) { search::refused().insert(componentName); }

namespace impl {
void forgetRefusedComponents() { search::refused().clear(); }
}  // namespace impl

}  // namespace catmodel

HRESULT CATCreateInstance(const char* componentName, const IID& iid, void** object) {
  using namespace catmodel::search;
  if (object) *object = nullptr;
  // A null name becomes an empty one, which fits none of the components below and so fails like an
  // unknown name.
  const std::string name = componentName ? componentName : "";
  if (!object || refused().count(name)) return E_FAIL;
  CATBaseUnknown* made = nullptr;
  if (name == "CATIniSearchServicesComponent")
    made = static_cast<CATIIniSearchServices*>(new CATModelSearchServices);
  else if (name == "CATIniSearchEngineComponent")
    made = static_cast<CATIIniSearchEngine*>(new CATModelSearchEngine);
  else if (name == "CATIniSearchContextComponent")
    made = static_cast<CATIIniSearchContext*>(new CATModelSearchContext);
  if (!made) return E_FAIL;
  const HRESULT hr = made->QueryInterface(iid, object);
  // Drops the creation count. After a successful query the caller's interface keeps the object
  // alive; after a failed one this destroys it.
  made->Release();
  return FAILED(hr) ? E_FAIL : S_OK;
}
