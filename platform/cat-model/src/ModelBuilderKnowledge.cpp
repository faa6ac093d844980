// The builder's knowledge side: parameter sets, published parameters, the
// analysis manager, the drawing root and processes as publishers, written as
// the knowledge lines of the document format (ModelKnowledgeFormat.cpp reads
// them); and the read-back of a document's parameters.
#include <functional>

#include "CATISpecAttrAccess.h"
#include "CATModelStandIn.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

namespace catmodel {

// ---- ParameterSpec -----------------------------------------------------------------------

ParameterSpec& ParameterSpec::access(int mode) {
  _access = mode;
  return *this;
}
ParameterSpec& ParameterSpec::locked(bool locked) {
  _locked = locked;
  return *this;
}
ParameterSpec& ParameterSpec::shownToUser(bool shown) {
  _shown = shown;
  return *this;
}
ParameterSpec& ParameterSpec::listOfValues(const std::vector<std::string>& values) {
  // The flag makes an empty list differ from no list: an empty one is still written, as an
  // attribute without a value.
  _hasList = true;
  _list = values;
  return *this;
}

// ---- FeatureSpec ----------------------------------------------------------------------------

FeatureSpec& FeatureSpec::parameterSet(const std::string& name) { return set("ParameterSet", name); }

// Makes a feature in the document and publishes it here by id. For a publisher other than the
// manager or the drawing, the id must also be in the "_AttrForLiterals" attribute, so both places
// are kept in step.
FeatureSpec& FeatureSpec::set(const std::string& lateType, const std::string& name) {
  FeatureSpec& set = _document->newFeature("set", lateType, name, _role == "part" ? "" : _container);
  _published.push_back(set._id);
  if (_role == "manager" || _role == "drawing") return set;
  for (AttributeSpec& a : _attributes)
    if (a.name == "_AttrForLiterals") {
      // An attribute of that name which isn't a list is left as it was declared, and the new set
      // is then only published. A list gets the id appended and is marked as set.
      if (a.kind == tk_list) {
        a.values.push_back(set._id);
        a.set = true;
      }
      return set;
    }
  // The first set creates the attribute; later ones take the branch above.
  AttributeSpec& a = put("_AttrForLiterals", tk_list);
  a.set = true;
  a.values = {set._id};
  return set;
}

ParameterSpec& FeatureSpec::publish(const std::string& fullName, const std::string& type,
                                    const std::string& value) {
  _parameters.emplace_back();
  ParameterSpec& p = _parameters.back();
  p._name = fullName;
  p._type = type;
  p._value = value;
  // The empty string holds the parameter's place among the published children. After publish(A),
  // set(S), publish(B) the list is "", the id of S, "", while _parameters is A, B; the n-th empty
  // entry belongs to the n-th parameter. Adding to one list without the other breaks
  // knowledgeText().
  _published.push_back(std::string());
  return p;
}

ParameterSpec& FeatureSpec::publishUnset(const std::string& fullName, const std::string& type) {
  ParameterSpec& p = publish(fullName, type, "");
  // The type is still written; only the flag says that there is no value.
  p._set = false;
  return p;
}

// Tables are published through a relation set. The first one already published here is reused,
// otherwise "Relations" is created, so several tables of one publisher share it.
DesignTableSpec& FeatureSpec::designTable(const std::string& name, const std::string& sourcePath) {
  FeatureSpec* relations = nullptr;
  for (const std::string& child : _published)
    for (FeatureSpec& f : _document->_features)
      if (!relations && !child.empty() && f._id == child && f._lateType == "RelationSet") relations = &f;
  if (!relations) relations = &set("RelationSet", "Relations");
  // The "table:" prefix tells this entry from a feature id; knowledgeText() cuts these six
  // characters off again.
  relations->_published.push_back("table:" + name);
  return _document->newTable(name, sourcePath);
}

// ---- DesignTableSpec -------------------------------------------------------------------------

DesignTableSpec& DesignTableSpec::drives(const std::string& column, const std::string& parameterFullName,
                                         const std::string& name) {
  // Short form for a parameter of the table's own document, which leaves the owner field empty.
  return drives(column, *_document, parameterFullName, name);
}

DesignTableSpec& DesignTableSpec::drives(const std::string& column, const DocumentSpec& owner,
                                         const std::string& parameterFullName, const std::string& name) {
  Association a;
  a.column = column;
  a.parameter = parameterFullName;
  // An empty owner means the table's own document. For another one the storage name is taken now,
  // so its unsaved() or inDLName() must come first.
  a.owner = &owner == _document ? std::string() : owner.storageName();
  a.name = name;
  if (a.name.empty()) {
    const std::string& number = owner._root._partNumber;
    // The default name starts with the owner's part number. With "Bracket", "Length" becomes
    // "Bracket\Length" and "Bracket\Length" stays as it is. The backslash is part of the
    // comparison, so "Bracket2\Length" isn't mistaken for a name that already has the prefix.
    const bool prefixed = !owner._hasRoot || number.empty() ||
                          parameterFullName.compare(0, number.size() + 1, number + "\\") == 0;
    a.name = prefixed ? parameterFullName : number + "\\" + parameterFullName;
  }
  _associations.push_back(a);
  return *this;
}

DesignTableSpec& DesignTableSpec::configuration(int current) {
  _configuration = current;
  return *this;
}

// ---- DocumentSpec ----------------------------------------------------------------------------

DesignTableSpec& DocumentSpec::newTable(const std::string& name, const std::string& sourcePath) {
  _designTables.emplace_back();
  DesignTableSpec& t = _designTables.back();
  t._document = this;
  t._name = name;
  t._path = sourcePath;
  return t;
}

// Same as table(), but returns the document for chaining; use table() when columns are to be tied
// to parameters.
DocumentSpec& DocumentSpec::designTable(const std::string& name, const std::string& sourcePath) {
  table(name, sourcePath);
  return *this;
}

// The document type decides who publishes the table: the root's attributes in a part, the manager
// in an analysis. In other types no publisher is involved.
DesignTableSpec& DocumentSpec::table(const std::string& name, const std::string& sourcePath) {
  if (_type == "CATPart") return _root._attributes.designTable(name, sourcePath);
  if (_type == "CATAnalysis") return analysisManager().designTable(name, sourcePath);
  return newTable(name, sourcePath);
}

// The identity fields are filled in on each access, which does no harm when repeated and keeps
// what was already published. The role is what makes set() skip the literals attribute.
// drawingRoot() works the same way.
FeatureSpec& DocumentSpec::analysisManager() {
  _manager._document = this;
  _manager._id = "manager";
  _manager._role = "manager";
  return _manager;
}

FeatureSpec& DocumentSpec::drawingRoot() {
  _drawingRoot._document = this;
  _drawingRoot._id = "drawing";
  _drawingRoot._role = "drawing";
  return _drawingRoot;
}

FeatureSpec& DocumentSpec::process(const std::string& name) {
  return newFeature("process", "PPRProcess", name, "");
}

// Makes a set with no container and publishes it nowhere, unlike FeatureSpec::parameterSet().
FeatureSpec& DocumentSpec::parameterSet(const std::string& name) {
  return newFeature("set", "ParameterSet", name, "");
}

// ---- The lines ---------------------------------------------------------------------------------

std::string SessionBuilder::knowledgeText(const DocumentSpec& d) const {
  std::string out;
  auto lines = [&](const FeatureSpec& f, const std::string& owner) {
    // Two counters run side by side: next counts only parameters and indexes _parameters, while
    // position counts all children from 1. For a parameter, a set and another parameter, the last
    // has index 1 and position 3.
    size_t next = 0;
    int position = 0;
    for (const std::string& child : f._published) {
      ++position;
      if (child.compare(0, 6, "table:") == 0) {
        out += formatLine({"table", owner, child.substr(6)});
        continue;
      }
      if (!child.empty()) {
        out += formatLine({"child", owner, child});
        continue;
      }
      const ParameterSpec& p = f._parameters[next++];
      out += formatLine({"parm", owner, p._type, p._set ? "1" : "0", p._name, p._value,
                         std::to_string(p._access), p._locked ? "1" : "0", p._shown ? "1" : "0"});
      if (!p._hasList) continue;
      // List elements are text unless the type says otherwise: integers for "Integer", doubles for
      // "Real" and for any type that names a magnitude.
      int element = tk_string;
      if (p._type == "Integer") element = tk_integer;
      if (p._type == "Real" || !!magnitudeOf(fromUtf8(p._type))) element = tk_double;
      std::vector<std::string> fields{"parmAttr",
                                      owner,
                                      std::to_string(position),
                                      "ListOfValues",
                                      std::to_string(tk_list),
                                      p._list.empty() ? "0" : "1",
                                      "list:" + std::to_string(element)};
      fields.insert(fields.end(), p._list.begin(), p._list.end());
      out += formatLine(fields);
    }
  };
  if (d._type == "CATPart") lines(d._part, "part");
  for (const FeatureSpec& f : d._features) lines(f, f._id);
  if (d._hasRoot) {
    lines(d._root._attributes, "ref:" + d._root._id);
    for (const ReferenceSpec& c : d._components) lines(c._attributes, "ref:" + c._id);
  }
  if (d._type == "CATAnalysis") lines(d._manager, "manager");
  if (d._type == "CATDrawing") lines(d._drawingRoot, "drawing");
  return out;
}

// ---- Reading the world: parameters ----------------------------------------------------------

std::vector<ParameterRecord> parameters(CATDocument* document) {
  std::vector<ParameterRecord> out;
  if (!document) return out;
  DocumentData& d = Access::data(document);
  auto walk = [&](CATModelPublishing* publisher, const std::string& name) {
    if (!publisher) return;
    // A std::function is needed because the lambda calls itself by name.
    std::function<void(CATModelPublishing*, const std::string&, int)> visit =
        [&](CATModelPublishing* p, const std::string& by, int depth) {
          // Stops sets that publish each other from recursing without end; parameters nested
          // deeper than this aren't reported.
          if (depth > 64) return;
          for (const CATISpecObject_var& child : p->published()) {
            // A nested feature isn't reported itself: its children are, under its name instead of
            // the outer one. A child that is neither a feature nor a parameter is skipped.
            if (auto* set = dynamic_cast<CATModelFeature*>(child.get())) {
              visit(set, utf8(set->name()), depth + 1);
            } else if (auto* parameter = dynamic_cast<CATModelParameter*>(child.get())) {
              ParameterRecord r;
              r.publisher = by;
              r.name = utf8(parameter->Name());
              r.type = utf8(parameter->type());
              r.shown = utf8(parameter->Show());
              r.valued = parameter->IsSet() != 0;
              r.locked = parameter->IsLocked() != 0;
              r.shownToUser = parameter->IsShownToUser() != 0;
              r.access = parameter->GetUserAccess();
              // Whatever the element type, the values are returned as text, in the form
              // listOfValues() takes them.
              if (Attribute* list = parameter->attributes().find("ListOfValues")) {
                for (const CATUnicodeString& t : list->texts) r.listOfValues.push_back(utf8(t));
                for (double v : list->reals) r.listOfValues.push_back(numberText(v));
                for (int v : list->integers) r.listOfValues.push_back(std::to_string(v));
              }
              out.push_back(r);
            }
          }
        };
    visit(publisher, name, 0);
  };
  if (d.feature) walk(d.feature, utf8(d.feature->name()));
  // Features that have a publisher are reached through it, so starting from them here as well
  // would report their parameters twice. The document's own feature has just been walked.
  for (CATModelFeature* f : allFeatures(document))
    if (f != d.feature && !f->publishedBy()) walk(f, utf8(f->name()));
  // A reference can publish in two places: directly, reported under its part number, and through
  // its property publisher, reported as "Bracket\Properties" for a part number "Bracket".
  for (CATAsmProduct* reference : d.references) {
    ReferenceData* r = reference->ref();
    if (!r) continue;
    walk(reference, utf8(r->partNumber));
    walk(r->publisher, utf8(r->partNumber) + "\\Properties");
  }
  // These have fixed names in the records; walk() returns at once when the document has no such
  // publisher.
  walk(d.analysisManager, "Analysis Manager");
  walk(d.drawing, "Drawing");
  return out;
}

}  // namespace catmodel
