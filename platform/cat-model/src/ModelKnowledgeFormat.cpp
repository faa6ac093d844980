// The knowledge lines of the document format: what each publisher publishes,
// in order. They follow the specification lines, so every feature they name
// is known. docs/platform.md lists every field.
//
//   child     <owner> <parameter set id>
//   table     <owner> <design table name>
//   parm      <owner> <type> <set 0|1> <full name> <value> <access> <locked 0|1> <shown 0|1>
//   parmAttr  <owner> <position among the owner's children> <name> <kind> <set 0|1> <values...>
//
// owner: "part", a feature id, "ref:<reference id>" (a product reference),
// "props:<reference id>" (its user properties), "manager" (the analysis
// manager), "drawing" (the drawing root).
#include "ModelImpl.h"

namespace catmodel {
namespace impl {

namespace {

// The publisher an owner text names (made when it is made on demand); null when none.
CATModelPublishing* publisherOf(CATDocument* document, const std::string& owner) {
  DocumentData& d = Access::data(document);
  // The fixed words are tested before feature ids, so a feature whose id was "part" or "manager"
  // could not be named as an owner.
  if (owner == "part") return d.feature;
  if (owner == "manager") {
    // The type is checked before anything is made, so a stray line cannot give another kind of
    // document an analysis manager.
    if (d.type != "CATAnalysis") return nullptr;
    if (!d.analysisManager) d.analysisManager = new CATModelAnalysisManager(document);
    return d.analysisManager;
  }
  if (owner == "drawing") {
    if (d.type != "CATDrawing") return nullptr;
    if (!d.drawing) d.drawing = new CATModelDrawing(document);
    return d.drawing;
  }
  if (owner.compare(0, 4, "ref:") == 0) {
    ReferenceData* r = referenceById(document, owner.substr(4));
    return r ? static_cast<CATModelPublishing*>(r->self) : nullptr;
  }
  if (owner.compare(0, 6, "props:") == 0) {
    ReferenceData* r = referenceById(document, owner.substr(6));
    if (!r) return nullptr;
    // User properties get their publisher when the first line names them; later lines find the
    // same one.
    if (!r->publisher) r->publisher = new CATModelPublisher(r);
    return r->publisher;
  }
  return featureById(document, owner);
}

}  // namespace

// Returns 1 when the line was read, 0 when its key belongs to some other reader, and -1 with a
// reason when it is malformed or names something unknown.
int readKnowledgeLine(CATDocument* document, const std::vector<std::string>& f, std::string& reason) {
  const std::string& key = f[0];
  const size_t n = f.size();
  auto bad = [&]() {
    reason = "bad " + key;
    return -1;
  };
  auto text = [&](size_t i) { return i < n ? fromUtf8(f[i]) : CATUnicodeString(); };
  if (key != "child" && key != "table" && key != "parm" && key != "parmAttr") return 0;
  CATModelPublishing* publisher = n > 1 ? publisherOf(document, f[1]) : nullptr;
  if (!publisher) return bad();
  if (key == "child") {
    CATModelFeature* set = n == 3 ? featureById(document, f[2]) : nullptr;
    // publishLoaded also refuses a feature that is not a parameter set or already has a publisher,
    // so a repeated child line is bad.
    if (!set || !publisher->publishLoaded(static_cast<CATISpecObject*>(set))) return bad();
  } else if (key == "table") {
    CATModelDesignTable* table = nullptr;
    if (n == 3)
      for (CATModelDesignTable* t : Access::data(document).designTables)
        if (!table && !t->publishedBy() && utf8(t->name()) == f[2]) table = t;
    if (!table || !publisher->publishLoaded(static_cast<CATISpecObject*>(table))) return bad();
  } else if (key == "parm") {
    bool valued, locked, shown;
    int access;
    // Exactly nine fields, key included. The name and the value may be empty, but the type may
    // not.
    if (n != 9 || f[2].empty() || !parseFlag(f[3], valued) || !parseInt(f[6], access) ||
        !parseFlag(f[7], locked) || !parseFlag(f[8], shown) ||
        (access != CATICkeParm::ReadOnly && access != CATICkeParm::ReadWrite && access != CATICkeParm::User))
      return bad();
    auto* p = new CATModelParameter(text(2), text(4), valued, text(5), document);
    p->setState(access, locked, shown);
    const bool published = publisher->publishLoaded(static_cast<CATISpecObject*>(p));
    // The publisher's list holds its own count by now. If publishing was refused, this release
    // frees the parameter, so it has to come before the return.
    p->Release();
    if (!published) return bad();
  } else {
    int position;
    // Positions count from 1 among the children read so far, so a parameter's line must come
    // before its parmAttr lines.
    if (n < 6 || !parseInt(f[2], position) || position < 1 ||
        position > static_cast<int>(publisher->published().size()))
      return bad();
    auto* p =
        dynamic_cast<CATModelParameter*>(publisher->published()[static_cast<size_t>(position - 1)].get());
    if (!p) return bad();
    Attribute a;
    a.name = text(3);
    // The kind, set flag and values start at field 4.
    if (a.name.IsNull() || !readAttributeValue(document, f, 4, a, reason)) return bad();
    p->attributes().add(a.name, a.kind) = a;
  }
  return 1;
}

std::string writeKnowledgeLines(CATDocument* document) {
  DocumentData& d = Access::data(document);
  std::string out;
  auto lines = [&](CATModelPublishing* publisher, const std::string& owner) {
    if (!publisher) return;
    // Counts the children written, not those held, because the reader counts lines. If a skipped
    // set is followed by a table and a parameter, the parameter has position 2.
    int position = 0;
    for (const CATISpecObject_var& child : publisher->published()) {
      if (auto* set = dynamic_cast<CATModelFeature*>(child.get())) {
        // A set that the document no longer finds under its id is left out, since reading its line
        // back would fail.
        if (featureById(document, set->id()) != set) continue;
        out += formatLine({"child", owner, set->id()});
        ++position;
      } else if (auto* table = dynamic_cast<CATModelDesignTable*>(child.get())) {
        out += formatLine({"table", owner, utf8(table->name())});
        ++position;
      } else if (auto* p = dynamic_cast<CATModelParameter*>(child.get())) {
        out += formatLine({"parm", owner, utf8(p->type()), p->IsSet() ? "1" : "0", utf8(p->Name()),
                           utf8(p->value()), std::to_string(p->GetUserAccess()), p->IsLocked() ? "1" : "0",
                           p->IsShownToUser() ? "1" : "0"});
        ++position;
        // Written right after their parameter, while position still is that parameter's.
        for (const Attribute& a : p->attributes().items) {
          std::vector<std::string> fields{"parmAttr", owner, std::to_string(position), utf8(a.name)};
          std::vector<std::string> value = attributeValueFields(document, a);
          fields.insert(fields.end(), value.begin(), value.end());
          out += formatLine(fields);
        }
      }
    }
  };
  lines(d.feature, "part");
  for (CATModelFeature* f : allFeatures(document))
    if (f != d.feature && (!f->isExtension() || f->baseAlive())) lines(f, f->id());
  for (CATAsmProduct* reference : d.references) {
    ReferenceData* r = reference->ref();
    if (!r) continue;
    // The product reference and its user properties are separate publishers, so each has its own
    // owner text and its own count of positions.
    lines(reference, "ref:" + r->id);
    lines(r->publisher, "props:" + r->id);
  }
  lines(d.analysisManager, "manager");
  lines(d.drawing, "drawing");
  return out;
}

}  // namespace impl
}  // namespace catmodel
