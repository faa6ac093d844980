// The builder's specification side: features and their attributes, containers,
// drawings, scenes, analysis links and electrical attributes, written as lines
// of the document format (ModelFormat.cpp reads them).
#include "CATISpecAttrAccess.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

namespace catmodel {

// ---- FeatureSpec ------------------------------------------------------------------------

FeatureSpec::AttributeSpec& FeatureSpec::put(const std::string& name, int kind) {
  // Attribute names are unique within a feature. Setting a name again reuses its slot, so it keeps
  // its first position in the written lines, and the last call decides kind and value.
  for (AttributeSpec& a : _attributes)
    if (a.name == name) {
      // The whole record is reset, not just the kind, so values from an earlier call cannot
      // remain: a list of three ids later set as an integer ends with one value.
      a = AttributeSpec();
      a.name = name;
      a.kind = kind;
      return a;
    }
  // The attributes are stored contiguously (specText passes data() and a count), so adding one may
  // move the others. Callers must finish with the returned reference before the next put.
  _attributes.emplace_back();
  _attributes.back().name = name;
  _attributes.back().kind = kind;
  return _attributes.back();
}

FeatureSpec& FeatureSpec::attribute(const std::string& name, const std::string& value) {
  AttributeSpec& a = put(name, tk_string);
  a.set = true;
  a.values = {value};
  return *this;
}
// Without this overload a string literal would pick the bool version, since pointer to bool is a
// built-in conversion and beats the one to std::string. A null pointer becomes an empty text that
// still counts as set.
FeatureSpec& FeatureSpec::attribute(const std::string& name, const char* value) {
  return attribute(name, std::string(value ? value : ""));
}
FeatureSpec& FeatureSpec::attribute(const std::string& name, int value) {
  AttributeSpec& a = put(name, tk_integer);
  a.set = true;
  a.values = {std::to_string(value)};
  return *this;
}
FeatureSpec& FeatureSpec::attribute(const std::string& name, double value) {
  AttributeSpec& a = put(name, tk_double);
  a.set = true;
  a.values = {numberText(value)};
  return *this;
}
FeatureSpec& FeatureSpec::attribute(const std::string& name, bool value) {
  AttributeSpec& a = put(name, tk_boolean);
  a.set = true;
  a.values = {value ? "1" : "0"};
  return *this;
}
// Only the name and kind are recorded. The set flag and the values stay as put left them, at the
// defaults of a new AttributeSpec.
FeatureSpec& FeatureSpec::unsetAttribute(const std::string& name, int kind) {
  put(name, kind);
  return *this;
}
// Stores the other feature's id, not a pointer. specText writes attributes after all the spec
// lines, so the feature named here may have been created later than this one.
FeatureSpec& FeatureSpec::attribute(const std::string& name, FeatureSpec& feature) {
  AttributeSpec& a = put(name, tk_specobject);
  a.set = true;
  a.values = {feature._id};
  return *this;
}
// A parameter shares the kind of a feature reference and is told apart by its values: four fields
// starting with "parm" instead of a single id. The third field says whether the parameter itself
// has a value.
FeatureSpec& FeatureSpec::parameter(const std::string& name, const std::string& type,
                                    const std::string& value) {
  AttributeSpec& a = put(name, tk_specobject);
  a.set = true;
  a.values = {"parm", type, "1", value};
  return *this;
}
// The attribute counts as set because the parameter exists. It is the "0" in the third field that
// marks the parameter as having no value, and the empty fourth field keeps the count at four.
FeatureSpec& FeatureSpec::unsetParameter(const std::string& name, const std::string& type) {
  AttributeSpec& a = put(name, tk_specobject);
  a.set = true;
  a.values = {"parm", type, "0", ""};
  return *this;
}
// Null entries are skipped. If no id is left, from an empty vector or one holding only nulls, the
// attribute stays in place as a list but is marked unset.
FeatureSpec& FeatureSpec::list(const std::string& name, const std::vector<FeatureSpec*>& features) {
  AttributeSpec& a = put(name, tk_list);
  for (FeatureSpec* f : features)
    if (f) a.values.push_back(f->_id);
  a.set = !a.values.empty();
  return *this;
}
// Builds the stored names and leaves the rest to the overload below. With target "A" and
// moreStored {"B"}, the stored names are A, B; with storedFirst they are B, A, so the extra names
// come ahead of the target.
FeatureSpec& FeatureSpec::link(const std::string& name, const DocumentSpec& target,
                               const std::vector<std::string>& moreStored, bool storedFirst) {
  std::vector<std::string> stored;
  if (!storedFirst) stored.push_back(target.storageName());
  stored.insert(stored.end(), moreStored.begin(), moreStored.end());
  if (storedFirst) stored.push_back(target.storageName());
  return link(name, target.storageName(), stored);
}
// The first value is the target and the values after it are the stored names, in order. Target "A"
// with stored {"B", "A"} gives A, B, A, so the target appears twice when it is also a stored name.
FeatureSpec& FeatureSpec::link(const std::string& name, const std::string& targetStorageName,
                               const std::vector<std::string>& stored) {
  AttributeSpec& a = put(name, tk_external);
  a.set = true;
  a.values = {targetStorageName};
  a.values.insert(a.values.end(), stored.begin(), stored.end());
  return *this;
}
// The new feature joins the same document's list and points back through its father's id. As it is
// appended, its spec line follows its father's. It takes the father's container, except below a
// "link" feature, where the container is left empty.
FeatureSpec& FeatureSpec::component(const std::string& lateType, const std::string& name) {
  FeatureSpec& c = _document->newFeature("plain", lateType, name, _role == "link" ? "" : _container);
  c._father = _id;
  return c;
}
// The centre is brought to 3 numbers and the matrix to 9, by cutting or by filling with zeros. The
// flag is needed because specText cannot tell from the numbers alone whether inertia was given.
FeatureSpec& FeatureSpec::inertia(const Inertia& data) {
  _inertia = data;
  _inertia.centre.resize(3, 0.0);
  _inertia.matrix.resize(9, 0.0);
  _hasInertia = true;
  return *this;
}
FeatureSpec& FeatureSpec::material(const std::string& name) {
  _material = name;
  return *this;
}
FeatureSpec& FeatureSpec::outdated() {
  _outdated = true;
  return *this;
}
// Zero means no stamp: specText leaves the line out for it, so the first second of 1970 cannot be
// expressed.
FeatureSpec& FeatureSpec::timeStamp(long long secondsSince1970) {
  _timeStamp = secondsSince1970;
  return *this;
}
FeatureSpec& FeatureSpec::result(FeatureSpec& feature) {
  _result = feature._id;
  return *this;
}
FeatureSpec& FeatureSpec::mechanical() {
  _mechanical = true;
  return *this;
}
// The client id is written only together with a catalog name; with an empty catalogName, specText
// drops both.
FeatureSpec& FeatureSpec::catalog(const std::string& catalogName, const std::string& clientId) {
  _catalog = catalogName;
  _client = clientId;
  return *this;
}
// Clearing the instance name makes this a reference extension even after an earlier call with an
// instance. The last extends call wins.
FeatureSpec& FeatureSpec::extends(ReferenceSpec& reference) {
  _extension = true;
  _baseRef = reference._id;
  _baseInstance.clear();
  return *this;
}
// An instance is identified by the id of the reference holding it plus its own name. Both are
// copied now, so the instance needs its final name and father before this call.
FeatureSpec& FeatureSpec::extends(InstanceSpec& instance) {
  _extension = true;
  _baseRef = instance._father ? instance._father->_id : std::string();
  _baseInstance = instance._name;
  return *this;
}

// ---- Views, sheets, scenes ----------------------------------------------------------------

ViewSpec& ViewSpec::shows(const DocumentSpec& document) { return shows(document.storageName()); }
ViewSpec& ViewSpec::shows(const std::string& storageName) {
  _shown = storageName;
  return *this;
}
ViewSpec& ViewSpec::type(int viewType) {
  _type = viewType;
  return *this;
}
ViewSpec& ViewSpec::outdated() {
  _outdated = true;
  return *this;
}
ViewSpec& ViewSpec::locked() {
  _locked = true;
  return *this;
}

SheetSpec& SheetSpec::format(const std::string& name) {
  _format = name;
  return *this;
}
SheetSpec& SheetSpec::orientation(int value) {
  _orientation = value;
  return *this;
}
SheetSpec& SheetSpec::detail() {
  _detail = true;
  return *this;
}
SheetSpec& SheetSpec::paperSize(int catPaperSize) {
  _paperSize = catPaperSize;
  return *this;
}
SheetSpec& SheetSpec::scale(double value) {
  _scale = value;
  return *this;
}
// A view is added on each call, even for a name already used, unlike SceneSpec::product, which
// returns the existing entry.
ViewSpec& SheetSpec::view(const std::string& name) {
  _views.emplace_back();
  _views.back()._name = name;
  return _views.back();
}

// Takes at most 12 coefficients and ignores extra ones. A shorter vector changes only the leading
// places, and the others keep what they held. The product counts as positioned even when the
// vector is empty.
SceneProductSpec& SceneProductSpec::at(const std::vector<double>& coefficients) {
  for (size_t i = 0; i < 12 && i < coefficients.size(); ++i) _position[i] = coefficients[i];
  _positioned = true;
  return *this;
}
SceneProductSpec& SceneProductSpec::at(const CATMathTransformation& position) {
  position.GetCoefficients(_position, 12);
  _positioned = true;
  return *this;
}
SceneProductSpec& SceneProductSpec::hidden(bool hidden) {
  _hidden = hidden;
  return *this;
}

// One entry per instance path: asking again for the same path returns the first entry, so position
// and visibility can be set in separate calls.
SceneProductSpec& SceneSpec::product(const std::string& instancePath) {
  for (SceneProductSpec& p : _products)
    if (p._path == instancePath) return p;
  _products.emplace_back();
  _products.back()._path = instancePath;
  return _products.back();
}

// ---- ReferenceSpec ------------------------------------------------------------------------

ReferenceSpec& ReferenceSpec::electrical(const std::string& name, const std::string& type,
                                         const std::string& value) {
  // The entry's order is type, name, value, set flag, while the written line has name, type,
  // value. Giving one attribute is enough to make the reference electrical.
  _electrical = true;
  _elec.push_back({type, name, value, true});
  return *this;
}
// Declares an attribute without a value. The set flag is not written, so in the document lines
// this shows only as an empty type and value.
ReferenceSpec& ReferenceSpec::electricalAttribute(const std::string& name) {
  _electrical = true;
  _elec.push_back({"", name, "", false});
  return *this;
}
ReferenceSpec& ReferenceSpec::electrical() {
  _electrical = true;
  return *this;
}
ReferenceSpec& ReferenceSpec::publication(const std::string& name, const FeatureSpec& feature) {
  _publications.push_back({name, feature._id});
  return *this;
}
// With no feature to point at, the publication is stored with an empty id.
ReferenceSpec& ReferenceSpec::publication(const std::string& name) {
  _publications.push_back({name, std::string()});
  return *this;
}

// ---- ChapterSpec --------------------------------------------------------------------------

ChapterSpec& ChapterSpec::describes(const std::string& name, const DocumentSpec& document,
                                    const std::string& objectName) {
  // An empty storage name stands for the catalog itself, so the document is compared by address. A
  // description of an object in the same document therefore carries no document name.
  return describes(name, &document == _document ? std::string() : document.storageName(), objectName);
}
ChapterSpec& ChapterSpec::describes(const std::string& name, const std::string& storageName,
                                    const std::string& objectName) {
  _descriptions.push_back({name, "object", storageName, objectName});
  return *this;
}
// Chapters are referred to by name, copied here, and the document name is left empty when both
// chapters belong to one catalog.
ChapterSpec& ChapterSpec::describesChapter(const std::string& name, const ChapterSpec& chapter) {
  const std::string target =
      chapter._document == _document ? std::string() : chapter._document->storageName();
  _descriptions.push_back({name, "chapter", target, chapter._name});
  return *this;
}
ChapterSpec& ChapterSpec::keywords(const std::string& name) {
  _descriptions.push_back({name, "keywords", "", ""});
  return *this;
}

// ---- DocumentSpec -------------------------------------------------------------------------

FeatureSpec& DocumentSpec::newFeature(const std::string& role, const std::string& lateType,
                                      const std::string& name, const std::string& container) {
  // The id comes from the list's size after the append, so the first feature is f1 and the next
  // f2. Ids stay unique only as long as features are never removed from the list. Callers keep the
  // returned reference while adding more features, so the list must not move its elements when it
  // grows.
  _features.emplace_back();
  FeatureSpec& f = _features.back();
  f._document = this;
  f._id = "f" + std::to_string(_features.size());
  f._role = role;
  f._lateType = lateType;
  f._name = name;
  f._container = container;
  return f;
}
// Goes to the document's built-in part, which specText writes only when the document type is
// CATPart.
DocumentSpec& DocumentSpec::inertia(const Inertia& data) {
  _part.inertia(data);
  return *this;
}
DocumentSpec& DocumentSpec::material(const std::string& name) {
  _part.material(name);
  return *this;
}
FeatureSpec& DocumentSpec::body(const std::string& name, const std::string& lateType) {
  return newFeature("body", lateType, name, "");
}
ChapterSpec& DocumentSpec::chapter(const std::string& name) {
  _chapters.emplace_back();
  ChapterSpec& c = _chapters.back();
  c._document = this;
  c._name = name;
  return c;
}
FeatureSpec& DocumentSpec::multiModelLink(const DocumentSpec& context,
                                          const std::vector<std::string>& publications) {
  const std::string container = "CATXDocLinkCont";
  // The local string hides the member function, hence this->. Registering the container first
  // gives it its own late type; otherwise feature() would add it with the default one.
  this->container(container, container);
  // Numbering continues from what the document already holds. After a first link with three
  // publications, a second with two makes Input.4, Input.5 and Repository.2.
  int inputs = 0, repositories = 0;
  for (const FeatureSpec& f : _features) {
    inputs += f._lateType == "CATXDLInput" ? 1 : 0;
    repositories += f._lateType == "CATXDLRepository" ? 1 : 0;
  }
  // These pointers are kept while further features are added, the repository included, and are
  // read only in the list call below. That works only if growth of the feature list leaves
  // existing elements where they are.
  std::vector<FeatureSpec*> made;
  for (const std::string& p : publications)
    made.push_back(
        &feature("CATXDLInput", "Input." + std::to_string(++inputs), container).attribute("PubName", p));
  FeatureSpec& repository =
      feature("CATXDLRepository", "Repository." + std::to_string(repositories + 1), container);
  repository.link("Context", context);
  repository.list("Inputs", made);
  return repository;
}
FeatureSpec& DocumentSpec::flatteningCarrier() {
  const std::string container = "CATElecBehaviourCont";
  this->container(container, container);
  int links = 0;
  for (const FeatureSpec& f : _features) links += f._lateType == "CATSpecXMan" ? 1 : 0;
  const std::string name = "Flattening." + std::to_string(links + 1);
  FeatureSpec& carrier = feature("CATElecLinkCarrier", name + ".carrier", container);
  feature("CATSpecXMan", name, container).result(carrier);
  return carrier;
}
FeatureSpec& DocumentSpec::flattenedFrom(const DocumentSpec& source) {
  return flatteningCarrier().link("_Elec_Fmbd_Link", source);
}
FeatureSpec& DocumentSpec::flattenedFrom(const std::string& sourceStorageName) {
  // The name is passed twice, as the target and as the only stored name, so the link's values are
  // the same text two times.
  return flatteningCarrier().link("_Elec_Fmbd_Link", sourceStorageName, {sourceStorageName});
}
FeatureSpec& DocumentSpec::feature(const std::string& lateType, const std::string& name,
                                   const std::string& container) {
  // A container not seen before is registered with the default late type, so a feature never names
  // one that lacks a container line. One registered earlier keeps its type, and an empty name
  // registers nothing.
  if (!container.empty()) {
    bool known = false;
    for (const auto& c : _containers) known = known || c.first == container;
    if (!known) this->container(container);
  }
  return newFeature("plain", lateType, name, container);
}
// Container names are unique: a repeated name keeps its place in the list and takes the new late
// type.
DocumentSpec& DocumentSpec::container(const std::string& name, const std::string& lateType) {
  for (auto& c : _containers)
    if (c.first == name) {
      c.second = lateType;
      return *this;
    }
  _containers.push_back({name, lateType});
  return *this;
}
SheetSpec& DocumentSpec::sheet(const std::string& name) {
  _sheets.emplace_back();
  _sheets.back()._name = name;
  return _sheets.back();
}
DocumentSpec& DocumentSpec::currentSheet(const std::string& name) {
  _currentSheet = name;
  return *this;
}
DocumentSpec& DocumentSpec::standard(int value) {
  _standard = value;
  return *this;
}
SceneSpec& DocumentSpec::scene(const std::string& name, bool full) {
  _scenes.emplace_back();
  _scenes.back()._name = name;
  _scenes.back()._full = full;
  return _scenes.back();
}
FeatureSpec& DocumentSpec::analysisLink(const std::string& name, const DocumentSpec& target) {
  return analysisLink(name, target.storageName());
}
// The "link" role and the empty container set this feature apart from those made by feature().
// Components added below it get an empty container as well.
FeatureSpec& DocumentSpec::analysisLink(const std::string& name, const std::string& storageName) {
  FeatureSpec& f = newFeature("link", "SAMLinkedDocument", name, "");
  f.link("LinkedDocument", storageName, {storageName});
  return f;
}

// ---- The lines ------------------------------------------------------------------------------

namespace {

// The value count varies by attribute, so the values come last, after the five fixed fields:
// keyword, owner id, name, kind and set flag. A parameter thus gives nine fields, an unset
// attribute without values five.
void featureLines(const std::string& id, const FeatureSpec::AttributeSpec* begin, size_t count,
                  std::string& out) {
  for (size_t i = 0; i < count; ++i) {
    const FeatureSpec::AttributeSpec& a = begin[i];
    std::vector<std::string> fields{"attr", id, a.name, std::to_string(a.kind), a.set ? "1" : "0"};
    fields.insert(fields.end(), a.values.begin(), a.values.end());
    out += formatLine(fields);
  }
}

// The line has 18 fields whatever the vectors hold: 6 leading ones, 3 for the centre and 9 for the
// matrix. Missing entries are written as 0.
std::vector<std::string> inertiaFields(const std::string& id, const Inertia& in) {
  std::vector<std::string> f{"inertia",
                             id,
                             numberText(in.density),
                             numberText(in.mass),
                             numberText(in.volume),
                             numberText(in.wetArea)};
  for (size_t i = 0; i < 3; ++i) f.push_back(numberText(i < in.centre.size() ? in.centre[i] : 0.0));
  for (size_t i = 0; i < 9; ++i) f.push_back(numberText(i < in.matrix.size() ? in.matrix[i] : 0.0));
  return f;
}

}  // namespace

// Turns one document specification into text in a fixed order: containers, the features
// themselves, then what hangs on them, the product references, drawing, scenes and knowledge
// lines. The order carries meaning, because some lines refer to others by id or belong to the line
// before them.
std::string SessionBuilder::specText(const DocumentSpec& d) const {
  std::string out;
  // Shared by the built-in part and the ordinary features. The id is passed in because the part is
  // addressed by the word "part" instead of its own _id.
  auto common = [&](const FeatureSpec& f, const std::string& id) {
    if (f._hasInertia) out += formatLine(inertiaFields(id, f._inertia));
    if (!f._material.empty()) out += formatLine({"material", id, f._material});
    if (f._timeStamp != 0) out += formatLine({"stamp", id, std::to_string(f._timeStamp)});
    if (!f._attributes.empty()) featureLines(id, f._attributes.data(), f._attributes.size(), out);
  };
  for (const auto& c : d._containers) out += formatLine({"container", c.first, c.second});
  for (const FeatureSpec& f : d._features) {
    // Nine fields for each feature, with empty texts for a missing container, name or father, so
    // positions do not shift.
    out += formatLine({"spec", f._id, f._role, f._container, f._lateType, f._name, f._father,
                       f._outdated ? "1" : "0", f._mechanical ? "1" : "0"});
    if (!f._catalog.empty()) out += formatLine({"catalog", f._id, f._catalog, f._client});
    if (f._extension) out += formatLine({"extends", f._id, f._baseRef, f._baseInstance});
  }
  // Attributes and results after every feature: they may name later ones.
  if (d._type == "CATPart" && d._part._outdated) out += formatLine({"outdated", "part"});
  if (d._type == "CATPart") common(d._part, "part");
  for (const FeatureSpec& f : d._features) {
    if (!f._result.empty()) out += formatLine({"result", f._id, f._result});
    common(f, f._id);
  }
  auto reference = [&](const ReferenceSpec& r) {
    // The prefix keeps these owners apart from feature ids such as f1. Reference r2 is written as
    // ref:r2, and its instance Bolt.1 as inst:r2:Bolt.1.
    const std::string owner = "ref:" + r._id;
    if (!r._attributes._attributes.empty())
      featureLines(owner, r._attributes._attributes.data(), r._attributes._attributes.size(), out);
    for (const InstanceSpec& i : r._instances)
      if (!i._attributes._attributes.empty())
        featureLines("inst:" + r._id + ":" + i._name, i._attributes._attributes.data(),
                     i._attributes._attributes.size(), out);
    if (r._electrical) {
      out += formatLine({"electrical", r._id});
      for (const auto& e : r._elec) out += formatLine({"elec", r._id, e.name, e.type, e.value});
    }
  };
  // Components are written only beside a root; a document without one gets no reference lines at
  // all.
  if (d._hasRoot) {
    reference(d._root);
    for (const ReferenceSpec& c : d._components) reference(c);
  }
  for (const SheetSpec& s : d._sheets) {
    out += formatLine({"sheet", s._name, s._format, std::to_string(s._orientation), s._detail ? "1" : "0",
                       std::to_string(s._paperSize), numberText(s._scale)});
    // A view line does not name its sheet. It belongs to the sheet line before it, so the two
    // loops must stay nested. Scene products depend on their scene line in the same way.
    for (const ViewSpec& v : s._views)
      out += formatLine({"view", v._name, std::to_string(v._type), v._shown, v._outdated ? "1" : "0",
                         v._locked ? "1" : "0"});
  }
  if (!d._currentSheet.empty()) out += formatLine({"currentSheet", d._currentSheet});
  // Only a standard other than 1 is written, and only for a drawing.
  if (d._type == "CATDrawing" && d._standard != 1)
    out += formatLine({"standard", std::to_string(d._standard)});
  for (const SceneSpec& s : d._scenes) {
    out += formatLine({"scene", s._name, s._full ? "1" : "0"});
    for (const SceneProductSpec& p : s._products) {
      std::vector<std::string> fields{"sceneProduct", p._path, p._hidden ? "1" : "0",
                                      p._positioned ? "1" : "0"};
      // The coefficients are written even when the positioned flag is 0, so the line has the same
      // length either way.
      for (double c : p._position) fields.push_back(numberText(c));
      out += formatLine(fields);
    }
  }
  out += knowledgeText(d);
  return out;
}

}  // namespace catmodel

// ---- Reading the world: features and paths ------------------------------------------------

namespace catmodel {

// Returns the first feature in allFeatures order whose name matches, or null. No reference is
// added here; CATModelDescription::GetObject, for one, adds its own.
CATBaseUnknown* findFeature(CATDocument* document, const std::string& name) {
  if (!document) return nullptr;
  for (CATModelFeature* f : allFeatures(document))
    if (utf8(f->name()) == name) return static_cast<CATISpecObject*>(f);
  return nullptr;
}

CATPathElement* pathTo(CATDocument* document, const std::string& instancePath,
                       const std::string& featureName) {
  if (!document) return nullptr;
  CATAsmProduct* root = rootOf(document);
  // Without a product root there are no instances to walk, so a non-empty instance path fails and
  // an empty one gives a path made from the document itself.
  if (!root) {
    if (!instancePath.empty()) return nullptr;
    auto* path = new CATPathElement(static_cast<CATIDocRoots*>(document));
    return path;
  }
  // The chain starts at the root and gains one product per name. For "A.1/B.2" the first round
  // cuts at 3, takes A.1 and restarts at 4; the second finds no slash, takes B.2 and ends the
  // loop. An empty path leaves just the root.
  std::vector<CATAsmProduct*> chain{root};
  size_t start = 0;
  while (start < instancePath.size()) {
    size_t cut = instancePath.find('/', start);
    const std::string name =
        instancePath.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    CATAsmProduct* next = nullptr;
    // If two children share an instance name, the first one is taken.
    for (CATAsmProduct* child : chain.back()->childObjects())
      if (!next && utf8(child->instanceName()) == name) next = child;
    if (!next) return nullptr;
    chain.push_back(next);
    start = cut == std::string::npos ? instancePath.size() : cut + 1;
  }
  CATBaseUnknown* leaf = nullptr;
  if (!featureName.empty()) {
    // The feature is looked up in the document behind the last product's reference, which need not
    // be the document the path starts from. A design table of that name is tried when no feature
    // matches.
    ReferenceData* r = chain.back()->currentReference();
    CATDocument* holder = r ? r->document : nullptr;
    leaf = findFeature(holder, featureName);
    if (!leaf) leaf = findDesignTable(holder, featureName);
    // Every lookup that can fail comes before the path is allocated, so no failure leaves an
    // unfinished path behind.
    if (!leaf) return nullptr;
  }
  auto* path = new CATPathElement;
  DocumentData& d = Access::data(document);
  if (d.type == "CATProcess") {
    // A process shows its products below its product list, not below a root product.
    if (!d.productList) d.productList = new CATProductListPPR(document);
    path->AddChildElement(static_cast<CATISpecObject*>(d.productList));
    chain.erase(chain.begin());
  }
  for (CATAsmProduct* p : chain) path->AddChildElement(static_cast<CATIProduct*>(p));
  if (leaf) path->AddChildElement(leaf);
  return path;
}

}  // namespace catmodel
