// The builder of a test's world, and what tests read back.
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "CATDLName.h"
#include "CATDocumentServices.h"
#include "CATModelStandIn.h"
#include "CATSessionServices.h"
#include "ModelImpl.h"
#include "WinCRT.h"
#include "WinPath.h"

using namespace catmodel::impl;

namespace catmodel {
namespace impl {
// installSession runs in build() before the documents are opened; the event list is handed out by
// reference here and copied by the public events() functions below; the last three drop state that
// reset() clears between tests.
std::vector<catmodel::Event>& events();
void installSession(CATSession* s);
void forgetDLNames();
void clearScripts();
void clearAutomationCalls();
}  // namespace impl

namespace {

// Only '/' counts as a separator and only the last dot is cut, so "sub/Wheel.v2.CATPart" gives
// "Wheel.v2". add() uses the result as the default part number.
std::string withoutExtension(const std::string& fileName) {
  std::string base =
      fileName.substr(fileName.find_last_of('/') == std::string::npos ? 0 : fileName.find_last_of('/') + 1);
  size_t dot = base.find_last_of('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

// Cuts at either separator, as file names may be written the Windows way; a path that ends in a
// separator gives an empty name.
std::string baseName(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The comparison is case-sensitive, so "A.CATPart" gives "CATPart" but "A.catpart" falls through
// to "model", as does a name without a dot.
std::string typeFromExtension(const std::string& fileName) {
  size_t dot = fileName.find_last_of('.');
  const std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
  static const char* known[] = {"CATPart",
                                "CATProduct",
                                "CATDrawing",
                                "CATProcess",
                                "CATAnalysis",
                                "catalog",
                                "cgr",
                                "model",
                                "CATShape",
                                "wrl",
                                "jt",
                                "CATMaterial",
                                "CATAnalysisResults",
                                "CATAnalysisComputations"};
  for (const char* k : known)
    if (ext == k) return k;
  return "model";
}

// The layer's 8-bit form of a path of the test's (UTF-8) file system.
std::string layerPath(const std::string& utf8Path) { return fromUtf8(utf8Path).CastToCharPtr(); }

// The folders of a file path (a test may write it the Windows way, with backslashes).
void makeFolders(const std::string& utf8Path) {
  // The path is turned into its host form first, so that the loop below has only '/' to look for.
  const std::string filePath = win::hostPath(layerPath(utf8Path));
  // Starting at 1 skips a leading '/', which would otherwise ask for a folder with an empty name.
  // For "/t/a/b.x" this makes "/t" and "/t/a"; the last part is never made because no '/' follows
  // it. The result of mkdir is ignored, since a folder that already exists is the normal case.
  for (size_t i = 1; i < filePath.size(); ++i)
    if (filePath[i] == '/') mkdir(filePath.substr(0, i).c_str(), 0755);
}

void writeBytes(const std::string& path, const std::string& bytes) {
  makeFolders(path);
  // Binary mode keeps line ends and host bytes exactly as given, and trunc replaces what an
  // earlier build left under the same name.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Gives an empty string for an identity placement, so the caller can append the result without a
// test and an unmoved instance has no placement line. Otherwise the line holds all 12 coefficients
// in order.
std::string placementFields(const double* c) {
  CATMathTransformation t(c);
  if (t.IsIdentity()) return std::string();
  std::vector<std::string> fields{"placement"};
  for (int i = 0; i < 12; ++i) fields.push_back(numberText(c[i]));
  return formatLine(fields);
}

}  // namespace

// ---- InstanceSpec --------------------------------------------------------------------

InstanceSpec& InstanceSpec::name(const std::string& instanceName) {
  _name = instanceName;
  return *this;
}
InstanceSpec& InstanceSpec::description(const std::string& text) {
  _description = text;
  return *this;
}
InstanceSpec& InstanceSpec::at(const CATMathTransformation& placement) {
  // The 12 coefficients are copied out, so later changes to the caller's transformation don't
  // reach the instance.
  placement.GetCoefficients(_placement, 12);
  return *this;
}
InstanceSpec& InstanceSpec::at(const std::vector<double>& coefficients) {
  // A shorter vector changes only the coefficients it has and leaves the others as they were;
  // anything beyond the twelfth is ignored.
  for (size_t i = 0; i < 12 && i < coefficients.size(); ++i) _placement[i] = coefficients[i];
  return *this;
}
InstanceSpec& InstanceSpec::translated(double x, double y, double z) {
  // Elements 9 to 11 are the translation. The first nine stay, so a rotation given by an earlier
  // at() is kept, whereas a full at() after this call replaces the translation again.
  _placement[9] = x;
  _placement[10] = y;
  _placement[11] = z;
  return *this;
}
InstanceSpec& InstanceSpec::hidden(bool hidden) {
  // The show attribute is 1 for hidden and 0 for shown; instanceLines() leaves the line out for 0.
  // showAttribute() sets the same field, so the later of the two calls wins.
  _show = hidden ? 1 : 0;
  return *this;
}
InstanceSpec& InstanceSpec::showAttribute(int value) {
  _show = value;
  return *this;
}
InstanceSpec& InstanceSpec::flexible(bool flexible) {
  _flexible = flexible;
  return *this;
}
InstanceSpec& InstanceSpec::ghostChildren(int count) {
  // Only a count is kept: no instances are added to the spec, and the number is written as its own
  // line when it isn't 0.
  _ghosts = count;
  return *this;
}
InstanceSpec& InstanceSpec::workMode(int hostMode) {
  // Mode 3 is the one instanceLines() treats as the default and doesn't write; any other value,
  // including 0 from visualisation(), gets a line.
  _mode = hostMode;
  return *this;
}
InstanceSpec& InstanceSpec::visualisation() { return workMode(0); }
InstanceSpec& InstanceSpec::cgrCache(const std::string& path) {
  // Takes the place of the path from cgrCachePath(). For an instance of a CATPart, build() also
  // puts a file there if none exists.
  _cgr = path;
  return *this;
}
InstanceSpec& InstanceSpec::activeShape(const std::string& shapeName) {
  _activeShape = shapeName;
  return *this;
}

// ---- ReferenceSpec ----------------------------------------------------------------

ReferenceSpec& ReferenceSpec::partNumber(const std::string& partNumber) {
  _partNumber = partNumber;
  return *this;
}
ReferenceSpec& ReferenceSpec::description(const std::string& text) {
  _description = text;
  return *this;
}
ReferenceSpec& ReferenceSpec::definition(const std::string& text) {
  _definition = text;
  return *this;
}
ReferenceSpec& ReferenceSpec::revision(const std::string& text) {
  _revision = text;
  return *this;
}
ReferenceSpec& ReferenceSpec::nomenclature(const std::string& text) {
  _nomenclature = text;
  return *this;
}
ReferenceSpec& ReferenceSpec::descriptionRef(const std::string& text) {
  _descriptionRef = text;
  return *this;
}
ReferenceSpec& ReferenceSpec::source(int source) {
  // The value 0 stands for "not given" and produces no line.
  _source = source;
  return *this;
}
ReferenceSpec& ReferenceSpec::property(const std::string& name, const std::string& value) {
  // The last field tells whether the property has a value; text() writes it as "1" or "0" before
  // the name. Names aren't checked for duplicates, so a second call with the same name adds a
  // second line.
  _properties.push_back({"String", name, value, true});
  return *this;
}
// This overload is needed because a string literal converts to bool by a standard conversion,
// which C++ prefers to the user-defined one to std::string: without it, property("Material",
// "Steel") would become a Boolean "true". A null pointer gives an empty value that still counts as
// set.
ReferenceSpec& ReferenceSpec::property(const std::string& name, const char* value) {
  return property(name, std::string(value ? value : ""));
}
ReferenceSpec& ReferenceSpec::property(const std::string& name, bool value) {
  _properties.push_back({"Boolean", name, value ? "true" : "false", true});
  return *this;
}
ReferenceSpec& ReferenceSpec::property(const std::string& name, int value) {
  _properties.push_back({"Integer", name, std::to_string(value), true});
  return *this;
}
ReferenceSpec& ReferenceSpec::property(const std::string& name, double value) {
  _properties.push_back({"Real", name, numberText(value), true});
  return *this;
}
ReferenceSpec& ReferenceSpec::unsetProperty(const std::string& name, const std::string& type) {
  // The type is free text here, unlike in the overloads above, because there is no value to derive
  // it from.
  _properties.push_back({type, name, "", false});
  return *this;
}
ReferenceSpec& ReferenceSpec::shapeRep(const std::string& name, const DocumentSpec& file,
                                       const std::string& type) {
  // The storage name is taken now, not at build time. Call unsaved() or inDLName() on the file
  // before this, or the representation keeps the old name. An empty type means the type of the
  // file.
  return shapeRep(name, file.storageName(), type.empty() ? file.type() : type);
}
ReferenceSpec& ReferenceSpec::shapeRep(const std::string& name, const std::string& path,
                                       const std::string& type) {
  _reps.push_back({name, type, path, ""});
  return *this;
}
ReferenceSpec& ReferenceSpec::shapeRepLoadedAs(const std::string& name, const DocumentSpec& cache) {
  // Acts on each representation already added under that name, so it must follow shapeRep(); a
  // name that isn't there changes nothing. The cache's storage name is also fixed at this moment.
  for (RepSpec& r : _reps)
    if (r.name == name) r.cache = cache.storageName();
  return *this;
}
ReferenceSpec& ReferenceSpec::defaultRep(const std::string& name) {
  _defaultRep = name;
  return *this;
}
ReferenceSpec& ReferenceSpec::masterRepName(const std::string& name) {
  // Written only for the root reference of a CATPart; on other references the name has no effect
  // on the text.
  _masterName = name;
  return *this;
}
ReferenceSpec& ReferenceSpec::featureType(const std::string& lateType, const std::string& superType) {
  // The super type is written on the same line as the late type, and only if the late type isn't
  // empty.
  _featureType = lateType;
  _superType = superType;
  return *this;
}

// Tries "Wheel.1", "Wheel.2" and so on until no instance of this reference has the name. Names
// given by hand count too: if "Wheel.1" was set explicitly, the next default is "Wheel.2". The
// search is per father, so two fathers may each have a "Wheel.1".
std::string ReferenceSpec::uniqueName(const std::string& partNumber) const {
  for (int k = 1;; ++k) {
    std::string n = partNumber + "." + std::to_string(k);
    bool used = false;
    for (const InstanceSpec& i : _instances) used = used || i._name == n;
    if (!used) return n;
  }
}

// Places another document under this reference. The child is kept by address, so it must live
// until the builder has finished with it. A default name uses the child's part number as it is
// now; changing the part number later doesn't rename the instance.
InstanceSpec& ReferenceSpec::instance(DocumentSpec& child, const std::string& name) {
  _instances.emplace_back();
  InstanceSpec& i = _instances.back();
  i._father = this;
  i._attributes._document = _document;
  i._document = &child;
  i._name = name.empty() ? uniqueName(child._root._partNumber) : name;
  return i;
}

// Places a component of the same document. Setting _component instead of _document is what makes
// instanceLines() write the component's id in place of a storage name.
InstanceSpec& ReferenceSpec::instance(ReferenceSpec& component, const std::string& name) {
  _instances.emplace_back();
  InstanceSpec& i = _instances.back();
  i._father = this;
  i._attributes._document = _document;
  i._component = &component;
  i._name = name.empty() ? uniqueName(component._partNumber) : name;
  return i;
}

// Components are kept in one list on the document, not under the reference that made them, so the
// same one can be placed under several fathers. The new component has no instance until instance()
// is called with it.
ReferenceSpec& ReferenceSpec::newComponent(const std::string& partNumber) {
  DocumentSpec& d = *_document;
  d._components.emplace_back();
  ReferenceSpec& c = d._components.back();
  c._document = &d;
  c._attributes._document = &d;
  // The id comes from the size after the insertion, so the first is "c1", the second "c2".
  // Instance lines refer to components by this id, which stays unique as long as none is removed.
  c._id = "c" + std::to_string(d._components.size());
  c._partNumber = partNumber;
  return c;
}

// Creates and places in one step, but returns the component, so chained calls build its content;
// use newComponent() and instance() when the placement itself has to be set.
ReferenceSpec& ReferenceSpec::component(const std::string& partNumber, const std::string& instanceName) {
  ReferenceSpec& c = newComponent(partNumber);
  instance(c, instanceName);
  return c;
}

// ---- DocumentSpec -------------------------------------------------------------------

DocumentSpec& DocumentSpec::partNumber(const std::string& partNumber) {
  _root.partNumber(partNumber);
  return *this;
}
DocumentSpec& DocumentSpec::description(const std::string& text) {
  _root.description(text);
  return *this;
}
DocumentSpec& DocumentSpec::shapeRep(const std::string& name, const DocumentSpec& file,
                                     const std::string& type) {
  _root.shapeRep(name, file, type);
  return *this;
}
DocumentSpec& DocumentSpec::defaultRep(const std::string& name) {
  _root.defaultRep(name);
  return *this;
}
DocumentSpec& DocumentSpec::featureName(const std::string& name) {
  // Only a CATPart writes this name; left empty, the root's part number is used instead.
  _featureName = name;
  return *this;
}
DocumentSpec& DocumentSpec::withoutDescriptor() {
  // Leaves out the uuid line of the document text.
  _descriptor = false;
  return *this;
}
DocumentSpec& DocumentSpec::sideFile(const std::string& text) {
  _sideFile = text;
  // The flag is separate from the text so that an empty side file can be asked for too; build()
  // writes it beside the document with ".dat" added to the full file name.
  _hasSideFile = true;
  return *this;
}
DocumentSpec& DocumentSpec::hostBytes(const std::string& bytes) {
  _hostBytes = bytes;
  // As with the side file, a flag allows empty bytes. It also switches build() to the other way of
  // writing the document.
  _hasHostBytes = true;
  return *this;
}
DocumentSpec& DocumentSpec::lastWritten(long long secondsSince1970) {
  // A negative value makes build() leave the time the file system gave; 0 is a real time.
  _lastWritten = secondsSince1970;
  return *this;
}
DocumentSpec& DocumentSpec::modified() {
  // Takes effect at the end of build(), and only if the document was loaded by then.
  _modified = true;
  return *this;
}
DocumentSpec& DocumentSpec::inDLName(const std::string& dlName) {
  // The name should be one given to SessionBuilder::dlName(); filePath() uses the session folder
  // for a name it doesn't find.
  _dlName = dlName;
  return *this;
}
DocumentSpec& DocumentSpec::unsaved() {
  // No file is written for such a document: build() reads its text straight into a new document in
  // memory.
  _unsaved = true;
  return *this;
}

// The name under which the session knows the document. Unsaved wins over a logical folder name,
// which wins over a plain path.
std::string DocumentSpec::storageName() const {
  if (_unsaved) return baseName(_fileName);
  if (!_dlName.empty()) {
    std::string file = _fileName;
    std::replace(file.begin(), file.end(), '/', '\\');
    // For the logical name "LIB" and the file "sub/A.CATPart" the result is the two control
    // characters followed by "\LIB\sub\A.CATPart".
    return std::string("\x01\x02\\") + _dlName + "\\" + file;
  }
  return _builder->folder() + "/" + _fileName;
}

// Where the file is on disk, which for a document in a logical folder differs from storageName():
// here the name is replaced by the folder it maps to. build() writes by this path and opens by the
// other.
std::string DocumentSpec::filePath() const {
  if (!_dlName.empty()) {
    auto it = _builder->_dlNames.find(_dlName);
    return (it == _builder->_dlNames.end() ? _builder->folder() : it->second) + "/" + _fileName;
  }
  return _builder->folder() + "/" + _fileName;
}

// ---- SessionBuilder ---------------------------------------------------------------

SessionBuilder::SessionBuilder(const std::string& folder) : _folder(folder), _cache(folder + "/cache") {}

// A file name identifies a document: asking for it again returns the first spec, and the type and
// root flag of the second call are ignored. This lets a test name the same file repeatedly to add
// to it.
DocumentSpec& SessionBuilder::add(const std::string& fileName, const std::string& type, bool hasRoot) {
  for (DocumentSpec& d : _documents)
    if (d._fileName == fileName) return d;
  _documents.emplace_back();
  DocumentSpec& d = _documents.back();
  // The spec and its parts point back to the builder and to each other's document, so these
  // objects must keep their addresses from here on.
  d._builder = this;
  d._fileName = fileName;
  d._type = type;
  d._hasRoot = hasRoot;
  d._root._document = &d;
  d._root._id = "root";
  d._root._attributes._document = &d;
  d._part._document = &d;
  d._part._id = "part";
  d._part._role = "part";
  // Only a default, which a later partNumber() replaces. It is set even without a root, though it
  // isn't written then.
  d._root._partNumber = withoutExtension(fileName);
  return d;
}

DocumentSpec& SessionBuilder::part(const std::string& fileName) { return add(fileName, "CATPart", true); }
DocumentSpec& SessionBuilder::product(const std::string& fileName) {
  return add(fileName, "CATProduct", true);
}
DocumentSpec& SessionBuilder::cgr(const std::string& fileName) { return add(fileName, "cgr", false); }
DocumentSpec& SessionBuilder::document(const std::string& fileName, const std::string& type) {
  const std::string t = type.empty() ? typeFromExtension(fileName) : type;
  // Only these three types get a root reference; for others text() writes no reference, part
  // number or instance.
  return add(fileName, t, t == "CATPart" || t == "CATProduct" || t == "CATProcess");
}

SessionBuilder& SessionBuilder::dlName(const std::string& name, const std::string& subFolder) {
  // Giving the same name twice replaces the folder. The folder itself is made in build().
  _dlNames[name] = _folder + "/" + subFolder;
  return *this;
}
SessionBuilder& SessionBuilder::cacheFolder(const std::string& path) {
  _cache = path;
  return *this;
}
SessionBuilder& SessionBuilder::open(DocumentSpec& document) {
  // One call is enough to turn off the automatic choice in build(): then only the documents named
  // here are opened explicitly, in the order of the calls.
  _open.push_back(&document);
  return *this;
}
SessionBuilder& SessionBuilder::file(const std::string& relativePath, const std::string& bytes) {
  // Kept until build(), which writes these after the documents; tableFile() and workbook() write
  // at once.
  _files.push_back({relativePath, bytes});
  return *this;
}
namespace {
// Written in place (not beside and renamed) with Windows line ends, so that a
// name as long as the file system allows can be written.
std::string writeTable(const std::string& path, const std::string& text) {
  std::string bytes;
  // Each '\n' becomes "\r\n", so text passed in must use bare '\n': an existing "\r\n" would get a
  // second '\r'.
  for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
  makeFolders(path);
  writeBytes(path, bytes);
  return path;
}
}  // namespace

// Writes a single unnamed sheet and returns the full path, ready to be given as the source path of
// a design table.
std::string SessionBuilder::tableFile(const std::string& relativePath,
                                      const std::vector<std::vector<std::string>>& rows) {
  TableFile file;
  file.sheets.push_back({"", rows});
  return writeTable(_folder + "/" + relativePath, tableFileText(file, false));
}

// Writes several named sheets together with the index of the active one, which is passed on as
// given.
std::string SessionBuilder::workbook(const std::string& relativePath, const std::vector<SheetRows>& sheets,
                                     int active) {
  TableFile file;
  file.active = active;
  for (const SheetRows& s : sheets) file.sheets.push_back({s.name, s.rows});
  return writeTable(_folder + "/" + relativePath, tableFileText(file, true));
}

SessionBuilder& SessionBuilder::sessionName(const std::string& name) {
  _sessionName = name;
  return *this;
}

// Only the base name is used, so "a/P.CATPart" and "b/P.CATPart" share one cache file,
// "P.CATPart.cgr". Give one of them its own path with cgrCache() to keep them apart.
std::string SessionBuilder::cgrCachePath(const DocumentSpec& part) const {
  return _cache + "/cgr/" + baseName(part._fileName) + ".cgr";
}

// Writes one "instance" line and then the lines that belong to it. These don't repeat the instance
// name, so they must stay directly behind it. Values equal to the default are left out.
std::string SessionBuilder::instanceLines(const InstanceSpec& i, const ReferenceSpec& father) const {
  std::string out;
  if (i._component) {
    out += formatLine({"instance", i._name, "", i._component->_id});
    out += formatLine({"partNumber", i._component->_partNumber});
  } else {
    const DocumentSpec& child = *i._document;
    out += formatLine({"instance", i._name, child.storageName(), ""});
    // A child without a root has no part number to give.
    if (child._hasRoot) out += formatLine({"partNumber", child._root._partNumber});
  }
  if (!i._description.empty()) out += formatLine({"description", i._description});
  out += placementFields(i._placement);
  if (i._flexible) out += formatLine({"flexible", "1"});
  if (i._show != 0) out += formatLine({"show", std::to_string(i._show)});
  if (i._mode != 3) out += formatLine({"mode", std::to_string(i._mode)});
  if (!i._activeShape.empty()) out += formatLine({"active", i._activeShape});
  if (i._ghosts != 0) out += formatLine({"ghostChildren", std::to_string(i._ghosts)});
  // An instance of a CATPart has a cgr line in any case, with the default cache path if none was
  // set; other instances have one only when a path was given.
  if (i._document && i._document->_type == "CATPart")
    out += formatLine({"cgr", i._cgr.empty() ? cgrCachePath(*i._document) : i._cgr});
  else if (!i._cgr.empty())
    out += formatLine({"cgr", i._cgr});
  // Each instance has either a component or a document, set by the two instance() overloads. Its
  // representations and publications are repeated here beside the instance, in addition to the
  // lines of the reference itself.
  const ReferenceSpec& used = i._component ? *i._component : i._document->_root;
  for (const auto& r : used._reps) out += formatLine({"visuRep", r.name, r.type, r.path, r.cache});
  for (const auto& p : used._publications) out += formatLine({"publication", p.first});
  return out;
}

std::string SessionBuilder::text(const DocumentSpec& d) const {
  std::string out = "CATModelDocument\t1\n";
  out += formatLine({"type", d._type});
  if (d._descriptor) out += formatLine({"uuid", uuidText(CATUuid())});
  if (d._type == "CATPart")
    out += formatLine({"feature", d._featureName.empty() ? d._root._partNumber : d._featureName});
  // Writes one reference with its properties and instances; used for the root and then for each
  // component, so both have the same form.
  auto reference = [&](const ReferenceSpec& r) {
    out += formatLine({"reference", r._id, r._partNumber});
    if (!r._description.empty()) out += formatLine({"description", r._description});
    const std::pair<const char*, const std::string*> pdm[] = {{"definition", &r._definition},
                                                              {"revision", &r._revision},
                                                              {"nomenclature", &r._nomenclature},
                                                              {"descriptionRef", &r._descriptionRef}};
    for (const auto& property : pdm)
      if (!property.second->empty()) out += formatLine({property.first, *property.second});
    if (r._source != 0) out += formatLine({"pdmSource", std::to_string(r._source)});
    // Compared by address, because a component of the same document must not get the master line.
    if (&r == &d._root && d._type == "CATPart") out += formatLine({"master", r._masterName});
    if (!r._defaultRep.empty()) out += formatLine({"defaultRep", r._defaultRep});
    if (!r._featureType.empty()) out += formatLine({"featureType", r._featureType, r._superType});
    for (const auto& rep : r._reps) out += formatLine({"rep", rep.name, rep.type, rep.path, rep.cache});
    // The full name is built from the present part number: "Material" on "Bracket" becomes
    // "Bracket\Properties\Material". parameters() reports the same prefix as the publisher of such
    // properties.
    for (const auto& p : r._properties)
      out += formatLine(
          {"param", p.type, p.set ? "1" : "0", r._partNumber + "\\Properties\\" + p.name, p.value});
    for (const auto& p : r._publications) out += formatLine({"publication", p.first, p.second});
    for (const InstanceSpec& i : r._instances) out += instanceLines(i, r);
  };
  if (d._hasRoot) {
    reference(d._root);
    for (const ReferenceSpec& c : d._components) reference(c);
  }
  for (const DesignTableSpec& t : d._designTables) {
    std::vector<std::string> fields{"designTable", t._name, t._path};
    // Configuration 1 is the default and adds no field, so the line has three values or four.
    if (t._configuration != 1) fields.push_back(std::to_string(t._configuration));
    out += formatLine(fields);
    for (const auto& a : t._associations)
      out += formatLine({"dtParam", t._name, a.name, a.column, a.owner, a.parameter});
  }
  // All chapter lines come before the first description, so each chapter has been named by the
  // time a description refers to it.
  for (const ChapterSpec& c : d._chapters) out += formatLine({"chapter", c._name});
  for (const ChapterSpec& c : d._chapters)
    for (const auto& x : c._descriptions)
      out += formatLine({"description", c._name, x.name, x.kind, x.target, x.object});
  out += specText(d);
  return out;
}

// Ends any earlier session, writes the files, then opens them in a new session. The order matters:
// folders and files must exist before the opening, and the records are cleared last. Returns the
// new session.
CATSession* SessionBuilder::build() {
  destroySession();
  // The logical names are set before any document is opened, since storage names may go through
  // them.
  for (const auto& dl : _dlNames) {
    mkdir(dl.second.c_str(), 0755);
    CATDLNameTable::Set(fromUtf8(dl.first), fromUtf8(dl.second));
    forgetDLNameLater(dl.first);
  }
  // The files: documents, side files, cgr cache files of part instances, others.
  std::vector<std::string> cgrFiles;
  // Collects the cache paths before the test for unsaved documents, so that parts placed in an
  // unsaved product get their cache files as well.
  for (const DocumentSpec& d : _documents) {
    std::vector<const ReferenceSpec*> refs{&d._root};
    for (const ReferenceSpec& c : d._components) refs.push_back(&c);
    for (const ReferenceSpec* x : refs)
      for (const InstanceSpec& i : x->_instances)
        if (i._document && i._document->_type == "CATPart")
          cgrFiles.push_back(i._cgr.empty() ? cgrCachePath(*i._document) : i._cgr);
    if (d._unsaved) continue;
    makeFolders(d.filePath());
    if (d._hasHostBytes) {
      // The records as a text-mode write puts them, then the bytes as they are.
      std::string records;
      for (char c : text(d)) records += c == '\n' ? std::string("\r\n") : std::string(1, c);
      // The "hostBytes" line ends the records; what follows is copied without any change of line
      // ends, which is why this branch converts the records itself and writes in binary.
      writeBytes(layerPath(d.filePath()), records + "hostBytes\r\n" + d._hostBytes);
    } else {
      writeTextFile(layerPath(d.filePath()), text(d));
    }
    // Set after the writing, which would otherwise put the current time back.
    if (d._lastWritten >= 0) {
      struct utimbuf times;
      times.actime = times.modtime = static_cast<time_t>(d._lastWritten);
      win_utime(layerPath(d.filePath()).c_str(), &times);
    }
    if (d._hasSideFile) writeTextFile(layerPath(d.filePath() + ".dat"), d._sideFile);
  }
  for (const std::string& c : cgrFiles) {
    // An existing file is kept. That protects a cgr document which a test has declared at the same
    // path, and lets several instances of one part share the file.
    if (fileExists(layerPath(c))) continue;
    makeFolders(c);
    writeTextFile(layerPath(c), "CATModelDocument\t1\n" + formatLine({"type", "cgr"}));
  }
  // Written last, so a file given by file() replaces a document or cache file of the same path.
  for (const auto& f : _files) writeBytes(_folder + "/" + f.first, f.second);

  CATSession* s = Access::newSession(_sessionName.c_str());
  installSession(s);
  // A copy, so the automatic choice below isn't stored and a second build() works it out again.
  std::vector<DocumentSpec*> open = _open;
  // With no explicit choice, the documents that nothing uses are opened. For a "Car.CATProduct"
  // that places "Wheel.CATPart" only the car is opened here. Instances, representations and their
  // caches count as use; design table owners don't. Documents that place each other in a ring all
  // count as used, so they need open().
  if (open.empty()) {
    for (DocumentSpec& d : _documents) {
      bool used = false;
      for (const DocumentSpec& other : _documents) {
        std::vector<const ReferenceSpec*> refs{&other._root};
        for (const ReferenceSpec& c : other._components) refs.push_back(&c);
        for (const ReferenceSpec* x : refs) {
          for (const InstanceSpec& i : x->_instances) used = used || i._document == &d;
          for (const auto& rep : x->_reps)
            used = used || rep.path == d.storageName() || rep.cache == d.storageName();
        }
      }
      if (!used) open.push_back(&d);
    }
  }
  for (DocumentSpec* d : open) {
    CATDocument* loaded = nullptr;
    if (d->_unsaved) {
      loaded = Access::newDocument("");
      // The name is given before the text is read and before the document joins the session, so
      // that document() can find it by its storage name later.
      Access::data(loaded).storage = d->storageName().c_str();
      std::string reason;
      readDocument(text(*d), loaded, reason);
      Access::data(loaded).direct = true;
      completeDocument(loaded);
      addToSession(loaded);
    } else {
      // The result isn't checked: a document that can't be opened is simply not in the session,
      // and build() still returns.
      CATDocumentServices::OpenDocument(fromUtf8(d->storageName()), loaded);
    }
  }
  sync();
  // Done after the opening, when there are objects to mark. A document that wasn't loaded is
  // passed over.
  for (const DocumentSpec& d : _documents)
    if (d._modified)
      if (CATDocument* loaded = document(d)) loaded->SetDirty(TRUE);
  // Clears what the opening itself recorded, so that a test sees only what happens after build().
  clearRecords();
  return s;
}

// Looks up by the storage name the spec has now; changing it with unsaved() or inDLName() after
// build() makes the lookup miss.
CATDocument* SessionBuilder::document(const DocumentSpec& spec) const {
  return findLoaded(fromUtf8(spec.storageName()));
}

// ---- Reading the world --------------------------------------------------------------

CATDocument* findDocument(const std::string& storageName) { return findLoaded(fromUtf8(storageName)); }

// Follows instance names separated by '/', one level per name: "Axle.1/Wheel.2" goes from the root
// to "Axle.1" and then to its child "Wheel.2". An empty path gives the root, a trailing '/' is
// ignored, and a name that isn't found gives null. An instance whose own name contains '/' can't
// be reached this way.
CATIProduct* findProduct(CATDocument* document, const std::string& instancePath) {
  CATAsmProduct* current = rootOf(document);
  size_t start = 0;
  while (current && start < instancePath.size()) {
    size_t cut = instancePath.find('/', start);
    const std::string name =
        instancePath.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    CATAsmProduct* next = nullptr;
    // The first child with the name wins when siblings share it.
    for (CATAsmProduct* child : current->childObjects())
      if (!next && utf8(child->instanceName()) == name) next = child;
    current = next;
    start = cut == std::string::npos ? instancePath.size() : cut + 1;
  }
  return current ? static_cast<CATIProduct*>(current) : nullptr;
}

// Returns the first table of that name, or null for a null document or an unknown name.
CATBaseUnknown* findDesignTable(CATDocument* document, const std::string& name) {
  if (!document) return nullptr;
  CATIDesignTable* found = nullptr;
  for (CATModelDesignTable* t : Access::data(document).designTables)
    if (!found && utf8(t->name()) == name) found = t;
  return found;
}

// Lists storage names in the session's own order; empty when there is no session.
std::vector<std::string> documentsInSession() {
  std::vector<std::string> names;
  if (session())
    for (CATDocument* d : Access::data(session()).documents) names.push_back(utf8(d->StorageName()));
  return names;
}

int lockCount(CATDocument* document) { return document ? Access::data(document).locks : 0; }

std::vector<CATFrmEditor*> editors() {
  return session() ? Access::data(session()).editors : std::vector<CATFrmEditor*>();
}

// Returns a copy, so a test can keep the list while further events are recorded.
std::vector<Event> events() { return impl::events(); }

// Keeps the order of recording; the kind must match exactly.
std::vector<Event> events(const std::string& kind) {
  std::vector<Event> out;
  for (const Event& e : impl::events())
    if (e.kind == kind) out.push_back(e);
  return out;
}

// ---- Faults -------------------------------------------------------------------------

namespace {
// Goes from the interface pointer to the object that implements it, which carries the faults. Null
// or a foreign object gives null, and then the four functions below do nothing and report nothing.
CATModelObject* modelObject(CATBaseUnknown* object) {
  return object ? dynamic_cast<CATModelObject*>(object->GetImpl()) : nullptr;
}
}  // namespace

void refuseInterface(CATBaseUnknown* object, const char* interfaceName) {
  if (CATModelObject* o = modelObject(object)) o->RefuseInterface(interfaceName);
}
void failCall(CATBaseUnknown* object, const char* operation, HRESULT result) {
  if (CATModelObject* o = modelObject(object)) o->FailCall(operation, result);
}
void throwOnCall(CATBaseUnknown* object, const char* operation, const std::string& message) {
  if (CATModelObject* o = modelObject(object)) o->ThrowOnCall(operation, fromUtf8(message));
}
void clearFaults(CATBaseUnknown* object) {
  if (CATModelObject* o = modelObject(object)) o->ClearFaults();
}

// Brings the process-wide state back between tests. The session goes first, so that anything
// recorded while it is destroyed is cleared too. build() makes only the first two of these calls
// itself.
void reset() {
  destroySession();
  clearRecords();
  impl::clearScripts();
  impl::clearAutomationCalls();
  impl::forgetDLNames();
  impl::forgetPrinters();
  impl::clearPrintRecords();
  impl::forgetCatalogs();
  impl::clearSelectionRecords();
  impl::forgetRefusedComponents();
}

}  // namespace catmodel
