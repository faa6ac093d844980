// The specification lines of the document format: applicative containers,
// features (with their attributes, mass properties, materials, catalogs and
// extension bases), product attributes and electrical attributes, drawing
// sheets and views, scenes, then the knowledge lines (ModelKnowledgeFormat.cpp).
// Features are listed before the attributes that name them; docs/platform.md
// lists every field.
#include "ModelImpl.h"

namespace catmodel {
namespace impl {

namespace {

// The id "part" stands for the document's part feature, which may be null; any other id is looked
// up among the listed features. readSpec refuses "part" as a feature's own id, so the two can't
// collide.
CATModelFeature* featureOf(CATDocument* document, const std::string& id) {
  if (id == "part") return Access::data(document).feature;
  return featureById(document, id);
}

// Each word written here is one roleOf reads back, so the two functions must change together. A
// role without a case of its own is written as "plain".
const char* roleText(FeatureRole role) {
  switch (role) {
    case FeatureRole::Body:
      return "body";
    case FeatureRole::AnalysisLink:
      return "link";
    case FeatureRole::ParameterSet:
      return "set";
    case FeatureRole::Process:
      return "process";
    default:
      return "plain";
  }
}

// The text of an attribute's feature value; empty for an object this document cannot name.
std::string specId(CATDocument* document, CATISpecObject* spec) {
  // An empty result means the object can't be named in the file, and attributeValueFields then
  // leaves it out.
  if (!spec) return std::string();
  if (auto* f = dynamic_cast<CATModelFeature*>(spec)) {
    // An extension whose base is gone gets no spec line in writeSpecLines. Its id must not be
    // written either, since readAttributeValue refuses the whole line for an id it can't find.
    if (f->GetDocument() != document || (f->isExtension() && !f->baseAlive())) return std::string();
    return f == Access::data(document).feature ? "part" : f->id();
  }
  // Only a reference product of this document has a name here. An instance, or a reference of
  // another document, falls through to the empty text.
  if (auto* p = dynamic_cast<CATAsmProduct*>(spec))
    if (p->isReference() && p->ref()->document == document) return "ref:" + p->ref()->id;
  return std::string();
}

// Writes one "attr" line per attribute: key, owner, name, then the value fields. readAttr relies
// on this layout and starts reading the value at field 3.
void attributeLines(CATDocument* document, const std::string& owner, const AttributeSet& set,
                    std::string& out) {
  for (const Attribute& a : set.items) {
    std::vector<std::string> f{"attr", owner, utf8(a.name)};
    std::vector<std::string> value = attributeValueFields(document, a);
    f.insert(f.end(), value.begin(), value.end());
    out += formatLine(f);
  }
}

}  // namespace

// A linear search by id, null when nothing matches. A product can be without reference data, so
// ref() is tested before its id is read.
ReferenceData* referenceById(CATDocument* document, const std::string& id) {
  for (CATAsmProduct* r : Access::data(document).references)
    if (r->ref() && r->ref()->id == id) return r->ref();
  return nullptr;
}

// <kind> <set 0|1> <values...>; a list of values starts with "list:<element kind>".
std::vector<std::string> attributeValueFields(CATDocument* document, const Attribute& a) {
  std::vector<std::string> f{std::to_string(a.kind), a.set ? "1" : "0"};
  // Lists of texts, reals or integers carry their element kind in the tag, because the kind field
  // only says that it is a list. Lists of objects have no tag and are handled in the switch below.
  if (a.isValueList()) {
    f.push_back("list:" + std::to_string(a.element));
    for (const CATUnicodeString& t : a.texts) f.push_back(utf8(t));
    for (double v : a.reals) f.push_back(numberText(v));
    for (int v : a.integers) f.push_back(std::to_string(v));
    // Three fields mean kind, flag and tag with no element, so the empty list is marked as not
    // set. The tag stays, and the reader still learns the element kind from it.
    if (f.size() == 3) f[1] = "0";
    return f;
  }
  // An attribute that is not set ends after its kind and flag.
  if (a.set) switch (a.kind) {
      case tk_string:
        f.push_back(utf8(a.text));
        break;
      case tk_integer:
        f.push_back(std::to_string(a.integer));
        break;
      case tk_double:
        f.push_back(numberText(a.real));
        break;
      case tk_boolean:
        f.push_back(a.boolean ? "1" : "0");
        break;
      case tk_specobject:
      case tk_list:
        // A single parameter has no id in the document, so it is written by value: "parm", type,
        // set flag and value. Its name is left out because the reader gives it the attribute's
        // name.
        if (a.kind == tk_specobject && a.specs.size() == 1)
          if (auto* p = dynamic_cast<CATModelParameter*>(a.specs.front().get())) {
            f.insert(f.end(), {"parm", utf8(p->type()), p->IsSet() ? "1" : "0", utf8(p->value())});
            break;
          }
        for (const CATISpecObject_var& s : a.specs) {
          // Objects without a name are skipped, so a list of three with one of them unnamed comes
          // back with two.
          const std::string id = specId(document, s.get());
          if (!id.empty()) f.push_back(id);
        }
        // With no object left the flag goes back to "0". A set flag without an id behind it would
        // be refused by readAttributeValue.
        if (f.size() == 2) f[1] = "0";
        break;
      case tk_external:
        f.push_back(utf8(a.link.target));
        for (const CATUnicodeString& t : a.link.stored) f.push_back(utf8(t));
        break;
      default:
        break;
    }
  return f;
}

// Reads the value fields from index first on into an attribute whose name is already filled in,
// since the refusal text and a "parm" value use it. On false the attribute may be half filled and
// must be thrown away, as readAttr does.
bool readAttributeValue(CATDocument* document, const std::vector<std::string>& f, size_t first, Attribute& a,
                        std::string& reason) {
  const size_t n = f.size();
  auto bad = [&]() {
    reason = "bad attribute " + utf8(a.name);
    return false;
  };
  auto text = [&](size_t i) { return fieldText(f, i); };
  bool set;
  // The field count is tested first, so the two indexed reads after it stay inside the line.
  if (n < first + 2 || !parseInt(f[first], a.kind) || !parseFlag(f[first + 1], set)) return bad();
  const size_t v = first + 2;  // the first value field
  // The tag is looked for before the set flag is used, because a list of values may be tagged and
  // empty.
  if (a.kind == tk_list && n > v && f[v].compare(0, 5, "list:") == 0) {
    // The number after the five characters of "list:" must be one of the three element kinds that
    // have a vector of their own.
    if (!parseInt(f[v].substr(5), a.element) ||
        (a.element != tk_string && a.element != tk_double && a.element != tk_integer))
      return bad();
    for (size_t i = v + 1; i < n; ++i) {
      double real;
      int integer;
      if (a.element == tk_string) {
        a.texts.push_back(text(i));
      } else if (a.element == tk_double) {
        if (!parseNumber(f[i], real)) return bad();
        a.reals.push_back(real);
      } else {
        if (!parseInt(f[i], integer)) return bad();
        a.integers.push_back(integer);
      }
    }
    // The number of fields decides, not the flag. For an "attr" line v is 5: six fields hold only
    // the tag and give an unset list, seven hold one element and give a set one.
    a.set = n > v + 1;
    return true;
  }
  // A list without a tag holds objects, and its element kind is recorded even when the list is not
  // set.
  if (a.kind == tk_list) a.element = tk_specobject;
  if (!set) return true;
  a.set = true;
  switch (a.kind) {
    case tk_string:
      // The plain kinds take exactly one value field. The count is compared before f[v] is
      // touched, so a line that ends too early is refused without reading past its end.
      if (n != v + 1) return bad();
      a.text = text(v);
      break;
    case tk_integer:
      if (n != v + 1 || !parseInt(f[v], a.integer)) return bad();
      break;
    case tk_double:
      if (n != v + 1 || !parseNumber(f[v], a.real)) return bad();
      break;
    case tk_boolean:
      if (n != v + 1 || !parseFlag(f[v], a.boolean)) return bad();
      break;
    case tk_specobject:
    case tk_list:
      // The parameter form has exactly four value fields, so on an "attr" line, where v is 5, it
      // needs nine fields in all.
      if (a.kind == tk_specobject && n == v + 4 && f[v] == "parm") {
        bool valued;
        if (!parseFlag(f[v + 2], valued)) return bad();
        auto* p = new CATModelParameter(text(v + 1), a.name, valued, text(v + 3));
        a.specs.push_back(CATISpecObject_var(static_cast<CATISpecObject*>(p)));
        // The handle in specs keeps the parameter alive; this gives back the count that came with
        // new.
        p->Release();
        break;
      }
      // An object attribute names exactly one object, a list at least one. An empty list never
      // gets here from the writer, which marks it as not set.
      if (n < v + 1 || (a.kind == tk_specobject && n != v + 1)) return bad();
      for (size_t i = v; i < n; ++i) {
        CATISpecObject* spec = nullptr;
        // "ref:" leads to a product reference, and anything else is taken as a feature id, with
        // "part" among them.
        if (f[i].compare(0, 4, "ref:") == 0) {
          ReferenceData* r = referenceById(document, f[i].substr(4));
          if (r) spec = r->self;
        } else if (CATModelFeature* feature = featureOf(document, f[i])) {
          spec = feature;
        }
        // One unknown id refuses the line. Objects must therefore exist before any attribute names
        // them, which is why writeSpecLines puts every "spec" line first.
        if (!spec) return bad();
        a.specs.push_back(CATISpecObject_var(spec));
      }
      break;
    case tk_external:
      if (n < v + 1) return bad();
      // The first field is the link's target; the rest go to its stored texts in the order they
      // were written.
      a.link.target = text(v);
      for (size_t i = v + 1; i < n; ++i) a.link.stored.push_back(text(i));
      break;
    default:
      return bad();
  }
  return true;
}

namespace {

// One specification line being read: its fields and, for a refusal, the reason.
struct SpecLine {
  // The members refer to the caller's data, so a SpecLine is good only for the call that reads it.
  CATDocument* document;
  DocumentData& d;
  const std::vector<std::string>& f;
  std::string& reason;
  size_t n() const { return f.size(); }
  CATUnicodeString text(size_t i) const { return fieldText(f, i); }
  // The index is not checked here; each reader compares n() before it asks for a field.
  CATModelFeature* feature(size_t i) const { return featureOf(document, f[i]); }
  // Fills the reason and returns false, so a reader can refuse with "return l.bad()". It can be
  // const because reason is a reference to the caller's string.
  bool bad() const {
    reason = "bad " + f[0];
    return false;
  }
};

// The name must be new and not empty, because readSpec finds the container of a feature by this
// name alone.
bool readContainer(const SpecLine& l) {
  if (l.n() != 3 || l.f[1].empty() || appContainer(l.document, l.text(1))) return l.bad();
  l.d.appContainers.push_back(new CATModelContainer(l.document, l.f[2].c_str(), 1, l.text(1)));
  return true;
}

// The inverse of roleText. Any unknown word gives Part, which readSpec treats as a refusal: the
// part feature is never made from a "spec" line.
FeatureRole roleOf(const std::string& text) {
  return text == "body"      ? FeatureRole::Body
         : text == "link"    ? FeatureRole::AnalysisLink
         : text == "plain"   ? FeatureRole::Plain
         : text == "set"     ? FeatureRole::ParameterSet
         : text == "process" ? FeatureRole::Process
                             : FeatureRole::Part;
}

bool readSpec(const SpecLine& l) {
  const std::vector<std::string>& f = l.f;
  bool outdated, mechanical;
  // The nine fields are key, id, role, container, late type, name, father, outdated and
  // mechanical. The id must be new, since fathers, results and attributes find the feature by it.
  if (l.n() != 9 || f[1].empty() || f[1] == "part" || featureById(l.document, f[1]) ||
      !parseFlag(f[7], outdated) || !parseFlag(f[8], mechanical))
    return l.bad();
  const FeatureRole role = roleOf(f[2]);
  if (role == FeatureRole::Part) return l.bad();
  CATModelContainer* container = nullptr;
  // An analysis link belongs to no container and keeps a null one. For the other roles the
  // document is completed before its container is looked up, and an empty field 3 means the
  // document's own container.
  if (role != FeatureRole::AnalysisLink) {
    completeDocument(l.document);
    container = f[3].empty() ? l.d.container : appContainer(l.document, l.text(3));
    if (!container) return l.bad();
  }
  // The father must already have been read or be "part". An empty field means no father, while a
  // name that leads nowhere refuses the line before the feature is created.
  CATModelFeature* father = f[6].empty() ? nullptr : l.feature(6);
  if (!f[6].empty() && !father) return l.bad();
  auto* feature = new CATModelFeature(l.document, f[4], l.text(5), role);
  feature->setId(f[1]);
  // The file holds the outdated flag, the opposite of what the feature stores.
  feature->setUpToDate(!outdated);
  if (mechanical) feature->setMechanical(true);
  // Without a container the feature can only be an analysis link, as a missing container was
  // refused above for every other role.
  if (container)
    container->add(feature);
  else
    l.d.analysisLinks.push_back(feature);
  if (father) feature->setFather(father);
  return true;
}

// The part feature's state (the other features carry theirs on their spec line).
bool readOutdated(const SpecLine& l) {
  // The line carries no flag: writeSpecLines writes it only when the part feature is not up to
  // date.
  if (l.n() != 2 || l.f[1] != "part" || !l.d.feature) return l.bad();
  l.d.feature->setUpToDate(false);
  return true;
}

bool readCatalog(const SpecLine& l) {
  // The count is tested before feature(1) reads the field, so a line that is too short gives null
  // and is refused. The readers below use the same form.
  CATModelFeature* feature = l.n() == 4 ? l.feature(1) : nullptr;
  if (!feature) return l.bad();
  feature->setCatalog(l.f[2], l.f[3]);
  return true;
}

// Binds an extension to its base: a product reference and, when field 3 is not empty, one of that
// reference's instances.
bool readExtends(const SpecLine& l) {
  CATModelFeature* feature = l.n() == 4 ? l.feature(1) : nullptr;
  ReferenceData* reference = feature ? referenceById(l.document, l.f[2]) : nullptr;
  if (!reference) return l.bad();
  std::shared_ptr<InstanceRecord> record;
  if (!l.f[3].empty()) {
    // The first instance with the name wins if several share it.
    for (const auto& r : reference->instances)
      if (!record && utf8(r->name) == l.f[3]) record = r;
    // A named instance that is missing refuses the line; the extension is not bound to the bare
    // reference instead.
    if (!record) return l.bad();
  }
  feature->setBase(reference, record);
  return true;
}

// Both features must exist already, so the writer puts "result" lines after all "spec" lines.
bool readResult(const SpecLine& l) {
  CATModelFeature* feature = l.n() == 3 ? l.feature(1) : nullptr;
  CATModelFeature* result = feature ? l.feature(2) : nullptr;
  if (!result) return l.bad();
  feature->setResult(result);
  return true;
}

// Eighteen fields are the key, the id and 16 numbers: density, mass, volume and wet area, then 3
// for the centre and 9 for the matrix. All are parsed before the feature is touched, so a bad
// number changes nothing.
bool readInertia(const SpecLine& l) {
  CATModelFeature* feature = l.n() == 18 ? l.feature(1) : nullptr;
  if (!feature) return l.bad();
  double v[16];
  for (size_t i = 0; i < 16; ++i)
    if (!parseNumber(l.f[i + 2], v[i])) return l.bad();
  InertiaData data;
  data.density = v[0];
  data.mass = v[1];
  data.volume = v[2];
  data.wetArea = v[3];
  for (int i = 0; i < 3; ++i) data.centre[i] = v[4 + i];
  for (int i = 0; i < 9; ++i) data.matrix[i] = v[7 + i];
  feature->setInertia(data);
  return true;
}

bool readStamp(const SpecLine& l) {
  CATModelFeature* feature = l.n() == 3 ? l.feature(1) : nullptr;
  int stamp;
  if (!feature || !parseInt(l.f[2], stamp)) return l.bad();
  feature->setTimeStamp(stamp);
  return true;
}

bool readMaterial(const SpecLine& l) {
  CATModelFeature* feature = l.n() == 3 ? l.feature(1) : nullptr;
  if (!feature || l.f[2].empty()) return l.bad();
  feature->setMaterial(l.text(2));
  return true;
}

// The attributes an "attr" line names: of a reference ("ref:<id>"), of an
// instance ("inst:<reference id>:<instance name>") or of a feature.
AttributeSet* attributesNamed(CATDocument* document, const std::string& owner) {
  if (owner.compare(0, 4, "ref:") == 0) {
    ReferenceData* r = referenceById(document, owner.substr(4));
    return r ? &r->attributes : nullptr;
  }
  if (owner.compare(0, 5, "inst:") == 0) {
    // The search starts behind "inst:", and the first colon found ends the reference id.
    // "inst:R1:Bolt:2" gives the id "R1" and the name "Bolt:2", so an instance name may hold
    // colons but a reference id may not.
    const size_t colon = owner.find(':', 5);
    ReferenceData* r =
        colon == std::string::npos ? nullptr : referenceById(document, owner.substr(5, colon - 5));
    if (r)
      for (const auto& record : r->instances)
        if (utf8(record->name) == owner.substr(colon + 1)) return &record->attributes;
    // An owner with the "inst:" prefix is never tried as a feature id.
    return nullptr;
  }
  CATModelFeature* feature = featureOf(document, owner);
  return feature ? &feature->attributes() : nullptr;
}

bool readAttr(const SpecLine& l) {
  // Key, owner, name, kind and flag are the least an "attr" line can have.
  AttributeSet* attributes = l.n() < 5 ? nullptr : attributesNamed(l.document, l.f[1]);
  if (!attributes) return l.bad();
  // The value is read into a local attribute first, so a refused line leaves the owner's set as it
  // was.
  Attribute a;
  a.name = l.text(2);
  // The reason already names the attribute; calling bad() here would replace it with a less exact
  // one.
  if (!readAttributeValue(l.document, l.f, 3, a, l.reason)) return false;
  Attribute& kept = attributes->add(a.name, a.kind);
  kept = a;
  return true;
}

bool readElectrical(const SpecLine& l) {
  ReferenceData* r = l.n() == 2 ? referenceById(l.document, l.f[1]) : nullptr;
  if (!r) return l.bad();
  // The mark has a line of its own because a reference can be electrical without any "elec" entry.
  r->electrical = true;
  return true;
}

bool readElec(const SpecLine& l) {
  ReferenceData* r = l.n() == 5 ? referenceById(l.document, l.f[1]) : nullptr;
  if (!r || l.f[2].empty()) return l.bad();
  r->electrical = true;
  CATICkeParm_var value;
  // An empty type means the entry has no value, and the handle stays null. Otherwise field 3 is
  // the type, field 2 the name shared with the entry, and field 4 the value.
  if (!l.f[3].empty()) {
    auto* p = new CATModelParameter(l.text(3), l.text(2), true, l.text(4));
    value = static_cast<CATICkeParm*>(p);
    p->Release();
  }
  r->elec.push_back({l.text(2), value});
  return true;
}

bool readSheet(const SpecLine& l) {
  const std::vector<std::string>& f = l.f;
  bool detail;
  double scale;
  int orientation, paper;
  if (l.n() != 7 || f[1].empty() || !parseInt(f[3], orientation) || !parseFlag(f[4], detail) ||
      !parseInt(f[5], paper) || !parseNumber(f[6], scale))
    return l.bad();
  // The sheet is created only after every field has been parsed, so a refused line leaves no sheet
  // behind.
  auto* s = new CATModelSheet(l.document, l.text(1));
  s->_format = l.text(2);
  s->_orientation = orientation;
  s->_detail = detail;
  s->_paperSize = paper;
  s->_scale = scale;
  l.d.sheets.push_back(s);
  // The first sheet read becomes the current one. The writer counts on this and leaves out
  // "currentSheet" when the front sheet is current.
  if (!l.d.currentSheet) l.d.currentSheet = s;
  return true;
}

bool readView(const SpecLine& l) {
  const std::vector<std::string>& f = l.f;
  int type;
  bool outdated, locked;
  // A view carries no sheet name: it joins the sheet read last, so a view line before any sheet is
  // refused.
  if (l.n() != 6 || l.d.sheets.empty() || !parseInt(f[2], type) || !parseFlag(f[4], outdated) ||
      !parseFlag(f[5], locked))
    return l.bad();
  auto* v = new CATModelView(l.d.sheets.back(), l.text(1));
  v->_type = type;
  v->setShown(l.text(3));
  v->_upToDate = !outdated;
  v->_locked = locked;
  l.d.sheets.back()->views().push_back(v);
  return true;
}

bool readCurrentSheet(const SpecLine& l) {
  CATModelSheet* found = nullptr;
  // Only sheets already read can be found, and the first one wins when names repeat.
  if (l.n() == 2)
    for (CATModelSheet* s : l.d.sheets)
      if (!found && utf8(s->name()) == l.f[1]) found = s;
  if (!found) return l.bad();
  l.d.currentSheet = found;
  return true;
}

bool readStandard(const SpecLine& l) { return l.n() == 2 && parseInt(l.f[1], l.d.standard) ? true : l.bad(); }

bool readScene(const SpecLine& l) {
  bool full;
  if (l.n() != 3 || !parseFlag(l.f[2], full)) return l.bad();
  // The scene starts without products; the "sceneProduct" lines that follow fill it.
  l.d.scenes.push_back(SceneData{l.text(1), full ? 1 : 0, {}});
  return true;
}

bool readSceneProduct(const SpecLine& l) {
  SceneProduct p;
  // Sixteen fields are the key, the path, two flags and twelve numbers. The numbers must be there
  // even when hasPosition is 0.
  if (l.n() != 16 || l.d.scenes.empty() || !parseFlag(l.f[2], p.hidden) || !parseFlag(l.f[3], p.hasPosition))
    return l.bad();
  p.path = l.text(1);
  for (int i = 0; i < 12; ++i)
    if (!parseNumber(l.f[static_cast<size_t>(4 + i)], p.position[i])) return l.bad();
  l.d.scenes.back().products.push_back(p);
  return true;
}

// The specification lines by their key.
const struct {
  // Compared with the first field of the line. A new kind of line needs its entry here and its
  // counterpart in writeSpecLines.
  const char* key;
  bool (*read)(const SpecLine&);
} kSpecLines[] = {
    {"container", readContainer},
    {"spec", readSpec},
    {"outdated", readOutdated},
    {"catalog", readCatalog},
    {"extends", readExtends},
    {"result", readResult},
    {"inertia", readInertia},
    {"stamp", readStamp},
    {"material", readMaterial},
    {"attr", readAttr},
    {"electrical", readElectrical},
    {"elec", readElec},
    {"sheet", readSheet},
    {"view", readView},
    {"currentSheet", readCurrentSheet},
    {"standard", readStandard},
    {"scene", readScene},
    {"sceneProduct", readSceneProduct},
};

}  // namespace

// Gives 1 for a line that was read and -1 for a refused one, with the reason filled in. A key
// missing from the table is left to readKnowledgeLine, whose result is passed on. The line must
// have at least one field.
int readSpecLine(CATDocument* document, const std::vector<std::string>& f, std::string& reason) {
  for (const auto& line : kSpecLines)
    if (f[0] == line.key) return line.read(SpecLine{document, Access::data(document), f, reason}) ? 1 : -1;
  return readKnowledgeLine(document, f, reason);
}

// The order of the sections is part of the format. The readers look up containers, features,
// sheets and scenes made by earlier lines, so moving a section up can make a saved document
// unreadable.
std::string writeSpecLines(CATDocument* document) {
  DocumentData& d = Access::data(document);
  std::string out;
  for (CATModelContainer* c : d.appContainers)
    out += formatLine({"container", utf8(c->name()), c->lateType()});
  // The lines the part feature shares with all others. The id is passed in because the part is
  // written as "part" and not under its own id.
  auto common = [&](CATModelFeature* f, const std::string& id) {
    if (f->hasInertia()) {
      const InertiaData& in = f->inertia();
      std::vector<std::string> fields{"inertia",
                                      id,
                                      numberText(in.density),
                                      numberText(in.mass),
                                      numberText(in.volume),
                                      numberText(in.wetArea)};
      for (double c : in.centre) fields.push_back(numberText(c));
      for (double m : in.matrix) fields.push_back(numberText(m));
      out += formatLine(fields);
    }
    if (!f->materialName().IsNull()) out += formatLine({"material", id, utf8(f->materialName())});
    // A stamp of 0 gets no line.
    if (f->GetTimeStamp() != 0) out += formatLine({"stamp", id, std::to_string(f->GetTimeStamp())});
    attributeLines(document, id, f->attributes(), out);
  };
  std::vector<CATModelFeature*> features;
  // An extension whose product is gone is not saved.
  for (CATModelFeature* f : allFeatures(document))
    if (f != d.feature && (!f->isExtension() || f->baseAlive())) features.push_back(f);
  // The first pass creates the features with their catalogs and bases. Whatever may name another
  // feature, apart from the father, waits for the second pass.
  for (CATModelFeature* f : features) {
    // Only a container of kind 1 is written by name. For any other the field stays empty, and
    // readSpec then takes the document's own container.
    CATModelContainer* c = f->container();
    const std::string father = !f->father()               ? std::string()
                               : f->father() == d.feature ? std::string("part")
                                                          : f->father()->id();
    out += formatLine({"spec", f->id(), roleText(f->role()),
                       c && c->kind() == 1 ? utf8(c->name()) : std::string(), f->lateType(), utf8(f->name()),
                       father, f->IsUpToDate() ? "0" : "1",
                       f->role() == FeatureRole::Plain && f->isMechanical() ? "1" : "0"});
    if (!f->catalog().empty()) out += formatLine({"catalog", f->id(), f->catalog(), f->client()});
    if (f->isExtension()) {
      std::shared_ptr<InstanceRecord> record = f->baseRecord();
      out += formatLine(
          {"extends", f->id(), f->baseReference()->id, record ? utf8(record->name) : std::string()});
    }
  }
  // Attributes after every feature: they may name any of them.
  if (d.feature && !d.feature->IsUpToDate()) out += formatLine({"outdated", "part"});
  if (d.feature) common(d.feature, "part");
  // By now every feature has its "spec" line, so a result or an attribute can name one that stands
  // later in the list.
  for (CATModelFeature* f : features) {
    if (f->result()) out += formatLine({"result", f->id(), f->result()->id()});
    common(f, f->id());
  }
  for (CATAsmProduct* reference : d.references) {
    ReferenceData* r = reference->ref();
    if (!r) continue;
    if (!r->attributes.items.empty()) attributeLines(document, "ref:" + r->id, r->attributes, out);
    // Most instances have no attribute: no owner name is made for them.
    for (const auto& record : r->instances)
      if (!record->attributes.items.empty())
        attributeLines(document, "inst:" + r->id + ":" + utf8(record->name), record->attributes, out);
    if (r->electrical) {
      out += formatLine({"electrical", r->id});
      for (const auto& e : r->elec) {
        // An entry without a model parameter is written with an empty type and value, which
        // readElec turns into a null handle.
        auto* p = e.second ? dynamic_cast<CATModelParameter*>(e.second.get()) : nullptr;
        out += formatLine({"elec", r->id, utf8(e.first), p ? utf8(p->type()) : std::string(),
                           p ? utf8(p->value()) : std::string()});
      }
    }
  }
  // Each sheet is followed at once by its own views, since readView adds a view to the last sheet.
  for (CATModelSheet* s : d.sheets) {
    out += formatLine({"sheet", utf8(s->name()), utf8(s->_format), std::to_string(s->_orientation),
                       s->_detail ? "1" : "0", std::to_string(s->_paperSize), numberText(s->_scale)});
    for (CATModelView* v : s->views())
      out += formatLine({"view", utf8(v->name()), std::to_string(v->_type), utf8(v->shown()),
                         v->_upToDate ? "0" : "1", v->_locked ? "1" : "0"});
  }
  if (d.currentSheet && (d.sheets.empty() || d.currentSheet != d.sheets.front()))
    out += formatLine({"currentSheet", utf8(d.currentSheet->name())});
  // A document without this line had the standard 1 when it was saved.
  if (d.standard != 1) out += formatLine({"standard", std::to_string(d.standard)});
  for (const SceneData& s : d.scenes) {
    out += formatLine({"scene", utf8(s.name), s.type ? "1" : "0"});
    for (const SceneProduct& p : s.products) {
      std::vector<std::string> fields{"sceneProduct", utf8(p.path), p.hidden ? "1" : "0",
                                      p.hasPosition ? "1" : "0"};
      // The twelve numbers are written whatever hasPosition says, because the reader expects a
      // fixed count.
      for (double c : p.position) fields.push_back(numberText(c));
      out += formatLine(fields);
    }
  }
  out += writeKnowledgeLines(document);
  return out;
}

}  // namespace impl
}  // namespace catmodel
