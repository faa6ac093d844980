// The composites tree of a part document: stackings, plies groups, sequences
// and plies. Each inner level records the names of the children it creates, so
// that they come back in creation order, and destroys its children with
// itself (the document destroys its stackings).
#include <vector>

#include "EnumLinkType.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekStacking.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekPliesGroup.h"
#include "TYPVectorPRQ3CAAVekPly.h"
#include "TYPVectorPRQ3CAAVekSequence.h"
#include "TYPVectorPVekComponent.h"
#include "VekConstants.h"

namespace {

// The fill of a node: its name property and UID; the parent is only checked.
HRESULT fill(VekComponent* node, const void* parent, const CATUnicodeString& className, const char* operation,
             const CATUnicodeString& nameProperty, const CATUnicodeString& name, const char* emptyLine,
             const char* argument) {
  // The class name and operation only feed the trace. One body can thus serve all four levels,
  // each passing its own property name and wording.
  EMHOperation trace(className, operation);
  // A null parent stops the fill before anything is written, so the node keeps neither name nor
  // UID. The create methods pass themselves as parent.
  if (!parent) return trace.fail(rq3vek::kNullArgument, argument, static_cast<HRESULT>(E_FAIL));
  node->addStringProperty(nameProperty, name);
  rq3vek::journal()->writeMsg("set signature as %s", name.CastToCharPtr());
  // The name becomes the UID as well as a property. The create methods append the same name to
  // _names, and the getAll methods look children up by it, so the two must stay equal.
  node->set_UID(name);
  // An empty name is reported in the journal but is not an error: the fill still ends with S_OK.
  if (node->getStringProperty(nameProperty).IsNull()) rq3vek::journal()->writeMsg("%s", emptyLine);
  return trace.end(S_OK);
}

// A child that its owner made but could not file (a second one of a name)
// stays the owner's.
void keepUnfiled(TYPVectorPVekComponent*& created, VekComponent* child, VekComponent* filed) {
  // filed is what the link map returns for the child's UID. When it is the child itself, the map
  // already leads to it and destroyChildren will find it there. When it is another component or
  // null, the child has to be remembered here. Passing null as filed therefore keeps the child
  // unconditionally.
  if (!child || child == filed) return;
  // The list is made on first need, so a null pointer means that no child was left unfiled. It is
  // passed by reference so that the owner's member receives the new list.
  if (!created) created = new TYPVectorPVekComponent();
  created->push_back(child);
}

// Destroys both kinds of children: those reached through the link map and those in the created
// list. It then frees the list itself and resets the owner's pointer.
void destroyChildren(TYPMapCATUnicodeStringPVoid* linked, TYPVectorPVekComponent*& created) {
  // All targets are copied into a local vector before the first one is destroyed, so neither the
  // map nor the list is being walked while children go away.
  std::vector<VekComponent*> children;
  rq3vek::collectTargets(linked, children);
  rq3vek::collectTargets(created, children);
  rq3vek::destroyEach(children);
  delete created;
  created = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- RQ3CAAVekStacking

const CATUnicodeString RQ3CAAVekStacking::_CteCLASS_NAME("RQ3CAAVekStacking::");

// The class name is set at construction because the instanceOf and exactly tests select components
// by class name before casting them.
RQ3CAAVekStacking::RQ3CAAVekStacking() : _p_created(nullptr) { set_ClassName(rq3vek::kStackingClassName); }

// The children are destroyed in the destructor body, while the base part that answers
// getComponents still exists. Destroying a stacking cascades down: each plies group destroys its
// sequences, and each sequence its plies.
RQ3CAAVekStacking::~RQ3CAAVekStacking() { destroyChildren(getComponents(STACKING_PLIES_GROUP), _p_created); }

HRESULT RQ3CAAVekStacking::setFrameWorkParameters(RQ3CAAVekDocument* parent, CATUnicodeString name) {
  return fill(this, parent, _CteCLASS_NAME, "SetFrameWorkParameters stacking", _CteVekPROP_STACKING_NAME,
              name, "Stacking is empty", "ip_document ");
}

// Makes a plies group, fills it, links it and records its name, in that order. The link comes
// after the fill because the fill sets the UID used to look the child up. The stacking owns the
// new group on both the success and the failure path, so the caller must not delete it.
HRESULT RQ3CAAVekStacking::createPliesGroup(CATUnicodeString name, RQ3CAAVekPliesGroup*& child) {
  EMHOperation trace(_CteCLASS_NAME, "create plies_group");
  child = nullptr;
  child = new RQ3CAAVekPliesGroup();
  HRESULT rc = child->setFrameWorkParameters(this, name);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "setFrameWorkParameters");
    // A child whose fill failed is not linked, so no map leads to it. It goes into the created
    // list to be destroyed with the stacking, and the output pointer still refers to it.
    keepUnfiled(_p_created, child, nullptr);
    return trace.end(rc);
  }
  // If the stacking already holds a group named "A" and a second "A" is created, the lookup below
  // may return the first one. The second then differs from the filed child and goes into
  // _p_created.
  linkPliesGroup(child);
  _names.Append(name);
  keepUnfiled(_p_created, child,
              getComponent(STACKING_PLIES_GROUP, _CteLINKNAME_STACKING_PLIESGROUP, child->get_UID()));
  return trace.end(S_OK);
}

// Links a group made elsewhere. Its name is not appended to _names, so getAllPliesGroups finds it
// only under a name that createPliesGroup recorded. If the map does not keep the group, the
// stacking takes it into _p_created and will destroy it.
HRESULT RQ3CAAVekStacking::addPliesGroup(VekPliesGroup* child) {
  linkPliesGroup(child);
  // The UID can only be read from a real child, so a null one skips the ownership step and the
  // call still returns S_OK.
  if (child)
    keepUnfiled(_p_created, child,
                getComponent(STACKING_PLIES_GROUP, _CteLINKNAME_STACKING_PLIESGROUP, child->get_UID()));
  return S_OK;
}

// Walks _names rather than the map, which gives creation order whatever order the map has. With
// names "B" then "A" recorded, the group "B" comes first. The vector receives pointers only; the
// stacking keeps ownership.
HRESULT RQ3CAAVekStacking::getAllPliesGroups(TYPVectorPRQ3CAAVekPliesGroup& children) {
  children.clear();
  TYPMapCATUnicodeStringPVoid* linked = getComponents(STACKING_PLIES_GROUP, _CteLINKNAME_STACKING_PLIESGROUP);
  // CATIA value lists count from 1, hence the bounds. A missing map ends the loop at once and
  // leaves the result empty.
  for (int i = 1; linked && i <= _names.Size(); ++i) {
    // The map holds untyped pointers, so each one is first taken as a VekComponent. It is narrowed
    // to the plies group class only after instanceOf has confirmed the class. Names with no match,
    // or with a component of another class, are skipped.
    auto* child = static_cast<VekComponent*>(linked->find(_names[i], CATUnicodeString()));
    if (child && child->instanceOf(rq3vek::kPliesGroupClassName))
      children.push_back(static_cast<RQ3CAAVekPliesGroup*>(child));
  }
  return S_OK;
}

// Hands out the link map itself, unfiltered and in the map's own order. Use getAllPliesGroups for
// creation order and checked types.
TYPMapCATUnicodeStringPVoid* RQ3CAAVekStacking::getLinkedPliesGroups() {
  return getComponents(STACKING_PLIES_GROUP);
}

HRESULT RQ3CAAVekStacking::getStackingName(CATUnicodeString& name) {
  name = getStringProperty(_CteVekPROP_STACKING_NAME);
  return S_OK;
}

// Changes the name property only. The UID keeps the value that the fill gave it.
HRESULT RQ3CAAVekStacking::setStackingName(CATUnicodeString name) {
  addStringProperty(_CteVekPROP_STACKING_NAME, name);
  return S_OK;
}

// ---------------------------------------------------------------- RQ3CAAVekPliesGroup

const CATUnicodeString RQ3CAAVekPliesGroup::_CteCLASS_NAME("RQ3CAAVekPliesGroup::");

RQ3CAAVekPliesGroup::RQ3CAAVekPliesGroup() : _p_created(nullptr) {
  set_ClassName(rq3vek::kPliesGroupClassName);
}

// Follows the same scheme as the stacking, one level down: linked sequences and unfiled ones are
// destroyed together, and each takes its plies with it.
RQ3CAAVekPliesGroup::~RQ3CAAVekPliesGroup() {
  destroyChildren(getComponents(PLIES_GROUP_SEQUENCE), _p_created);
}

HRESULT RQ3CAAVekPliesGroup::setFrameWorkParameters(RQ3CAAVekStacking* parent, CATUnicodeString name) {
  return fill(this, parent, _CteCLASS_NAME, "SetFrameWorkParameters plies_goup", _CteVekPROP_PLIES_GROUP_NAME,
              name, "PliesGroup is empty", "ip_stacking ");
}

// Works as createPliesGroup does, for a sequence under this group. On return child is set even
// when the fill failed, so the result code must be tested, not the pointer.
HRESULT RQ3CAAVekPliesGroup::createSequence(CATUnicodeString name, RQ3CAAVekSequence*& child) {
  EMHOperation trace(_CteCLASS_NAME, "createSequence");
  child = nullptr;
  child = new RQ3CAAVekSequence();
  HRESULT rc = child->setFrameWorkParameters(this, name);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "setFrameWorkParameters");
    // The unlinked sequence is kept for destruction with the group.
    keepUnfiled(_p_created, child, nullptr);
    return trace.end(rc);
  }
  linkSequence(child);
  // The name is recorded only after a successful fill and link, so _names holds no entry for a
  // failed creation.
  _names.Append(name);
  keepUnfiled(_p_created, child,
              getComponent(PLIES_GROUP_SEQUENCE, _CteLINKNAME_PLIESGROUP_SEQUENCE, child->get_UID()));
  return trace.end(S_OK);
}

// Links a sequence without recording its name, so the ordered list of getAllSequences does not
// gain an entry. One that the map does not keep becomes the group's to destroy.
HRESULT RQ3CAAVekPliesGroup::addSequence(VekSequence* child) {
  linkSequence(child);
  if (child)
    keepUnfiled(_p_created, child,
                getComponent(PLIES_GROUP_SEQUENCE, _CteLINKNAME_PLIESGROUP_SEQUENCE, child->get_UID()));
  return S_OK;
}

// Returns the sequences in the order in which createSequence recorded their names. The output
// vector is cleared first, so earlier content is lost even when nothing is linked.
HRESULT RQ3CAAVekPliesGroup::getAllSequences(TYPVectorPRQ3CAAVekSequence& children) {
  children.clear();
  TYPMapCATUnicodeStringPVoid* linked = getComponents(PLIES_GROUP_SEQUENCE, _CteLINKNAME_PLIESGROUP_SEQUENCE);
  for (int i = 1; linked && i <= _names.Size(); ++i) {
    auto* child = static_cast<VekComponent*>(linked->find(_names[i], CATUnicodeString()));
    if (child && child->instanceOf(rq3vek::kSequenceClassName))
      children.push_back(static_cast<RQ3CAAVekSequence*>(child));
  }
  return S_OK;
}

TYPMapCATUnicodeStringPVoid* RQ3CAAVekPliesGroup::getLinkedSequences() {
  return getComponents(PLIES_GROUP_SEQUENCE);
}

HRESULT RQ3CAAVekPliesGroup::getPliesGroupName(CATUnicodeString& name) {
  name = getStringProperty(_CteVekPROP_PLIES_GROUP_NAME);
  return S_OK;
}

// The property changes but the UID does not. The parent stacking looks the group up by the name
// recorded at creation, so renaming here does not alter that lookup.
HRESULT RQ3CAAVekPliesGroup::setPliesGroupName(CATUnicodeString name) {
  addStringProperty(_CteVekPROP_PLIES_GROUP_NAME, name);
  return S_OK;
}

// ---------------------------------------------------------------- RQ3CAAVekSequence

const CATUnicodeString RQ3CAAVekSequence::_CteCLASS_NAME("RQ3CAAVekSequence::");

RQ3CAAVekSequence::RQ3CAAVekSequence() : _p_created(nullptr) { set_ClassName(rq3vek::kSequenceClassName); }

// The last level with children: plies are destroyed here and own nothing further.
RQ3CAAVekSequence::~RQ3CAAVekSequence() { destroyChildren(getComponents(SEQUENCE_PLY), _p_created); }

HRESULT RQ3CAAVekSequence::setFrameWorkParameters(RQ3CAAVekPliesGroup* parent, CATUnicodeString name) {
  return fill(this, parent, _CteCLASS_NAME, "SetFrameWorkParameters sequence", _CteVekPROP_SEQUENCE_NAME,
              name, "Sequence is empty", "ip_plies_group ");
}

// Same order as the other create methods: fill, link, record the name, then check whether the map
// kept this very ply. The sequence owns the result in each case.
HRESULT RQ3CAAVekSequence::createPly(CATUnicodeString name, RQ3CAAVekPly*& child) {
  EMHOperation trace(_CteCLASS_NAME, "createPly");
  child = nullptr;
  child = new RQ3CAAVekPly();
  HRESULT rc = child->setFrameWorkParameters(this, name);
  if (FAILED(rc)) {
    trace.fail(rq3vek::kFailedCall, "setFrameWorkParameters");
    keepUnfiled(_p_created, child, nullptr);
    return trace.end(rc);
  }
  linkPly(child);
  _names.Append(name);
  // Asking the map for the child's UID shows which object it holds under that name. Only a
  // different answer puts the ply into _p_created.
  keepUnfiled(_p_created, child, getComponent(SEQUENCE_PLY, _CteLINKNAME_SEQUENCE_PLY, child->get_UID()));
  return trace.end(S_OK);
}

HRESULT RQ3CAAVekSequence::addPly(VekPly* child) {
  linkPly(child);
  if (child)
    keepUnfiled(_p_created, child, getComponent(SEQUENCE_PLY, _CteLINKNAME_SEQUENCE_PLY, child->get_UID()));
  return S_OK;
}

// Creation order matters to callers that read the plies as a sequence, so the recorded names drive
// the loop and the map serves only for lookup.
HRESULT RQ3CAAVekSequence::getAllPlies(TYPVectorPRQ3CAAVekPly& children) {
  children.clear();
  TYPMapCATUnicodeStringPVoid* linked = getComponents(SEQUENCE_PLY, _CteLINKNAME_SEQUENCE_PLY);
  for (int i = 1; linked && i <= _names.Size(); ++i) {
    auto* child = static_cast<VekComponent*>(linked->find(_names[i], CATUnicodeString()));
    if (child && child->instanceOf(rq3vek::kPlyClassName))
      children.push_back(static_cast<RQ3CAAVekPly*>(child));
  }
  return S_OK;
}

TYPMapCATUnicodeStringPVoid* RQ3CAAVekSequence::getLinkedPlies() { return getComponents(SEQUENCE_PLY); }

HRESULT RQ3CAAVekSequence::getSequenceName(CATUnicodeString& name) {
  name = getStringProperty(_CteVekPROP_SEQUENCE_NAME);
  return S_OK;
}

// As on the other levels, renaming leaves the UID and the name recorded by the parent as they
// were.
HRESULT RQ3CAAVekSequence::setSequenceName(CATUnicodeString name) {
  addStringProperty(_CteVekPROP_SEQUENCE_NAME, name);
  return S_OK;
}

// ---------------------------------------------------------------- RQ3CAAVekPly

const CATUnicodeString RQ3CAAVekPly::_CteCLASS_NAME("RQ3CAAVekPly::");

RQ3CAAVekPly::RQ3CAAVekPly() { set_ClassName(rq3vek::kPlyClassName); }

// A ply is a leaf of the tree: it has no child links and no created list to free.
RQ3CAAVekPly::~RQ3CAAVekPly() {}

HRESULT RQ3CAAVekPly::setFrameWorkParameters(RQ3CAAVekSequence* sequence, CATUnicodeString name) {
  return fill(this, sequence, _CteCLASS_NAME, "SetFrameWorkParameters ply", _CteVekPROP_PLY_NAME, name,
              "i_ply_name is empty", "ip_sequence ");
}

// Each row below produces a getter and a setter sharing one property key, so the two cannot drift
// apart. Both return S_OK whatever the value. Masses, areas and inertias are stored as text,
// without any conversion or check.
#define RQ3VEK_TEXT(getter, setter, name)                 \
  HRESULT RQ3CAAVekPly::getter(CATUnicodeString& value) { \
    value = getStringProperty(name);                      \
    return S_OK;                                          \
  }                                                       \
  HRESULT RQ3CAAVekPly::setter(CATUnicodeString value) {  \
    addStringProperty(name, value);                       \
    return S_OK;                                          \
  }

// This pair uses the property that the fill writes, so getPlyName returns the creation name until
// setPlyName replaces it. The keys in these rows are case-sensitive text that other users of the
// properties must match exactly, such as "Mass" against "wetArea".
RQ3VEK_TEXT(getPlyName, setPlyName, _CteVekPROP_PLY_NAME)
RQ3VEK_TEXT(getDirection, setDirection, "direction")
RQ3VEK_TEXT(getMaterialName, setMaterialName, "material")
RQ3VEK_TEXT(getMaterialMMLAlias, setMaterialMMLAlias, "material_mml_alias")
RQ3VEK_TEXT(getMass, setMass, "Mass")
RQ3VEK_TEXT(getSurfacicMass, setSurfacicMass, "surfacic_mass")
RQ3VEK_TEXT(getWetArea, setWetArea, "wetArea")
RQ3VEK_TEXT(getCOGX, setCOGX, "centerX")
RQ3VEK_TEXT(getCOGY, setCOGY, "centerY")
RQ3VEK_TEXT(getCOGZ, setCOGZ, "centerZ")
RQ3VEK_TEXT(getInertiaXX, setInertiaXX, "inertiaXX")
RQ3VEK_TEXT(getInertiaXY, setInertiaXY, "inertiaXY")
RQ3VEK_TEXT(getInertiaYY, setInertiaYY, "inertiaYY")
RQ3VEK_TEXT(getInertiaZX, setInertiaZX, "inertiaZX")
RQ3VEK_TEXT(getInertiaZY, setInertiaZY, "inertiaZY")
RQ3VEK_TEXT(getInertiaZZ, setInertiaZZ, "inertiaZZ")
RQ3VEK_TEXT(get2DRepresentationFilePath, set2DRepresentationFilePath, "old_2d_representation_filepath")
RQ3VEK_TEXT(get2DRepresentationNewFileName, set2DRepresentationNewFileName, "new_2d_representation_filename")
RQ3VEK_TEXT(get3DRepresentationFilePath, set3DRepresentationFilePath, "old_3d_representation_filepath")
RQ3VEK_TEXT(get3DRepresentationNewFileName, set3DRepresentationNewFileName, "new_3d_representation_filename")

#undef RQ3VEK_TEXT
