// The stand-in's specification model: typed attributes and links, features
// (the part feature, bodies, features of applicative containers, extensions,
// materials, parameter sets, processes), containers, drawings with sheets and
// views, scenes, analysis and process data, knowledge types and units, and
// what publishes knowledge parameters.
//
// Ownership: a document holds its containers; a container holds its features
// (components included, in creation order); attributes count the features and
// parameters they hold; a publisher counts what it publishes (it owns its
// parameters; its parameter sets belong to their container). When a document
// leaves the session every object it holds is detached (it answers failures
// from then on) and released.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CATIADrawingSheet.h"
#include "CATIADrawingSheets.h"
#include "CATIADrawingView.h"
#include "CATIAPart.h"
#include "CATIAScene.h"
#include "CATIASceneProductData.h"
#include "CATIAlias.h"
#include "CATICatalogChapterFactory.h"
#include "CATICkeMagnitude.h"
#include "CATICkeNaming.h"
#include "CATICkeParameterSet.h"
#include "CATICkeParm.h"
#include "CATICkeParmFactory.h"
#include "CATICkeRelationFactory.h"
#include "CATICkeType.h"
#include "CATIClientContainer.h"
#include "CATIContainer.h"
#include "CATIDescendants.h"
#include "CATIDftFormat.h"
#include "CATIDftGenView.h"
#include "CATIDftSheet.h"
#include "CATIDftSheetFormat.h"
#include "CATIDftView.h"
#include "CATIDrawing.h"
#include "CATIInertia.h"
#include "CATILinkableObject.h"
#include "CATIMaterialFeature.h"
#include "CATIMaterialSupport.h"
#include "CATIMechanicalFeature.h"
#include "CATIMechanicalTool.h"
#include "CATINavigateObject.h"
#include "CATIOsmExtension.h"
#include "CATIParmPublisher.h"
#include "CATIPartRequest.h"
#include "CATIPositionedMaterial.h"
#include "CATIPrintableDrafting.h"
#include "CATIPrtContainer.h"
#include "CATIPrtPart.h"
#include "CATIRedrawEvent.h"
#include "CATISPPProcessContainer.h"
#include "CATISamAnalysisContainer.h"
#include "CATISamAnalysisManager.h"
#include "CATISamAnalysisModelFactory.h"
#include "CATISamDocumentManager.h"
#include "CATISheet.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATIView.h"
#include "CATModelObject.h"
#include "LifeCycleObject.h"

class CATAsmProduct;
class CATDocument;
class CATModelContainer;
class CATModelFeature;
class CATModelParameter;

namespace catmodel {
namespace impl {

struct InstanceRecord;
struct ReferenceData;

// A meta-class per late type, below a class of the model: objects whose type
// is known only when they are read answer IsA, IsAKindOf and the dictionary
// by it.
const CATMetaClass* lateTypeMeta(const std::string& lateType, const CATMetaClass* base);

// ---- Attributes ---------------------------------------------------------------------

struct SpecLink {
  CATUnicodeString target;               // the storage name the link points to
  std::vector<CATUnicodeString> stored;  // texts kept with the link (the file's path among them)
  CATDocument* bound = nullptr;          // the loaded document it resolved to
};

struct Attribute {
  CATUnicodeString name;
  int kind = 0;
  int element = 0;  // tk_list: the kind of its elements (tk_specobject, tk_string, tk_double, tk_integer)
  bool set = false;
  double real = 0;
  int integer = 0;
  bool boolean = false;
  CATUnicodeString text;
  std::vector<CATISpecObject_var> specs;  // tk_specobject (one) or a list of features
  SpecLink link;                          // tk_external
  // A list of values (tk_list of tk_string, tk_double, tk_integer).
  std::vector<CATUnicodeString> texts;
  std::vector<double> reals;
  std::vector<int> integers;
  bool isValueList() const { return kind == tk_list && element != 0 && element != tk_specobject; }
};

struct AttributeSet {
  std::vector<Attribute> items;
  Attribute* find(const CATUnicodeString& name);
  Attribute& add(const CATUnicodeString& name, int kind);
};

// CATISpecAttrAccess over an attribute set; the owner says where the set is
// and which document stores it.
class CATModelAttrAccess : public virtual CATISpecAttrAccess {
 public:
  CATISpecAttrKey* GetAttrKey(const char* name) override;
  CATListValCATBaseUnknown_var* ListAttrKeys() override;
  CATAttrKind GetType(CATISpecAttrKey* key) override;
  CATAttrKind GetListType(CATISpecAttrKey* key) override;
  int TestAttributeValue(CATISpecAttrKey* key) override;
  int GetListSize(CATISpecAttrKey* key) override;
  CATISpecObject* GetSpecObject(CATISpecAttrKey* key, int index) override;
  CATUnicodeString GetString(CATISpecAttrKey* key) override;
  int GetInteger(CATISpecAttrKey* key) override;
  double GetDouble(CATISpecAttrKey* key) override;
  CATBoolean GetBoolean(CATISpecAttrKey* key) override;
  HRESULT SetString(CATISpecAttrKey* key, const CATUnicodeString& value) override;
  HRESULT SetInteger(CATISpecAttrKey* key, int value) override;
  HRESULT SetDouble(CATISpecAttrKey* key, double value) override;
  HRESULT SetBoolean(CATISpecAttrKey* key, CATBoolean value) override;
  HRESULT SetSpecObject(CATISpecAttrKey* key, CATISpecObject* value) override;
  HRESULT GetStringList(CATISpecAttrKey* key, CATListValCATUnicodeString& values) override;
  HRESULT GetDoubleList(CATISpecAttrKey* key, CATRawColldouble& values) override;
  HRESULT GetIntegerList(CATISpecAttrKey* key, CATRawCollint& values) override;
  HRESULT SetStringList(CATISpecAttrKey* key, const CATListValCATUnicodeString& values) override;
  HRESULT SetDoubleList(CATISpecAttrKey* key, const CATRawColldouble& values) override;
  HRESULT SetIntegerList(CATISpecAttrKey* key, const CATRawCollint& values) override;
  CATILinkableObject* GetExternalObject(CATISpecAttrKey* key, int mode) override;
  HRESULT SetExternalObject(CATISpecAttrKey* key, CATILinkableObject* object) override;
  HRESULT GetExternalLinkStorage(CATISpecAttrKey* key, SEQUENCE(octet) & storage) override;

 protected:
  // CATISpecObject::AddAttribute of the owner.
  CATISpecAttrKey* addAttribute(const CATUnicodeString& name, int kind, int elementKind);
  // Null once detached.
  virtual AttributeSet* attributeSet() = 0;
  virtual CATDocument* attributeDocument() = 0;
  // The test's faults of the owning model object (CATModelObject::Faulted).
  virtual bool attributeFault(const char* operation, HRESULT& result) = 0;

 private:
  Attribute* attributeOf(CATISpecAttrKey* key);
  Attribute* valueList(CATISpecAttrKey* key, int element);
  HRESULT set(CATISpecAttrKey* key, int kind, const char* operation,
              const std::function<void(Attribute&)>& put);
  HRESULT setList(CATISpecAttrKey* key, int element, const char* operation,
                  const std::function<void(Attribute&)>& put);
};

class CATModelAttrKey : public CATModelObject, public CATISpecAttrKey {
  CATDeclareClass;

 public:
  CATModelAttrKey(const CATUnicodeString& name, const void* owner) : _name(name), _owner(owner) {}
  CATUnicodeString GetName() override { return _name; }
  const void* owner() const { return _owner; }

 private:
  CATUnicodeString _name;
  const void* _owner;
};

// Defaults of CATISpecObject for the objects that have no father, components,
// result, attributes to add or container.
class CATModelSpecDefaults : public virtual CATISpecObject {
 public:
  int IsUpToDate() override { return 1; }
  CATISpecObject* GetFather() override { return nullptr; }
  CATListValCATISpecObject_var* GetComponents() override { return nullptr; }
  CATISpecObject* GetResult() override { return nullptr; }
  CATISpecAttrKey* AddAttribute(const CATUnicodeString&, int, int) override { return nullptr; }
  CATIContainer* GetFeatContainer() override { return nullptr; }
  int GetTimeStamp() override { return 0; }
};

// ---- Publishers of knowledge parameters --------------------------------------------

// The publishing side of a model object (CATIParmPublisher): its children in
// publication order, counted. It owns the parameters it publishes; its
// parameter sets belong to their container.
class CATModelPublishing : public virtual CATIParmPublisher {
 public:
  void GetDirectChildren(const char* interfaceName, CATListValCATISpecObject_var& children) override;
  void GetAllChildren(const char* interfaceName, CATListValCATISpecObject_var& children) override;
  HRESULT Append(const CATISpecObject_var& child) override;
  HRESULT RemoveChild(const CATISpecObject_var& child) override;
  CATIContainer_var GetContainer() override;

  // ---- The model's side ----
  const std::vector<CATISpecObject_var>& published() const { return _published; }
  // A child read from a file: a parameter keeps its full name and the document
  // stays unmodified. False when it cannot be published.
  bool publishLoaded(CATISpecObject* child);
  // Drops the children: the parameters are detached, the sets published by nobody.
  void dropPublished();

 protected:
  // Null once detached.
  virtual CATDocument* publisherDocument() = 0;
  virtual CATModelContainer* publisherContainer() = 0;
  // The path a new parameter's full name starts with.
  virtual CATUnicodeString publisherPath() { return CATUnicodeString(); }
  // Where the owner keeps the sets it publishes ("_AttrForLiterals"); null: nowhere.
  virtual AttributeSet* publisherAttributes() { return nullptr; }
  // The test's faults of the owning model object.
  virtual bool publisherFault(const char* operation, HRESULT& result) = 0;

 private:
  HRESULT publish(CATISpecObject* child, bool loaded);
  std::vector<CATISpecObject_var> _published;
};

// The resolution of links (the document's bound links).
CATILinkableObject* linkedObjectOf(CATDocument* document);
// Calls fn on every link the document stores.
void forEachLink(CATDocument* document, const std::function<void(SpecLink&)>& fn);

// ---- Features ---------------------------------------------------------------------

struct InertiaData {
  double density = 0, mass = 0, volume = 0, wetArea = 0;
  double centre[3] = {0, 0, 0};
  double matrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

enum class FeatureRole { Plain, Part, Body, Material, AnalysisLink, ParameterSet, Process };

// CATIDescendants under names of their own: a feature's GetDirectChildren and
// GetAllChildren are also those of CATIParmPublisher, which list what it publishes.
class CATModelDescendants : public CATIDescendants {
 public:
  void GetDirectChildren(const char* interfaceName, CATListValCATISpecObject_var& children) final {
    directDescendants(interfaceName, children);
  }
  void GetAllChildren(const char* interfaceName, CATListValCATISpecObject_var& children) final {
    allDescendants(interfaceName, children);
  }

 protected:
  virtual void directDescendants(const char* interfaceName, CATListValCATISpecObject_var& children) = 0;
  virtual void allDescendants(const char* interfaceName, CATListValCATISpecObject_var& children) = 0;
};

}  // namespace impl
}  // namespace catmodel

class CATModelContainer;

class CATModelFeature : public CATModelObject,
                        public catmodel::impl::CATModelSpecDefaults,
                        public catmodel::impl::CATModelAttrAccess,
                        public catmodel::impl::CATModelPublishing,
                        public CATICkeParameterSet,
                        public CATICkeNaming,
                        public CATIRedrawEvent,
                        public CATILinkableObject,
                        public CATIAlias,
                        public CATIMechanicalFeature,
                        public CATIMechanicalTool,
                        public CATIPartRequest,
                        public catmodel::impl::CATModelDescendants,
                        public CATINavigateObject,
                        public CATIPrtPart,
                        public CATIInertia,
                        public CATIMaterialSupport,
                        public CATIMaterialFeature,
                        public CATIOsmExtension,
                        public virtual CATIAPart {
 public:
  static const CATMetaClass* MetaObject();
  static const char* ClassName();
  static const IID& ClassId();
  static CATBaseUnknown* CreateItself();
  const CATMetaClass* GetMetaObject() const override;

  CATModelFeature(CATDocument* document, const std::string& lateType, const CATUnicodeString& name,
                  catmodel::impl::FeatureRole role = catmodel::impl::FeatureRole::Plain);
  ~CATModelFeature() override;
  const char* IsA() const override { return _lateType.c_str(); }
  using CATModelObject::QueryInterface;
  HRESULT QueryInterface(const IID& iid, void** out) override;

  // CATISpecObject (its GetType is the feature type; the attribute kind keeps its own)
  using catmodel::impl::CATModelAttrAccess::GetType;
  CATUnicodeString GetName() override { return _name; }
  CATUnicodeString GetType() override { return _lateType.c_str(); }
  int Update(CATISpecObject* domain) override;
  int IsUpToDate() override { return _upToDate ? 1 : 0; }
  CATISpecObject* GetFather() override;
  CATISpecObject* GetRootFather() override;
  CATListValCATISpecObject_var* GetComponents() override;
  CATISpecObject* GetResult() override;
  CATISpecAttrKey* AddAttribute(const CATUnicodeString& name, int kind, int elementKind) override;
  CATIContainer* GetFeatContainer() override;
  int GetTimeStamp() override { return _timeStamp; }
  void setTimeStamp(int stamp) { _timeStamp = stamp; }
  // CATICkeNaming (parameter sets)
  HRESULT GetKnowledgeName(CATUnicodeString& name) override;
  // CATICkeParameterSet (parameter sets)
  CATListValCATBaseUnknown_var* Parameters() override;
  // CATIRedrawEvent
  void Redraw() override;
  // CATILinkableObject
  CATDocument* GetDocument() override { return _document; }
  // CATIAlias
  CATUnicodeString GetAlias() override { return _name; }
  void SetAlias(const CATUnicodeString& name) override;
  // CATIMechanicalFeature
  CATBaseUnknown* GetPart() override;
  // CATIPartRequest
  HRESULT GetMainBody(const CATUnicodeString& viewContext, CATBaseUnknown_var& body) override;
  HRESULT GetAllBodies(const CATUnicodeString& viewContext, CATListValCATBaseUnknown_var& bodies) override;
  // CATIDescendants
  void directDescendants(const char* interfaceName, CATListValCATISpecObject_var& children) override;
  void allDescendants(const char* interfaceName, CATListValCATISpecObject_var& children) override;
  // CATINavigateObject
  CATListValCATUnicodeString* GetIdentificators() override;
  CATListValCATBaseUnknown_var* GetChildren() override;
  // CATIParmPublisher
  using catmodel::impl::CATModelPublishing::GetAllChildren;
  using catmodel::impl::CATModelPublishing::GetDirectChildren;
  // CATIInertia
  HRESULT GetInertia(double* density, double* mass, double* centre, double* matrix, double* axes,
                     double* moments, double* volume, double* wetArea) override;
  // CATIMaterialSupport
  HRESULT GetAppliedMaterial(CATIPositionedMaterial*& material) override;
  // CATIOsmExtension
  HRESULT GetBaseObject(const IID& iid, void** base) override;
  // CATIABase, CATIAPart (the part feature)
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT GetCustomerFactory(const CATBSTR& alias, CATIAFactory*& factory) override;

  // ---- The model's side ----
  void detach();
  const std::string& id() const { return _id; }
  void setId(const std::string& id) { _id = id; }
  const std::string& lateType() const { return _lateType; }
  const CATUnicodeString& name() const { return _name; }
  catmodel::impl::FeatureRole role() const { return _role; }
  catmodel::impl::AttributeSet& attributes() { return _attributes; }
  CATModelFeature* father() const { return _father; }
  void setFather(CATModelFeature* father);
  const std::vector<CATModelFeature*>& components() const { return _components; }
  void setResult(CATModelFeature* result) { _result = result; }
  CATModelFeature* result() const { return _result; }
  CATModelContainer* container() const { return _container; }
  void setContainer(CATModelContainer* container) { _container = container; }
  void setUpToDate(bool upToDate) { _upToDate = upToDate; }
  void setMechanical(bool mechanical) { _mechanical = mechanical; }
  bool isMechanical() const { return _mechanical; }
  // Mass properties and material.
  bool hasInertia() const { return _hasInertia; }
  const catmodel::impl::InertiaData& inertia() const { return _inertia; }
  void setInertia(const catmodel::impl::InertiaData& data);
  // The material applied (a new material feature of that name); empty: none.
  void setMaterial(const CATUnicodeString& name);
  CATUnicodeString materialName() const;
  // A catalog's startup or an extension made from one.
  const std::string& catalog() const { return _catalog; }
  void setCatalog(const std::string& catalog, const std::string& client) {
    _catalog = catalog;
    _client = client;
  }
  const std::string& client() const { return _client; }
  // An extension: the feature it extends, a reference or an instance record of it.
  bool isExtension() const { return _baseRef != nullptr; }
  void setBase(catmodel::impl::ReferenceData* reference,
               const std::shared_ptr<catmodel::impl::InstanceRecord>& record);
  bool extends(const catmodel::impl::ReferenceData* reference,
               const catmodel::impl::InstanceRecord* record) const;
  // Still extends something present (its record has not gone).
  bool baseAlive() const;
  catmodel::impl::ReferenceData* baseReference() const { return _baseRef; }
  std::shared_ptr<catmodel::impl::InstanceRecord> baseRecord() const { return _baseRecord.lock(); }
  bool baseIsRecord() const { return _baseIsRecord; }
  // A parameter set: the publisher that publishes it (null: none).
  catmodel::impl::CATModelPublishing* publishedBy() const { return _publishedBy; }
  void setPublishedBy(catmodel::impl::CATModelPublishing* owner) { _publishedBy = owner; }

 protected:
  catmodel::impl::AttributeSet* attributeSet() override { return _document ? &_attributes : nullptr; }
  CATDocument* attributeDocument() override { return _document; }
  bool attributeFault(const char* operation, HRESULT& result) override { return Faulted(operation, result); }
  CATDocument* publisherDocument() override { return _document; }
  CATModelContainer* publisherContainer() override;
  catmodel::impl::AttributeSet* publisherAttributes() override { return _document ? &_attributes : nullptr; }
  bool publisherFault(const char* operation, HRESULT& result) override { return Faulted(operation, result); }

 private:
  bool answers(const CATMetaClass* iface) const;
  CATDocument* _document;
  std::string _id, _lateType, _catalog, _client;
  CATUnicodeString _name;
  catmodel::impl::FeatureRole _role;
  const CATMetaClass* _meta;
  const CATMetaClass* _mechanicalMeta;
  catmodel::impl::AttributeSet _attributes;
  CATModelFeature* _father = nullptr;         // owned by the container
  std::vector<CATModelFeature*> _components;  // owned by the container
  CATModelFeature* _result = nullptr;         // owned by the container
  CATModelContainer* _container = nullptr;
  bool _upToDate = true, _mechanical = false, _hasInertia = false;
  catmodel::impl::InertiaData _inertia;
  CATModelFeature* _material = nullptr;  // counted
  catmodel::impl::ReferenceData* _baseRef = nullptr;
  std::weak_ptr<catmodel::impl::InstanceRecord> _baseRecord;
  bool _baseIsRecord = false;
  catmodel::impl::CATModelPublishing* _publishedBy = nullptr;
  int _timeStamp = 0;
};

// A document's container: the root container (the part feature first, then
// the features: bodies and the others), an applicative container, or the
// compound container that lists the document's containers. The root and
// applicative containers make parameters and parameter sets and list their
// members by client; an applicative container can be removed.
class CATModelContainer : public CATModelObject,
                          public CATIPrtContainer,
                          public CATISamAnalysisContainer,
                          public CATISPPProcessContainer,
                          public CATICkeParmFactory,
                          public CATICkeRelationFactory,
                          public CATICatalogChapterFactory,
                          public CATIRedrawEvent,
                          public CATIClientContainer,
                          public CATILinkableObject,
                          public LifeCycleObject {
 public:
  static const CATMetaClass* MetaObject();
  static const char* ClassName();
  static const IID& ClassId();
  static CATBaseUnknown* CreateItself();
  const CATMetaClass* GetMetaObject() const override { return _meta; }

  // kind: 0 root, 1 applicative, 2 compound.
  CATModelContainer(CATDocument* document, const char* lateType, int kind = 0,
                    const CATUnicodeString& name = CATUnicodeString());
  ~CATModelContainer() override;
  const char* IsA() const override { return _lateType.c_str(); }
  using CATModelObject::QueryInterface;
  HRESULT QueryInterface(const IID& iid, void** out) override;

  // CATIContainer
  HRESULT ListMembersHere(const char* interfaceName, CATListValCATBaseUnknown_var*& members) override;
  HRESULT Remove(CATBaseUnknown* member) override;
  // CATIClientContainer
  HRESULT ListMembers(const IID& iid, const CATUnicodeString& clientId,
                      CATListValCATBaseUnknown_var*& members) override;
  // LifeCycleObject (an applicative container)
  void remove(int forCloseContext) override;
  // CATILinkableObject: the container's document.
  CATDocument* GetDocument() override { return _document; }
  // CATIPrtContainer
  CATISpecObject_var GetPart() override;
  // CATISamAnalysisContainer
  HRESULT GetAnalysisManager(CATISamAnalysisManager*& manager) override;
  // CATISPPProcessContainer
  CATListValCATBaseUnknown_var* GetAllProducts() override;
  CATListValCATBaseUnknown_var* GetProcessList() override;
  // CATICkeParmFactory
  CATICkeParm_var CreateString(const CATUnicodeString& name, const CATUnicodeString& value) override;
  CATICkeParm_var CreateInteger(const CATUnicodeString& name, int value) override;
  CATICkeParm_var CreateBoolean(const CATUnicodeString& name, CATCke::Boolean value) override;
  CATICkeParm_var CreateReal(const CATUnicodeString& name, double value) override;
  // CATICkeRelationFactory
  CATISpecObject_var CreateParameterSet(const CATUnicodeString& name) override;
  // CATIRedrawEvent (a catalog's root container): recorded as "redraw" of the document.
  void Redraw() override;
  // CATICatalogChapterFactory (a catalog's root container; ModelCatalog.cpp)
  HRESULT GetRootChapter(CATICatalogChapter*& chapter) override;

  void detach();
  CATDocument* document() const { return _document; }
  const std::string& lateType() const { return _lateType; }
  const CATUnicodeString& name() const { return _name; }
  int kind() const { return _kind; }
  // Takes the count; the feature's container becomes this one.
  void add(CATModelFeature* feature);
  // Removes (and releases) the feature and its components.
  void remove(CATModelFeature* feature);
  const std::vector<CATModelFeature*>& features() const { return _features; }

 private:
  CATICkeParm_var newParameter(const char* type, const CATUnicodeString& name, const std::string& value);
  CATDocument* _document;
  std::string _lateType;
  int _kind;
  CATUnicodeString _name;
  const CATMetaClass* _meta;
  std::vector<CATModelFeature*> _features;  // counted
};

// ---- Drawings -------------------------------------------------------------------------

class CATModelSheet;

// A view of a sheet: a feature of the drawing's root container whose external
// link "ShownDocument" points to the document it shows, as in CATIA.
class CATModelView : public CATModelObject,
                     public catmodel::impl::CATModelSpecDefaults,
                     public catmodel::impl::CATModelAttrAccess,
                     public CATIView,
                     public CATIDftView,
                     public CATIDftGenView,
                     public CATIAlias,
                     public virtual CATIADrawingView {
  CATDeclareClass;

 public:
  CATModelView(CATModelSheet* sheet, const CATUnicodeString& name);
  // CATIView
  int GetViewType() override { return _type; }
  CATBaseUnknown* GetLinkedObject() override;
  // CATIDftView, CATIDftGenView
  HRESULT GetGenView(CATIDftGenView*& genView) override;
  HRESULT GetSpec(CATISpecObject*& spec) override;
  HRESULT Update() override;
  // CATISpecObject
  CATUnicodeString GetName() override { return _name; }
  CATUnicodeString GetType() override { return "DrwView"; }
  using catmodel::impl::CATModelAttrAccess::GetType;
  int Update(CATISpecObject* domain) override;
  int IsUpToDate() override { return _upToDate ? 1 : 0; }
  // CATIAlias
  CATUnicodeString GetAlias() override { return _name; }
  void SetAlias(const CATUnicodeString& name) override;
  // CATIABase, CATIADrawingView
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_LockStatus(CAT_VARIANT_BOOL& locked) override;

  void detach() { _sheet = nullptr; }
  CATDocument* document() const;
  const CATUnicodeString& name() const { return _name; }
  // The link to the shown document (its target empty: none).
  catmodel::impl::SpecLink& link();
  const CATUnicodeString& shown() { return link().target; }
  void setShown(const CATUnicodeString& storage) { link().target = storage; }
  int _type = 1;
  bool _upToDate = true, _locked = false;
  // Opened while CATIA loads no referenced documents: the shown document is
  // loaded only when the link is resolved.
  bool _deferred = false;

 protected:
  catmodel::impl::AttributeSet* attributeSet() override { return document() ? &_attributes : nullptr; }
  CATDocument* attributeDocument() override { return document(); }
  bool attributeFault(const char* operation, HRESULT& result) override { return Faulted(operation, result); }

 private:
  CATModelSheet* _sheet;
  CATUnicodeString _name;
  catmodel::impl::AttributeSet _attributes;
};

class CATModelFormat : public CATModelObject, public CATIDftFormat {
  CATDeclareClass;

 public:
  explicit CATModelFormat(const CATUnicodeString& name) : _name(name) {}
  HRESULT GetName(CATUnicodeString& name) override {
    name = _name;
    return S_OK;
  }

 private:
  CATUnicodeString _name;
};

class CATModelSheet : public CATModelObject,
                      public catmodel::impl::CATModelSpecDefaults,
                      public CATISheet,
                      public CATIDftSheet,
                      public CATIAlias,
                      public CATIDftSheetFormat,
                      public CATIPrintableDrafting,
                      public virtual CATIADrawingSheet {
  CATDeclareClass;

 public:
  CATModelSheet(CATDocument* document, const CATUnicodeString& name) : _document(document), _name(name) {}
  ~CATModelSheet() override;
  using CATModelObject::QueryInterface;
  HRESULT QueryInterface(const IID& iid, void** out) override;
  // CATISheet
  CATListValCATBaseUnknown_var* GetViewList() override;
  // CATIDftSheet
  CATBoolean IsDetail() override { return _detail ? TRUE : FALSE; }
  // CATIAlias
  CATUnicodeString GetAlias() override { return _name; }
  void SetAlias(const CATUnicodeString& name) override;
  // CATIDftSheetFormat
  HRESULT GetSheetOrientation(CATSheetOrientation& orientation) override;
  HRESULT GetDrawingFormat(CATIDftFormat*& format) override;
  // CATIPrintableDrafting
  HRESULT GetPrintImage(CATPrintImage*& image) override;
  // CATISpecObject
  CATUnicodeString GetName() override { return _name; }
  CATUnicodeString GetType() override { return "DrwSheet"; }
  int Update(CATISpecObject* domain) override { return 0; }
  // CATIABase, CATIADrawingSheet
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_PaperSize(CatPaperSize& size) override;
  HRESULT put_PaperSize(CatPaperSize size) override;
  HRESULT get_Scale(double& scale) override;
  HRESULT put_Scale(double scale) override;
  HRESULT get_Orientation(CatPaperOrientation& orientation) override;
  HRESULT put_Orientation(CatPaperOrientation orientation) override;

  void detach();
  CATDocument* document() const { return _document; }
  const CATUnicodeString& name() const { return _name; }
  std::vector<CATModelView*>& views() { return _views; }  // counted
  bool _detail = false;
  CATUnicodeString _format;  // empty: no format
  int _orientation = 0, _paperSize = -1;
  double _scale = 1.0;

 private:
  CATDocument* _document;
  CATUnicodeString _name;
  std::vector<CATModelView*> _views;
};

// The drawing root of a drawing document; it publishes the drawing's
// parameter sets (members of the document's root container).
class CATModelDrawing : public CATModelObject,
                        public catmodel::impl::CATModelSpecDefaults,
                        public catmodel::impl::CATModelPublishing,
                        public CATIDrawing {
  CATDeclareClass;

 public:
  explicit CATModelDrawing(CATDocument* document) : _document(document) {}
  CATListValCATBaseUnknown_var* GetSheetList() override;
  CATISheet_var GetCurrentSheet() override;
  HRESULT SetCurrentSheet(const CATISheet_var& sheet) override;
  CATUnicodeString GetName() override { return "Drawing"; }
  CATUnicodeString GetType() override { return "CATDrawing"; }
  int Update(CATISpecObject* domain) override { return 0; }
  CATIContainer* GetFeatContainer() override;
  void detach() {
    _document = nullptr;
    dropPublished();
  }

 protected:
  CATDocument* publisherDocument() override { return _document; }
  CATModelContainer* publisherContainer() override;
  bool publisherFault(const char* operation, HRESULT& result) override { return Faulted(operation, result); }

 private:
  CATDocument* _document;
};

// The automation collection of a drawing's sheets.
class CATModelSheets : public CATModelObject, public virtual CATIADrawingSheets {
  CATDeclareClass;

 public:
  explicit CATModelSheets(CATDocument* document) : _document(document) { _document->AddRef(); }
  ~CATModelSheets() override { _document->Release(); }
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_Count(CATLONG& count) override;
  HRESULT get__NewEnum(IUnknown*& enumerator) override;
  HRESULT Add(const CATBSTR& name, CATIADrawingSheet*& sheet) override;
  HRESULT Item(const CATVariant& index, CATIADrawingSheet*& sheet) override;

 private:
  CATDocument* _document;  // counted
};

// ---- Scenes ------------------------------------------------------------------------------

namespace catmodel {
namespace impl {

struct SceneProduct {
  CATUnicodeString path;  // instance names below the root, "/" between them
  bool hidden = false;
  bool hasPosition = false;
  double position[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

struct SceneData {
  CATUnicodeString name;
  int type = 1;
  std::vector<SceneProduct> products;
};

// A COM dispatch that stands for a model object in a variant: QueryInterface
// answers the object's own interfaces.
IDispatch* dispatchOf(CATBaseUnknown* object);
// An enumerator of the objects (each counted while the enumerator lives).
IUnknown* enumeratorOf(const std::vector<CATBaseUnknown*>& items);

}  // namespace impl
}  // namespace catmodel

class CATModelScenes : public CATModelObject, public virtual CATIACollection {
  CATDeclareClass;

 public:
  CATModelScenes(CATDocument* document, CATBaseUnknown* parent);
  ~CATModelScenes() override;
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_Count(CATLONG& count) override;
  HRESULT get__NewEnum(IUnknown*& enumerator) override;

 private:
  CATDocument* _document;   // counted; null for a product that holds no scenes
  CATBaseUnknown* _parent;  // counted: the root product
};

class CATModelScene : public CATModelObject, public virtual CATIAScene {
  CATDeclareClass;

 public:
  CATModelScene(CATDocument* document, size_t index);
  ~CATModelScene() override;
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_Type(CatSceneType& type) override;
  HRESULT ExistsInScene(CATIAProduct* product, CAT_VARIANT_BOOL& exists) override;
  HRESULT GetSceneProductData(CATIAProduct* product, CATIASceneProductData*& data) override;

 private:
  catmodel::impl::SceneData* scene() const;
  catmodel::impl::SceneProduct* entryOf(CATIAProduct* product, CATAsmProduct** asProduct) const;
  CATDocument* _document;  // counted
  size_t _index;
};

class CATModelSceneProductData : public CATModelObject, public virtual CATIASceneProductData {
  CATDeclareClass;

 public:
  CATModelSceneProductData(const catmodel::impl::SceneProduct& entry, const double* placement);
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT GetPosition(CATSafeArrayVariant& components) override;
  HRESULT get_Hidden(CAT_VARIANT_BOOL& hidden) override;

 private:
  catmodel::impl::SceneProduct _entry;
};

// ---- Analysis and process ---------------------------------------------------------------

// The root feature of an analysis; it publishes the analysis's parameter sets
// (members of the document's root container).
class CATModelAnalysisManager : public CATModelObject,
                                public catmodel::impl::CATModelSpecDefaults,
                                public catmodel::impl::CATModelPublishing,
                                public CATIRedrawEvent,
                                public CATISamAnalysisManager,
                                public CATISamDocumentManager,
                                public CATISamAnalysisModelFactory {
  CATDeclareClass;

 public:
  explicit CATModelAnalysisManager(CATDocument* document) : _document(document) {}
  HRESULT GetDocumentManager(CATISamDocumentManager*& manager) override;
  HRESULT GetDocumentList(CATListValCATBaseUnknown_var*& linked) override;
  HRESULT GetDocument(CATBaseUnknown* linked, CATDocument*& document) override;
  HRESULT RemoveDocument(CATDocument* document) override;
  HRESULT InsertDocument(const CATString& type, CATDocument* document, CATISpecObject* link) override;
  // CATISamAnalysisModelFactory
  HRESULT CreateAnalysisLink(const CATString& type, const CATString& linkKind,
                             CATISpecObject*& link) override;
  CATUnicodeString GetName() override { return "Analysis Manager"; }
  CATUnicodeString GetType() override { return "AnalysisManager"; }
  int Update(CATISpecObject* domain) override { return 0; }
  CATIContainer* GetFeatContainer() override;
  void Redraw() override;
  void detach() {
    _document = nullptr;
    dropPublished();
  }

 protected:
  CATDocument* publisherDocument() override { return _document; }
  CATModelContainer* publisherContainer() override;
  bool publisherFault(const char* operation, HRESULT& result) override { return Faulted(operation, result); }

 private:
  CATDocument* _document;
};

// The product list of a process document (an element of selection paths).
class CATProductListPPR : public CATModelObject, public catmodel::impl::CATModelSpecDefaults {
  CATDeclareClass;

 public:
  explicit CATProductListPPR(CATDocument* document) : _document(document) {}
  CATUnicodeString GetName() override { return "ProductList"; }
  CATUnicodeString GetType() override { return "CATProductListPPR"; }
  int Update(CATISpecObject* domain) override { return 0; }
  void detach() { _document = nullptr; }

 private:
  CATDocument* _document;
};

// ---- Knowledge ---------------------------------------------------------------------------

namespace catmodel {
namespace impl {

// The process's type objects ("String", "Boolean", "Integer", "Real", the
// magnitudes "Length", "Angle", "Mass", "LinearMass", or any other name), one
// object per name.
CATICkeType_var knowledgeType(const CATUnicodeString& name);
// The magnitude of a type name; NULL_var for a plain type.
CATICkeMagnitude_var magnitudeOf(const CATUnicodeString& typeName);
// The document's root container, made when it has none yet; null without document.
CATModelContainer* rootContainerOf(CATDocument* document);

// ---- The knowledge lines of the document format (ModelKnowledgeFormat.cpp) ----
// An attribute's value fields (after its kind and set flag) and back; the
// reader answers false (and a reason) for fields it cannot read.
std::vector<std::string> attributeValueFields(CATDocument* document, const Attribute& attribute);
bool readAttributeValue(CATDocument* document, const std::vector<std::string>& fields, size_t first,
                        Attribute& attribute, std::string& reason);
// As readSpecLine, for "child", "parm" and "parmAttr".
int readKnowledgeLine(CATDocument* document, const std::vector<std::string>& fields, std::string& reason);
std::string writeKnowledgeLines(CATDocument* document);

}  // namespace impl
}  // namespace catmodel
