// The specification lines of the document format: applicative containers,
// features (with their attributes, mass properties, materials, catalogs and
// extension bases), product attributes and electrical attributes, drawing
// sheets and views, scenes, then the knowledge lines (ModelKnowledgeFormat.cpp).
// Features are listed before the attributes that name them; docs/platform.md
// lists every field.
#include <charconv>

#include "ModelImpl.h"

namespace catmodel {
namespace impl {

namespace {

bool toDouble(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, value);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

bool toInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, value);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

bool toFlag(const std::string& text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

ReferenceData* referenceById(CATDocument* document, const std::string& id) {
  for (CATAsmProduct* r : Access::data(document).references)
    if (r->ref() && r->ref()->id == id) return r->ref();
  return nullptr;
}

CATModelFeature* featureOf(CATDocument* document, const std::string& id) {
  if (id == "part") return Access::data(document).feature;
  return featureById(document, id);
}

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
  if (!spec) return std::string();
  if (auto* f = dynamic_cast<CATModelFeature*>(spec)) {
    if (f->GetDocument() != document || (f->isExtension() && !f->baseAlive())) return std::string();
    return f == Access::data(document).feature ? "part" : f->id();
  }
  if (auto* p = dynamic_cast<CATAsmProduct*>(spec))
    if (p->isReference() && p->ref()->document == document) return "ref:" + p->ref()->id;
  return std::string();
}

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

// <kind> <set 0|1> <values...>; a list of values starts with "list:<element kind>".
std::vector<std::string> attributeValueFields(CATDocument* document, const Attribute& a) {
  std::vector<std::string> f{std::to_string(a.kind), a.set ? "1" : "0"};
  if (a.isValueList()) {
    f.push_back("list:" + std::to_string(a.element));
    for (const CATUnicodeString& t : a.texts) f.push_back(utf8(t));
    for (double v : a.reals) f.push_back(numberText(v));
    for (int v : a.integers) f.push_back(std::to_string(v));
    if (f.size() == 3) f[1] = "0";
    return f;
  }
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
        if (a.kind == tk_specobject && a.specs.size() == 1)
          if (auto* p = dynamic_cast<CATModelParameter*>(a.specs.front().get())) {
            f.insert(f.end(), {"parm", utf8(p->type()), p->IsSet() ? "1" : "0", utf8(p->value())});
            break;
          }
        for (const CATISpecObject_var& s : a.specs) {
          const std::string id = specId(document, s.get());
          if (!id.empty()) f.push_back(id);
        }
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

bool readAttributeValue(CATDocument* document, const std::vector<std::string>& f, size_t first, Attribute& a,
                        std::string& reason) {
  const size_t n = f.size();
  auto bad = [&]() {
    reason = "bad attribute " + utf8(a.name);
    return false;
  };
  auto text = [&](size_t i) { return i < n ? fromUtf8(f[i]) : CATUnicodeString(); };
  bool set;
  if (n < first + 2 || !toInt(f[first], a.kind) || !toFlag(f[first + 1], set)) return bad();
  const size_t v = first + 2;  // the first value field
  if (a.kind == tk_list && n > v && f[v].compare(0, 5, "list:") == 0) {
    if (!toInt(f[v].substr(5), a.element) ||
        (a.element != tk_string && a.element != tk_double && a.element != tk_integer))
      return bad();
    for (size_t i = v + 1; i < n; ++i) {
      double real;
      int integer;
      if (a.element == tk_string) {
        a.texts.push_back(text(i));
      } else if (a.element == tk_double) {
        if (!toDouble(f[i], real)) return bad();
        a.reals.push_back(real);
      } else {
        if (!toInt(f[i], integer)) return bad();
        a.integers.push_back(integer);
      }
    }
    a.set = n > v + 1;
    return true;
  }
  if (a.kind == tk_list) a.element = tk_specobject;
  if (!set) return true;
  a.set = true;
  switch (a.kind) {
    case tk_string:
      if (n != v + 1) return bad();
      a.text = text(v);
      break;
    case tk_integer:
      if (n != v + 1 || !toInt(f[v], a.integer)) return bad();
      break;
    case tk_double:
      if (n != v + 1 || !toDouble(f[v], a.real)) return bad();
      break;
    case tk_boolean:
      if (n != v + 1 || !toFlag(f[v], a.boolean)) return bad();
      break;
    case tk_specobject:
    case tk_list:
      if (a.kind == tk_specobject && n == v + 4 && f[v] == "parm") {
        bool valued;
        if (!toFlag(f[v + 2], valued)) return bad();
        auto* p = new CATModelParameter(text(v + 1), a.name, valued, text(v + 3));
        a.specs.push_back(CATISpecObject_var(static_cast<CATISpecObject*>(p)));
        p->Release();
        break;
      }
      if (n < v + 1 || (a.kind == tk_specobject && n != v + 1)) return bad();
      for (size_t i = v; i < n; ++i) {
        CATISpecObject* spec = nullptr;
        if (f[i].compare(0, 4, "ref:") == 0) {
          ReferenceData* r = referenceById(document, f[i].substr(4));
          if (r) spec = r->self;
        } else if (CATModelFeature* feature = featureOf(document, f[i])) {
          spec = feature;
        }
        if (!spec) return bad();
        a.specs.push_back(CATISpecObject_var(spec));
      }
      break;
    case tk_external:
      if (n < v + 1) return bad();
      a.link.target = text(v);
      for (size_t i = v + 1; i < n; ++i) a.link.stored.push_back(text(i));
      break;
    default:
      return bad();
  }
  return true;
}

int readSpecLine(CATDocument* document, const std::vector<std::string>& f, std::string& reason) {
  DocumentData& d = Access::data(document);
  const std::string& key = f[0];
  const size_t n = f.size();
  auto bad = [&]() {
    reason = "bad " + key;
    return -1;
  };
  auto text = [&](size_t i) { return i < n ? fromUtf8(f[i]) : CATUnicodeString(); };
  if (key == "container") {
    if (n != 3 || f[1].empty() || appContainer(document, text(1))) return bad();
    d.appContainers.push_back(new CATModelContainer(document, f[2].c_str(), 1, text(1)));
  } else if (key == "spec") {
    bool outdated, mechanical;
    if (n != 9 || f[1].empty() || f[1] == "part" || featureById(document, f[1]) || !toFlag(f[7], outdated) ||
        !toFlag(f[8], mechanical))
      return bad();
    FeatureRole role = f[2] == "body"      ? FeatureRole::Body
                       : f[2] == "link"    ? FeatureRole::AnalysisLink
                       : f[2] == "plain"   ? FeatureRole::Plain
                       : f[2] == "set"     ? FeatureRole::ParameterSet
                       : f[2] == "process" ? FeatureRole::Process
                                           : FeatureRole::Part;
    if (role == FeatureRole::Part) return bad();
    CATModelContainer* container = nullptr;
    if (role != FeatureRole::AnalysisLink) {
      completeDocument(document);
      container = f[3].empty() ? d.container : appContainer(document, text(3));
      if (!container) return bad();
    }
    CATModelFeature* father = f[6].empty() ? nullptr : featureOf(document, f[6]);
    if (!f[6].empty() && !father) return bad();
    auto* feature = new CATModelFeature(document, f[4], text(5), role);
    feature->setId(f[1]);
    feature->setUpToDate(!outdated);
    if (mechanical) feature->setMechanical(true);
    if (container)
      container->add(feature);
    else
      d.analysisLinks.push_back(feature);
    if (father) feature->setFather(father);
  } else if (key == "outdated") {
    // The part feature's state (the other features carry theirs on their spec line).
    if (n != 2 || f[1] != "part" || !d.feature) return bad();
    d.feature->setUpToDate(false);
  } else if (key == "catalog") {
    CATModelFeature* feature = n == 4 ? featureOf(document, f[1]) : nullptr;
    if (!feature) return bad();
    feature->setCatalog(f[2], f[3]);
  } else if (key == "extends") {
    CATModelFeature* feature = n == 4 ? featureOf(document, f[1]) : nullptr;
    ReferenceData* reference = feature ? referenceById(document, f[2]) : nullptr;
    if (!reference) return bad();
    std::shared_ptr<InstanceRecord> record;
    if (!f[3].empty()) {
      for (const auto& r : reference->instances)
        if (!record && utf8(r->name) == f[3]) record = r;
      if (!record) return bad();
    }
    feature->setBase(reference, record);
  } else if (key == "result") {
    CATModelFeature* feature = n == 3 ? featureOf(document, f[1]) : nullptr;
    CATModelFeature* result = feature ? featureOf(document, f[2]) : nullptr;
    if (!result) return bad();
    feature->setResult(result);
  } else if (key == "inertia") {
    CATModelFeature* feature = n == 18 ? featureOf(document, f[1]) : nullptr;
    if (!feature) return bad();
    double v[16];
    for (size_t i = 0; i < 16; ++i)
      if (!toDouble(f[i + 2], v[i])) return bad();
    InertiaData data;
    data.density = v[0];
    data.mass = v[1];
    data.volume = v[2];
    data.wetArea = v[3];
    for (int i = 0; i < 3; ++i) data.centre[i] = v[4 + i];
    for (int i = 0; i < 9; ++i) data.matrix[i] = v[7 + i];
    feature->setInertia(data);
  } else if (key == "stamp") {
    CATModelFeature* feature = n == 3 ? featureOf(document, f[1]) : nullptr;
    int stamp;
    if (!feature || !toInt(f[2], stamp)) return bad();
    feature->setTimeStamp(stamp);
  } else if (key == "material") {
    CATModelFeature* feature = n == 3 ? featureOf(document, f[1]) : nullptr;
    if (!feature || f[2].empty()) return bad();
    feature->setMaterial(text(2));
  } else if (key == "attr") {
    if (n < 5) return bad();
    AttributeSet* attributes = nullptr;
    if (f[1].compare(0, 4, "ref:") == 0) {
      if (ReferenceData* r = referenceById(document, f[1].substr(4))) attributes = &r->attributes;
    } else if (f[1].compare(0, 5, "inst:") == 0) {
      // "inst:<reference id>:<instance name>"
      const size_t colon = f[1].find(':', 5);
      ReferenceData* r =
          colon == std::string::npos ? nullptr : referenceById(document, f[1].substr(5, colon - 5));
      if (r)
        for (const auto& record : r->instances)
          if (!attributes && utf8(record->name) == f[1].substr(colon + 1)) attributes = &record->attributes;
    } else if (CATModelFeature* feature = featureOf(document, f[1])) {
      attributes = &feature->attributes();
    }
    if (!attributes) return bad();
    Attribute a;
    a.name = text(2);
    if (!readAttributeValue(document, f, 3, a, reason)) return -1;
    Attribute& kept = attributes->add(a.name, a.kind);
    kept = a;
  } else if (key == "electrical") {
    ReferenceData* r = n == 2 ? referenceById(document, f[1]) : nullptr;
    if (!r) return bad();
    r->electrical = true;
  } else if (key == "elec") {
    ReferenceData* r = n == 5 ? referenceById(document, f[1]) : nullptr;
    if (!r || f[2].empty()) return bad();
    r->electrical = true;
    CATICkeParm_var value;
    if (!f[3].empty()) {
      auto* p = new CATModelParameter(text(3), text(2), true, text(4));
      value = static_cast<CATICkeParm*>(p);
      p->Release();
    }
    r->elec.push_back({text(2), value});
  } else if (key == "sheet") {
    bool detail;
    double scale;
    int orientation, paper;
    if (n != 7 || f[1].empty() || !toInt(f[3], orientation) || !toFlag(f[4], detail) || !toInt(f[5], paper) ||
        !toDouble(f[6], scale))
      return bad();
    auto* s = new CATModelSheet(document, text(1));
    s->_format = text(2);
    s->_orientation = orientation;
    s->_detail = detail;
    s->_paperSize = paper;
    s->_scale = scale;
    d.sheets.push_back(s);
    if (!d.currentSheet) d.currentSheet = s;
  } else if (key == "view") {
    int type;
    bool outdated, locked;
    if (n != 6 || d.sheets.empty() || !toInt(f[2], type) || !toFlag(f[4], outdated) || !toFlag(f[5], locked))
      return bad();
    auto* v = new CATModelView(d.sheets.back(), text(1));
    v->_type = type;
    v->_shown = text(3);
    v->_upToDate = !outdated;
    v->_locked = locked;
    d.sheets.back()->views().push_back(v);
  } else if (key == "currentSheet") {
    CATModelSheet* found = nullptr;
    if (n == 2)
      for (CATModelSheet* s : d.sheets)
        if (!found && utf8(s->name()) == f[1]) found = s;
    if (!found) return bad();
    d.currentSheet = found;
  } else if (key == "standard") {
    if (n != 2 || !toInt(f[1], d.standard)) return bad();
  } else if (key == "scene") {
    bool full;
    if (n != 3 || !toFlag(f[2], full)) return bad();
    d.scenes.push_back(SceneData{text(1), full ? 1 : 0, {}});
  } else if (key == "sceneProduct") {
    SceneProduct p;
    if (n != 16 || d.scenes.empty() || !toFlag(f[2], p.hidden) || !toFlag(f[3], p.hasPosition)) return bad();
    p.path = text(1);
    for (int i = 0; i < 12; ++i)
      if (!toDouble(f[static_cast<size_t>(4 + i)], p.position[i])) return bad();
    d.scenes.back().products.push_back(p);
  } else {
    return readKnowledgeLine(document, f, reason);
  }
  return 1;
}

std::string writeSpecLines(CATDocument* document) {
  DocumentData& d = Access::data(document);
  std::string out;
  for (CATModelContainer* c : d.appContainers)
    out += formatLine({"container", utf8(c->name()), c->lateType()});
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
    if (f->GetTimeStamp() != 0) out += formatLine({"stamp", id, std::to_string(f->GetTimeStamp())});
    attributeLines(document, id, f->attributes(), out);
  };
  std::vector<CATModelFeature*> features;
  // An extension whose product is gone is not saved.
  for (CATModelFeature* f : allFeatures(document))
    if (f != d.feature && (!f->isExtension() || f->baseAlive())) features.push_back(f);
  for (CATModelFeature* f : features) {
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
  for (CATModelFeature* f : features) {
    if (f->result()) out += formatLine({"result", f->id(), f->result()->id()});
    common(f, f->id());
  }
  for (CATAsmProduct* reference : d.references) {
    ReferenceData* r = reference->ref();
    if (!r) continue;
    attributeLines(document, "ref:" + r->id, r->attributes, out);
    for (const auto& record : r->instances)
      attributeLines(document, "inst:" + r->id + ":" + utf8(record->name), record->attributes, out);
    if (r->electrical) {
      out += formatLine({"electrical", r->id});
      for (const auto& e : r->elec) {
        auto* p = e.second ? dynamic_cast<CATModelParameter*>(e.second.get()) : nullptr;
        out += formatLine({"elec", r->id, utf8(e.first), p ? utf8(p->type()) : std::string(),
                           p ? utf8(p->value()) : std::string()});
      }
    }
  }
  for (CATModelSheet* s : d.sheets) {
    out += formatLine({"sheet", utf8(s->name()), utf8(s->_format), std::to_string(s->_orientation),
                       s->_detail ? "1" : "0", std::to_string(s->_paperSize), numberText(s->_scale)});
    for (CATModelView* v : s->views())
      out += formatLine({"view", utf8(v->name()), std::to_string(v->_type), utf8(v->_shown),
                         v->_upToDate ? "0" : "1", v->_locked ? "1" : "0"});
  }
  if (d.currentSheet && (d.sheets.empty() || d.currentSheet != d.sheets.front()))
    out += formatLine({"currentSheet", utf8(d.currentSheet->name())});
  if (d.standard != 1) out += formatLine({"standard", std::to_string(d.standard)});
  for (const SceneData& s : d.scenes) {
    out += formatLine({"scene", utf8(s.name), s.type ? "1" : "0"});
    for (const SceneProduct& p : s.products) {
      std::vector<std::string> fields{"sceneProduct", utf8(p.path), p.hidden ? "1" : "0",
                                      p.hasPosition ? "1" : "0"};
      for (double c : p.position) fields.push_back(numberText(c));
      out += formatLine(fields);
    }
  }
  out += writeKnowledgeLines(document);
  return out;
}

}  // namespace impl
}  // namespace catmodel
