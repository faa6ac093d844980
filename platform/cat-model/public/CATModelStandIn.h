// The test's side of the CATIA model: build a world of documents in a few
// lines, change it, make objects fail, register scripts, and read back what
// the stand-in saw.
//
//   catmodel::SessionBuilder b(dir());
//   auto& bolt = b.part("Bolt.CATPart");
//   auto& sub = b.product("Sub.CATProduct");
//   sub.instance(bolt).translated(10, 0, 0);            // "Bolt.1"
//   auto& top = b.product("Top.CATProduct");
//   top.instance(sub, "Sub.1").flexible();
//   top.instance(b.part("Bracket.CATPart")).visualisation();
//   top.component("Housing").shapeRep("Default", b.cgr("Housing.cgr"));
//   b.part("Bolt.CATPart").sideFile("<DatFileVersion>\n2\n</DatFileVersion>\n");
//   b.build();                                          // writes the files, opens Top
//   CATIProduct* bolt1 = catmodel::findProduct(b.document(top), "Sub.1/Bolt.1");
//
// build() writes every document as a file of the stand-in's format below the
// builder's folder, replaces any session by a new one and opens the documents
// given to open() (by default those no other document uses), which loads what
// they use, and clears the records (events() shows what came after). Everything
// the builder describes can also be had by opening the files it wrote.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CATAutomationTypes.h"
#include "CATMathTransformation.h"
#include "WinTypes.h"

class CATBaseUnknown;
class CATDocument;
class CATFrmEditor;
class CATIProduct;
class CATPathElement;
class CATSession;

namespace catmodel {

class ChapterSpec;
class DesignTableSpec;
class DocumentSpec;
class InstanceSpec;
class ReferenceSpec;
class SessionBuilder;

// Mass properties in SI units (kilograms, metres): centre 3 numbers, matrix the
// 3x3 inertia matrix row by row.
struct Inertia {
  double density = 0, mass = 0, volume = 0, wetArea = 0;
  std::vector<double> centre = std::vector<double>(3, 0.0);
  std::vector<double> matrix = std::vector<double>(9, 0.0);
};

// A knowledge parameter a feature publishes (FeatureSpec::publish).
class ParameterSpec {
 public:
  ParameterSpec() = default;
  ParameterSpec(const ParameterSpec&) = delete;
  ParameterSpec& operator=(const ParameterSpec&) = delete;
  // The user access mode (CATICkeParm: 1 read-only, 3 read-write, the default, 4 user).
  ParameterSpec& access(int mode);
  ParameterSpec& locked(bool locked = true);
  ParameterSpec& shownToUser(bool shown = true);
  // Its list of values (the attribute "ListOfValues"): texts for "String" and
  // "Boolean", integers for "Integer", reals for "Real" and the magnitudes (a
  // magnitude's in its storage unit).
  ParameterSpec& listOfValues(const std::vector<std::string>& values);

 private:
  friend class FeatureSpec;
  friend class SessionBuilder;
  std::string _type, _name, _value;
  bool _set = true, _locked = false, _shown = false, _hasList = false;
  int _access = 3;
  std::vector<std::string> _list;
};

// A feature of a document's specification (a body, a feature of the root or
// of an applicative container, a component of another feature, an extension
// of a product, a linked document of an analysis, a parameter set, a process),
// the specification attributes of a product reference (ReferenceSpec::attributes),
// or a document's analysis manager or drawing root. Attribute kinds:
// CATISpecAttrAccess.h.
class FeatureSpec {
 public:
  FeatureSpec() = default;
  FeatureSpec(const FeatureSpec&) = delete;
  FeatureSpec& operator=(const FeatureSpec&) = delete;
  // Typed attributes with a value (a second one of the same name replaces it).
  FeatureSpec& attribute(const std::string& name, const std::string& value);  // tk_string
  FeatureSpec& attribute(const std::string& name, const char* value);         // tk_string
  FeatureSpec& attribute(const std::string& name, int value);                 // tk_integer
  FeatureSpec& attribute(const std::string& name, double value);              // tk_double
  FeatureSpec& attribute(const std::string& name, bool value);                // tk_boolean
  // An attribute of that kind without a value.
  FeatureSpec& unsetAttribute(const std::string& name, int kind);
  // tk_specobject: another feature of the same document.
  FeatureSpec& attribute(const std::string& name, FeatureSpec& feature);
  // tk_specobject holding a knowledge parameter (CATICkeParm and
  // CATISpecObject) named as the attribute, of the type ("String", "Real",
  // "Integer", "Boolean", "Length", "Angle", "Mass", ...; value as the
  // parameter stores it: a magnitude in its storage unit, metres or radians).
  FeatureSpec& parameter(const std::string& name, const std::string& type, const std::string& value);
  // The same, the parameter without value.
  FeatureSpec& unsetParameter(const std::string& name, const std::string& type);
  // tk_list of features of the same document.
  FeatureSpec& list(const std::string& name, const std::vector<FeatureSpec*>& features);
  // tk_external: a link to the document; it stores the target's storage name
  // followed by the extra texts (in this order: moreStored first when
  // storedFirst). A link resolves when its target is loaded (or, in mode 0, when
  // the file exists) and keeps the target loaded once resolved.
  FeatureSpec& link(const std::string& name, const DocumentSpec& target,
                    const std::vector<std::string>& moreStored = {}, bool storedFirst = false);
  // A link to a storage name (a file that may not exist), storing exactly these texts.
  FeatureSpec& link(const std::string& name, const std::string& targetStorageName,
                    const std::vector<std::string>& stored);

  // A component feature (GetComponents, CATIDescendants of its father).
  FeatureSpec& component(const std::string& lateType, const std::string& name);
  // Mass properties (CATIInertia) and the material applied (CATIMaterialSupport).
  FeatureSpec& inertia(const Inertia& data);
  FeatureSpec& material(const std::string& name);
  // Needs an update (IsUpToDate 0).
  FeatureSpec& outdated();
  // When it was last built (CATISpecObject::GetTimeStamp: seconds since 1970).
  FeatureSpec& timeStamp(long long secondsSince1970);
  // The feature another one stands for (GetResult).
  FeatureSpec& result(FeatureSpec& feature);
  // Answers CATIMechanicalFeature (bodies and the part feature do anyway).
  FeatureSpec& mechanical();
  // A feature of a catalog's startup (CATOsmSUHandler, catmodel::defineStartup).
  FeatureSpec& catalog(const std::string& catalogName, const std::string& clientId);
  // An extension (CATIOsmExtendable) of the product: of a reference, or of an
  // instance (stored in the document of the instance's father: build this
  // feature in that document). Give the catalog too.
  FeatureSpec& extends(ReferenceSpec& reference);
  FeatureSpec& extends(InstanceSpec& instance);

  // ---- Knowledge (what the feature publishes, in order) ----
  // A parameter set (late type "ParameterSet") of this feature's container that
  // this feature publishes and keeps in its list attribute "_AttrForLiterals"
  // (the analysis manager and the drawing root keep it nowhere: the container's
  // members show it).
  FeatureSpec& parameterSet(const std::string& name);
  // A knowledge parameter this feature (a parameter set, ...) publishes: its full
  // name ("ItemID"; a path such as "Mesh.1\Size" names one of a sub-feature),
  // type ("String", "Integer", "Boolean", "Real", "Length", ...) and value as the
  // parameter stores it ("true"/"false"; a magnitude's in its storage unit).
  ParameterSpec& publish(const std::string& fullName, const std::string& type, const std::string& value);
  ParameterSpec& publishUnset(const std::string& fullName, const std::string& type);
  // A design table of the document that this feature publishes inside its
  // relation set (a set of late type "RelationSet" named "Relations", made
  // once): how processes and the analysis manager hold theirs, and a part's root
  // product (ReferenceSpec::attributes) its own.
  DesignTableSpec& designTable(const std::string& name, const std::string& sourcePath);

  const std::string& id() const { return _id; }

  // (The builder's record of an attribute.)
  struct AttributeSpec {
    std::string name;
    int kind = 0;
    bool set = false;
    std::vector<std::string> values;  // the value's text; features: ids; links: target then stored texts
  };

 private:
  friend class DocumentSpec;
  friend class ReferenceSpec;
  friend class SessionBuilder;
  AttributeSpec& put(const std::string& name, int kind);
  DocumentSpec* _document = nullptr;
  std::string _id, _role, _container, _lateType, _name, _father, _material, _result, _catalog, _client;
  std::string _baseRef, _baseInstance;
  long long _timeStamp = 0;
  bool _extension = false, _outdated = false, _mechanical = false, _hasInertia = false;
  Inertia _inertia;
  std::vector<AttributeSpec> _attributes;
  // Published children in order: a set's id, "table:<name>" for a design
  // table, or empty for the next of _parameters.
  std::vector<std::string> _published;
  FeatureSpec& set(const std::string& lateType, const std::string& name);
  std::deque<ParameterSpec> _parameters;
};

// A design table of a document (DocumentSpec::designTable, FeatureSpec::designTable).
// Its file is any file of the test (SessionBuilder::tableFile, workbook).
class DesignTableSpec {
 public:
  DesignTableSpec() = default;
  DesignTableSpec(const DesignTableSpec&) = delete;
  DesignTableSpec& operator=(const DesignTableSpec&) = delete;
  // The column of that heading drives the parameter of that full name that a
  // publisher of the owner document publishes (the table's own document by
  // default). The association's name defaults to the parameter's path name:
  // the owner's part number, "\" and the full name (CATICkeParm::GetPathName).
  DesignTableSpec& drives(const std::string& column, const std::string& parameterFullName,
                          const std::string& name = "");
  DesignTableSpec& drives(const std::string& column, const DocumentSpec& owner,
                          const std::string& parameterFullName, const std::string& name = "");
  // The current configuration (default 1).
  DesignTableSpec& configuration(int current);

 private:
  friend class DocumentSpec;
  friend class FeatureSpec;
  friend class SessionBuilder;
  struct Association {
    std::string name, column, owner, parameter;
  };
  DocumentSpec* _document = nullptr;
  std::string _name, _path;
  int _configuration = 1;
  std::vector<Association> _associations;
};

// A chapter of a catalog document (DocumentSpec::chapter): its descriptions in order.
class ChapterSpec {
 public:
  ChapterSpec() = default;
  ChapterSpec(const ChapterSpec&) = delete;
  ChapterSpec& operator=(const ChapterSpec&) = delete;
  // A description of an object of the document: its root product (objectName
  // empty or its part number) or a feature of that name (CATICatalogDescription.h).
  ChapterSpec& describes(const std::string& name, const DocumentSpec& document,
                         const std::string& objectName = "");
  // The same for a storage name (a file that may not exist).
  ChapterSpec& describes(const std::string& name, const std::string& storageName,
                         const std::string& objectName = "");
  // A description of a chapter of this catalog or of another one.
  ChapterSpec& describesChapter(const std::string& name, const ChapterSpec& chapter);
  // A description of keywords only (no document).
  ChapterSpec& keywords(const std::string& name);

 private:
  friend class DocumentSpec;
  friend class SessionBuilder;
  struct Description {
    std::string name, kind, target, object;
  };
  DocumentSpec* _document = nullptr;
  std::string _name;
  std::vector<Description> _descriptions;
};

// A view of a sheet.
class ViewSpec {
 public:
  ViewSpec() = default;
  ViewSpec(const ViewSpec&) = delete;
  ViewSpec& operator=(const ViewSpec&) = delete;
  // The document the view shows (GetLinkedObject resolves it when it is loaded;
  // the drawing keeps it loaded).
  ViewSpec& shows(const DocumentSpec& document);
  ViewSpec& shows(const std::string& storageName);
  // The host's view type (CATIView::GetViewType; default 1).
  ViewSpec& type(int viewType);
  ViewSpec& outdated();
  ViewSpec& locked();

 private:
  friend class SessionBuilder;
  std::string _name, _shown;
  int _type = 1;
  bool _outdated = false, _locked = false;
  friend class SheetSpec;
};

// A sheet of a drawing, in the drawing's order.
class SheetSpec {
 public:
  SheetSpec() = default;
  SheetSpec(const SheetSpec&) = delete;
  SheetSpec& operator=(const SheetSpec&) = delete;
  // The drawing format ("A4 ISO", ...); none by default (CATIDftSheetFormat refused).
  SheetSpec& format(const std::string& name);
  // 0 portrait, 1 landscape (CATSheetOrientation, CatPaperOrientation).
  SheetSpec& orientation(int value);
  // A detail sheet (CATIDftSheet::IsDetail).
  SheetSpec& detail();
  SheetSpec& paperSize(int catPaperSize);
  SheetSpec& scale(double value);
  ViewSpec& view(const std::string& name);

 private:
  friend class DocumentSpec;
  friend class SessionBuilder;
  std::string _name, _format;
  int _orientation = 0, _paperSize = -1;
  double _scale = 1.0;
  bool _detail = false;
  std::deque<ViewSpec> _views;
};

// A product's entry in a scene.
class SceneProductSpec {
 public:
  SceneProductSpec() = default;
  SceneProductSpec(const SceneProductSpec&) = delete;
  SceneProductSpec& operator=(const SceneProductSpec&) = delete;
  // The product's position in the scene, relative to its father (12 numbers,
  // CATMathTransformation order); without it the scene keeps the product where
  // the assembly puts it.
  SceneProductSpec& at(const std::vector<double>& coefficients);
  SceneProductSpec& at(const CATMathTransformation& position);
  SceneProductSpec& hidden(bool hidden = true);

 private:
  friend class SceneSpec;
  friend class SessionBuilder;
  std::string _path;
  bool _hidden = false, _positioned = false;
  double _position[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

// A scene of a product document (its root product's "ScenesCollection").
class SceneSpec {
 public:
  SceneSpec() = default;
  SceneSpec(const SceneSpec&) = delete;
  SceneSpec& operator=(const SceneSpec&) = delete;
  // A product of the scene by its instance path below the root ("Sub.1/Bolt.1");
  // a product not listed is not in the scene.
  SceneProductSpec& product(const std::string& instancePath);

 private:
  friend class DocumentSpec;
  friend class SessionBuilder;
  std::string _name;
  bool _full = true;
  std::deque<SceneProductSpec> _products;
};

// An instance of a reference below a father.
class InstanceSpec {
 public:
  InstanceSpec() = default;
  InstanceSpec(const InstanceSpec&) = delete;
  InstanceSpec& operator=(const InstanceSpec&) = delete;
  InstanceSpec& name(const std::string& instanceName);
  InstanceSpec& description(const std::string& text);
  InstanceSpec& at(const CATMathTransformation& placement);
  InstanceSpec& at(const std::vector<double>& coefficients);  // 12 numbers
  InstanceSpec& translated(double x, double y, double z);
  // Show attribute 1 (hidden); showAttribute sets any value (0 and 2 shown, 1 and 3 hidden).
  InstanceSpec& hidden(bool hidden = true);
  InstanceSpec& showAttribute(int value);
  InstanceSpec& flexible(bool flexible = true);
  // The host work mode, 0 visualisation .. 3 design (default); any number is kept.
  InstanceSpec& workMode(int hostMode);
  // Work mode 0: only the cgr cache file of the part is loaded (written by the
  // builder as <cache folder>/cgr/<file name>.cgr unless cgrCache says where).
  InstanceSpec& visualisation();
  InstanceSpec& cgrCache(const std::string& path);
  InstanceSpec& activeShape(const std::string& shapeName);
  // A ghost link: the father's document still records this many children
  // below the instance that its reference no longer has (GetChildrenCount of
  // the instance counts them, the reference's does not).
  InstanceSpec& ghostChildren(int count);
  // The instance's own specification attributes (CATISpecAttrAccess on the
  // instance's products), kept in its father's document.
  FeatureSpec& attributes() { return _attributes; }

  const std::string& instanceName() const { return _name; }

 private:
  friend class SessionBuilder;
  friend class ReferenceSpec;
  friend class FeatureSpec;
  ReferenceSpec* _father = nullptr;
  DocumentSpec* _document = nullptr;    // the instanced document, or
  ReferenceSpec* _component = nullptr;  // the instanced component of the father's document
  std::string _name, _description, _activeShape, _cgr;
  double _placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  int _show = 0, _mode = 3, _ghosts = 0;
  bool _flexible = false;
  FeatureSpec _attributes;
};

// A product reference: the root of a document, or a component living in it.
class ReferenceSpec {
  friend class DesignTableSpec;

 public:
  ReferenceSpec() = default;
  ReferenceSpec(const ReferenceSpec&) = delete;
  ReferenceSpec& operator=(const ReferenceSpec&) = delete;
  ReferenceSpec& partNumber(const std::string& partNumber);
  // The reference's own description.
  ReferenceSpec& description(const std::string& text);
  // The PDM properties (CATIPrdProperties); source 0 unknown, 1 made, 2 bought.
  ReferenceSpec& definition(const std::string& text);
  ReferenceSpec& revision(const std::string& text);
  ReferenceSpec& nomenclature(const std::string& text);
  ReferenceSpec& descriptionRef(const std::string& text);
  ReferenceSpec& source(int source);
  // User properties, under the full name "<part number>\Properties\<name>".
  ReferenceSpec& property(const std::string& name, const std::string& value);  // String
  ReferenceSpec& property(const std::string& name, const char* value);         // String
  ReferenceSpec& property(const std::string& name, bool value);                // Boolean
  ReferenceSpec& property(const std::string& name, int value);                 // Integer
  ReferenceSpec& property(const std::string& name, double value);              // Real
  // A property of a type that has no value.
  ReferenceSpec& unsetProperty(const std::string& name, const std::string& type);
  // A shape representation; the type defaults to the file's document type.
  ReferenceSpec& shapeRep(const std::string& name, const DocumentSpec& file, const std::string& type = "");
  ReferenceSpec& shapeRep(const std::string& name, const std::string& path, const std::string& type);
  // The representation's document is loaded as this cgr cache file instead.
  ReferenceSpec& shapeRepLoadedAs(const std::string& name, const DocumentSpec& cache);
  ReferenceSpec& defaultRep(const std::string& name);
  // A part's own representation name (default "Default").
  ReferenceSpec& masterRepName(const std::string& name);
  // The feature type of the reference's products (default "ASMPRODUCT", of no
  // super type): an arrangement run, an area, ...
  ReferenceSpec& featureType(const std::string& lateType, const std::string& superType);
  // The reference's specification attributes (CATISpecAttrAccess on the reference).
  FeatureSpec& attributes() { return _attributes; }
  // An electrical product (CATIElecAttrAccess): attributes in order, each with a
  // knowledge value of the type ("Length", "Real", "String", ...; value as the
  // parameter stores it, a magnitude in its storage unit: metres).
  ReferenceSpec& electrical(const std::string& name, const std::string& type, const std::string& value);
  // An electrical attribute without knowledge value: the value is the
  // specification attribute of that name (attributes()).
  ReferenceSpec& electricalAttribute(const std::string& name);
  // Electrical, with no attributes (yet).
  ReferenceSpec& electrical();
  // A publication of the reference (CATIPrdObjectPublisher) publishing a
  // feature of its document; without feature, one whose object is gone.
  ReferenceSpec& publication(const std::string& name, const FeatureSpec& feature);
  ReferenceSpec& publication(const std::string& name);

  // An instance of a document's root; the name defaults to "<part number>.<n>".
  InstanceSpec& instance(DocumentSpec& child, const std::string& name = "");
  // An instance of a component of this reference's document.
  InstanceSpec& instance(ReferenceSpec& component, const std::string& name = "");
  // A new component reference in this reference's document (a product without a
  // file of its own), not instanced yet.
  ReferenceSpec& newComponent(const std::string& partNumber);
  // The same, instanced here once.
  ReferenceSpec& component(const std::string& partNumber, const std::string& instanceName = "");

  DocumentSpec& document() const { return *_document; }
  const std::string& getPartNumber() const { return _partNumber; }

 private:
  friend class SessionBuilder;
  friend class DocumentSpec;
  friend class FeatureSpec;
  struct Property {
    std::string type, name, value;
    bool set;
  };
  struct RepSpec {
    std::string name, type, path, cache;
  };
  std::string uniqueName(const std::string& partNumber) const;
  DocumentSpec* _document = nullptr;
  std::string _id, _partNumber, _description, _defaultRep, _masterName = "Default";
  std::string _featureType, _superType;
  std::string _definition, _revision, _nomenclature, _descriptionRef;
  int _source = 0;
  std::vector<Property> _properties;
  std::vector<RepSpec> _reps;
  std::deque<InstanceSpec> _instances;
  FeatureSpec _attributes;
  bool _electrical = false;
  std::vector<Property> _elec;                                     // type empty: no knowledge value
  std::vector<std::pair<std::string, std::string>> _publications;  // name, feature id
};

// A document: its file, its type and its root reference.
class DocumentSpec {
  friend class DesignTableSpec;

 public:
  DocumentSpec() = default;
  DocumentSpec(const DocumentSpec&) = delete;
  DocumentSpec& operator=(const DocumentSpec&) = delete;
  // ---- The root reference ----
  DocumentSpec& partNumber(const std::string& partNumber);
  DocumentSpec& description(const std::string& text);
  // The root's PDM properties (ReferenceSpec).
  DocumentSpec& definition(const std::string& text) {
    _root.definition(text);
    return *this;
  }
  DocumentSpec& revision(const std::string& text) {
    _root.revision(text);
    return *this;
  }
  DocumentSpec& nomenclature(const std::string& text) {
    _root.nomenclature(text);
    return *this;
  }
  DocumentSpec& descriptionRef(const std::string& text) {
    _root.descriptionRef(text);
    return *this;
  }
  DocumentSpec& source(int source) {
    _root.source(source);
    return *this;
  }
  template <class T>
  DocumentSpec& property(const std::string& name, T value) {
    _root.property(name, value);
    return *this;
  }
  DocumentSpec& shapeRep(const std::string& name, const DocumentSpec& file, const std::string& type = "");
  DocumentSpec& defaultRep(const std::string& name);
  InstanceSpec& instance(DocumentSpec& child, const std::string& name = "") {
    return _root.instance(child, name);
  }
  InstanceSpec& instance(ReferenceSpec& component, const std::string& name = "") {
    return _root.instance(component, name);
  }
  ReferenceSpec& newComponent(const std::string& partNumber) { return _root.newComponent(partNumber); }
  ReferenceSpec& component(const std::string& partNumber, const std::string& instanceName = "") {
    return _root.component(partNumber, instanceName);
  }
  ReferenceSpec& root() { return _root; }

  // ---- The document ----
  // The part feature's name (part documents; default: the part number).
  DocumentSpec& featureName(const std::string& name);
  // A design table where the host keeps one for the document's kind: in the
  // relation set of a part's root product or of an analysis's manager,
  // otherwise (products, drawings, ...) in the root container only; a process
  // keeps its own (FeatureSpec::designTable). Every table is a member of its
  // document's root container (CATIContainer::ListMembersHere("CATIDesignTable")).
  DocumentSpec& designTable(const std::string& name, const std::string& sourcePath);
  DesignTableSpec& table(const std::string& name, const std::string& sourcePath);
  // ---- Catalogs ----
  // A chapter of a catalog document, in order: the first is the root chapter
  // (CATICatalogChapterFactory of the root container).
  ChapterSpec& chapter(const std::string& name);
  // ---- Links between documents ----
  // A multi-model link of the document: in its link container ("CATXDocLinkCont",
  // made once), a repository ("CATXDLRepository") whose link "Context" points to
  // the context document and whose list "Inputs" holds one input per
  // publication name (string attribute "PubName"). The repository.
  FeatureSpec& multiModelLink(const DocumentSpec& context, const std::vector<std::string>& publications);
  // An electrical flattening link of the document to the product it was
  // flattened from: in the container "CATElecBehaviourCont" (made once), a
  // link manager ("CATSpecXMan", "Flattening.<n>") whose result is a carrier
  // ("CATElecLinkCarrier") with the link "_Elec_Fmbd_Link" to the source. The
  // carrier. (The host reads such links only from an electrical product: give
  // the root the attribute "_Elec_Type".)
  FeatureSpec& flattenedFrom(const DocumentSpec& source);
  FeatureSpec& flattenedFrom(const std::string& sourceStorageName);
  // No document descriptor (GetDocumentDescriptor fails).
  DocumentSpec& withoutDescriptor();
  // The side file "<file>.dat" with this text (lines end with "\n"; written with CR LF).
  DocumentSpec& sideFile(const std::string& text);
  // Bytes of a CATIA document file that the file carries after its records
  // (a line "hostBytes"), as given: the readers of document bytes (the link
  // scanner) find them there, the stand-in ignores them and a save drops them.
  DocumentSpec& hostBytes(const std::string& bytes);
  // The last-write time of the document's file (seconds since 1970, UTC),
  // set after the build wrote it, so that a side file can name that time.
  DocumentSpec& lastWritten(long long secondsSince1970);
  // Unsaved changes after the build.
  DocumentSpec& modified();
  // Stored in the folder of a DLName (SessionBuilder::dlName); its storage name is
  // the DLName form U+0001 U+0002 "\" <dlName> "\" <file name>.
  DocumentSpec& inDLName(const std::string& dlName);
  // A new document that was never saved: no file, the storage name is the bare
  // file name.
  DocumentSpec& unsaved();

  // ---- Specification ----
  // The part feature (part documents): attributes, mass properties, material.
  FeatureSpec& partFeature() { return _part; }
  // The part's mass properties (its part feature's; its products answer them too)
  // and material.
  DocumentSpec& inertia(const Inertia& data);
  DocumentSpec& material(const std::string& name);
  // A body of the part (root container, in order: the first is the main body);
  // the late type of another body kind the part request lists with its bodies
  // ("CATCompStacking", a composites stacking).
  FeatureSpec& body(const std::string& name, const std::string& lateType = "Body");
  // A feature of the root container (container "") or of an applicative container.
  FeatureSpec& feature(const std::string& lateType, const std::string& name,
                       const std::string& container = "");
  // An applicative container (CATGetApplicativeContainer, the compound
  // container's members): "MSKContainer", "CATElecBehaviourCont", ...
  DocumentSpec& container(const std::string& name, const std::string& lateType = "CATFeatCont");
  // ---- Drawings ----
  // A sheet, in the drawing's order; the first is the current sheet unless
  // currentSheet says otherwise.
  SheetSpec& sheet(const std::string& name);
  DocumentSpec& currentSheet(const std::string& name);
  // CatDrawingStandard (default catISO 1).
  DocumentSpec& standard(int value);
  // ---- Product documents ----
  // A scene of the root product; full (catSceneFull) or partial.
  SceneSpec& scene(const std::string& name, bool full = true);
  // ---- Analysis documents ----
  // A linked document of the analysis (CATISamDocumentManager), in order: a
  // feature whose link attribute "LinkedDocument" points to the document. The
  // linked documents are loaded with the analysis (missing files are not).
  FeatureSpec& analysisLink(const std::string& name, const DocumentSpec& target);
  FeatureSpec& analysisLink(const std::string& name, const std::string& storageName);
  // The analysis manager (CATISamAnalysisContainer), as a publisher of
  // parameter sets and parameters (only the knowledge calls of FeatureSpec apply).
  FeatureSpec& analysisManager();
  // ---- Drawings ----
  // The drawing root (CATIDftDocumentServices), as a publisher in the same way.
  FeatureSpec& drawingRoot();
  // ---- Process documents ----
  // A process (CATISPPProcessContainer::GetProcessList, in order): a feature of
  // the root container that publishes parameter sets and parameters.
  FeatureSpec& process(const std::string& name);
  // ---- Knowledge ----
  // A parameter set of the document's root container that nothing publishes (an
  // attribute can hold it: FeatureSpec::list, FeatureSpec::attribute).
  FeatureSpec& parameterSet(const std::string& name);

  // The storage name the document has in the session.
  std::string storageName() const;
  // Where its file is (a path of the test's file system).
  std::string filePath() const;
  const std::string& fileName() const { return _fileName; }
  const std::string& type() const { return _type; }

 private:
  friend class SessionBuilder;
  friend class ReferenceSpec;
  friend class FeatureSpec;
  SessionBuilder* _builder = nullptr;
  std::string _fileName, _type, _featureName, _sideFile, _dlName, _hostBytes;
  bool _hasRoot = false, _descriptor = true, _modified = false, _unsaved = false, _hasSideFile = false;
  bool _hasHostBytes = false;
  long long _lastWritten = -1;
  ReferenceSpec _root;
  std::deque<ReferenceSpec> _components;
  std::deque<DesignTableSpec> _designTables;
  std::deque<ChapterSpec> _chapters;
  DesignTableSpec& newTable(const std::string& name, const std::string& sourcePath);
  FeatureSpec& flatteningCarrier();
  FeatureSpec& newFeature(const std::string& role, const std::string& lateType, const std::string& name,
                          const std::string& container);
  FeatureSpec _part;
  std::deque<FeatureSpec> _features;  // in creation order (components after their father)
  std::vector<std::pair<std::string, std::string>> _containers;  // name, late type
  std::deque<SheetSpec> _sheets;
  std::string _currentSheet;
  int _standard = 1;
  std::deque<SceneSpec> _scenes;
  FeatureSpec _manager, _drawingRoot;
};

class SessionBuilder {
 public:
  // Files go below the folder (which must exist).
  explicit SessionBuilder(const std::string& folder);
  SessionBuilder(const SessionBuilder&) = delete;
  SessionBuilder& operator=(const SessionBuilder&) = delete;

  // A document file below the folder (sub-folders allowed: "a/b/Bracket.CATPart").
  // The same name gives the same spec. Part and product documents have a root
  // product whose part number is the file name without extension.
  DocumentSpec& part(const std::string& fileName);
  DocumentSpec& product(const std::string& fileName);
  DocumentSpec& cgr(const std::string& fileName);
  // Any type; by default the type is taken from the extension (".CATDrawing",
  // ".catalog", ".model", ".CATShape", ".wrl", ".jt", ...; otherwise "model").
  // Process documents have a root product too: its instances are the products
  // of the process (CATISPPProcessContainer::GetAllProducts).
  DocumentSpec& document(const std::string& fileName, const std::string& type = "");

  // Defines a DLName whose folder is below the builder's folder.
  SessionBuilder& dlName(const std::string& name, const std::string& subFolder);
  // Where visualisation instances find their cgr cache files (default "<folder>/cache").
  SessionBuilder& cacheFolder(const std::string& path);
  // A document to open at build (default: the documents no other one uses).
  SessionBuilder& open(DocumentSpec& document);
  // Any other file below the folder (binary, as given).
  SessionBuilder& file(const std::string& relativePath, const std::string& bytes);
  // A design table's file below the folder, written at once (also after the
  // build, to change it) as a text file: rows of cells, the first row the
  // column headings. Its path.
  std::string tableFile(const std::string& relativePath, const std::vector<std::vector<std::string>>& rows);
  // A workbook (".xls", ".xlsx", ".xlsm"): its sheets in order and the active one (from 1).
  struct SheetRows {
    std::string name;
    std::vector<std::vector<std::string>> rows;
  };
  std::string workbook(const std::string& relativePath, const std::vector<SheetRows>& sheets, int active = 1);
  SessionBuilder& sessionName(const std::string& name);

  // Writes the files, replaces the session, opens the documents. Returns the session.
  CATSession* build();

  // After build: the loaded document of a spec (null when it is not loaded).
  CATDocument* document(const DocumentSpec& spec) const;
  const std::string& folder() const { return _folder; }
  std::string cgrCachePath(const DocumentSpec& part) const;

 private:
  friend class DocumentSpec;
  friend class ReferenceSpec;
  DocumentSpec& add(const std::string& fileName, const std::string& type, bool hasRoot);
  std::string text(const DocumentSpec& spec) const;
  std::string instanceLines(const InstanceSpec& instance, const ReferenceSpec& father) const;
  std::string specText(const DocumentSpec& spec) const;
  std::string knowledgeText(const DocumentSpec& spec) const;
  std::string _folder, _cache, _sessionName = "CATIA";
  std::deque<DocumentSpec> _documents;
  std::map<std::string, std::string> _dlNames;
  std::vector<std::pair<std::string, std::string>> _files;
  std::vector<DocumentSpec*> _open;
};

// ---- Reading the world ----
CATDocument* findDocument(const std::string& storageName);
// The product at a path of instance names below the document's root, "/"
// between names ("" is the root itself); borrowed (the model holds it). Null
// when there is none.
CATIProduct* findProduct(CATDocument* document, const std::string& instancePath);
// Whether the two objects are the same product as the specification tree
// shows it: the same reference, or the same instance below the same father,
// from whichever assembly level each was reached. False unless both are products.
bool sameProduct(CATBaseUnknown* a, CATBaseUnknown* b);
// The extensions of the product (CATIOsmExtendable), as CATISpecObject; borrowed.
std::vector<CATBaseUnknown*> extensionsOf(CATBaseUnknown* product);
// A design table of the document by name (borrowed), null when none.
CATBaseUnknown* findDesignTable(CATDocument* document, const std::string& name);
// A chapter of a catalog by name (borrowed, CATICatalogChapter), null when none.
CATBaseUnknown* findChapter(CATDocument* document, const std::string& name);
// A feature of the document by name (the part feature, bodies, features of any
// container, analysis links), as CATISpecObject; borrowed, null when none.
CATBaseUnknown* findFeature(CATDocument* document, const std::string& name);
// A selection path (counted): the document's root product, the products along
// the instance path, then the feature or design table of that name of the
// last product's part (none when featureName is empty). A document without
// root product gives a path holding the document itself; a process document's
// path starts with its product list (late type "CATProductListPPR") in place
// of the root product. Null when a name is not found.
CATPathElement* pathTo(CATDocument* document, const std::string& instancePath,
                       const std::string& featureName = "");
// The knowledge parameters the publishers of a document publish: the part
// feature's, the features' (parameter sets, processes), the product
// references' and their user properties', the analysis manager's, the
// drawing's; each publisher's in order.
struct ParameterRecord {
  std::string publisher;  // the name of the set or object that publishes it
  std::string name;       // the full name
  std::string type;
  std::string shown;  // CATICkeParm::Show
  bool valued = true, locked = false, shownToUser = false;
  int access = 3;
  std::vector<std::string> listOfValues;  // "ListOfValues", numbers as the model writes them
};
std::vector<ParameterRecord> parameters(CATDocument* document);
// Storage names of the loaded documents, in session order.
std::vector<std::string> documentsInSession();
int lockCount(CATDocument* document);
// The editors CATIIniInteractiveSession::Open made, in order.
std::vector<CATFrmEditor*> editors();

// What the model was asked to do, in order. kind: "open" (document: the storage
// name asked for), "save", "saveAs" (path, format), "remove", "update" (document:
// the product's instance name), "setWorkMode" (format: the mode as text),
// "setDocEnvironment" (format: the environment's name).
struct Event {
  std::string kind, document, path, format;
  HRESULT result = S_OK;
};
std::vector<Event> events();
std::vector<Event> events(const std::string& kind);

// ---- Faults ----
// The object (any interface of a model object) stops answering the interface.
void refuseInterface(CATBaseUnknown* object, const char* interfaceName);
// The operation (named as in its interface) returns result instead of working.
void failCall(CATBaseUnknown* object, const char* operation, HRESULT result = E_FAIL);
// The operation throws the host's CATError with this message.
void throwOnCall(CATBaseUnknown* object, const char* operation, const std::string& message);
void clearFaults(CATBaseUnknown* object);
// CATCreateInstance of that component fails (until reset()).
void refuseComponent(const std::string& componentName);

// ---- Scripts ----
struct ScriptCall {
  std::string library, program, function;
  int libraryType = 0;
  std::vector<std::string> arguments;  // BSTRs in UTF-8, numbers as decimal text
  bool allowUI = true;
  HRESULT result = S_OK;
};
// What a script does: it may write files, start commands (CATAfrStartCommand),
// drive the system through the automation objects (a part's customer factory:
// CATIAPart::GetCustomerFactory), run the host's event loop (catloop), and
// sets the script's result. A script runs only when its program file exists
// in its folder, as the host's engine does.
typedef std::function<HRESULT(const ScriptCall& call, CATVariant& result)> ScriptBody;
// Registers what the function of the program file in that folder does. The
// folder is compared as the file system sees it: either separator, no
// trailing one. This is the one registry of the host's script engine: tests
// and the stand-in host (for the sample installation's scripts) register here.
void registerScript(const std::string& folder, const std::string& programFileName,
                    const std::string& function, ScriptBody body);
// Registers what the program file of that name does in any folder and for any
// function; a registration of the folder, file and function comes first.
void registerScript(const std::string& programFileName, ScriptBody body);
// The runs in the order they started (a script run from another one comes
// after it); a run still going on has the result S_OK.
std::vector<ScriptCall> scriptsRun();
// The screen lock's calls in order: "lock", "unlock".
std::vector<std::string> screenLockCalls();

// ---- Selection ----
// A change of an editor's selection set. set: "CSO" or "HSO"; kind: "add",
// "remove" or "empty"; path: the path's elements (describe), flag: the
// notification flag given.
struct SelectionEvent {
  std::string set, kind, path;
  int flag = 0;
};
std::vector<SelectionEvent> selectionEvents();
// A path as text: its elements from the root, "/" between them; each element
// is a document's file name, a feature's or product's name, or else its type.
std::string describe(CATPathElement* path);

// ---- Printers ----
// Installs a printer of the operating system (replacing one of that device
// name); the default form defaults to the first one.
void installPrinter(const std::string& deviceName, const std::vector<std::string>& forms,
                    const std::string& defaultForm = "");
// A print (CATPrinterDevice::Print): the printer, the file, the form and
// orientation of the parameters, "<drawing storage name>|<sheet>" per image.
struct PrintRecord {
  std::string printer, file, form;
  int orientation = 0;
  std::vector<std::string> sheets;
  HRESULT result = S_OK;
};
std::vector<PrintRecord> prints();
// How many print sessions (CATPrinterManager::Begin) were opened.
int printSessions();

// ---- Feature catalogs ----
// Defines the startup of a late type in a catalog ("MSKCatalog.CATfct") for a
// client, with its attributes (name and kind: tk_string 18, tk_integer 28,
// ...). Catalogs stay until reset().
void defineStartup(const std::string& catalog, const std::string& clientId, const std::string& lateType,
                   const std::vector<std::pair<std::string, int>>& attributes);

// Ends the session, forgets the records, the registered scripts, the captured
// automation calls and their hook (CATAutomationCapture.h), the DLNames that
// builders defined, the printers, the catalogs and the refused components.
void reset();

}  // namespace catmodel
