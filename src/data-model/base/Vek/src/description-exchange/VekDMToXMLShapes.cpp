// The geometry-related blocks of an element: active and default shape
// representations, alternate and component shape representations, scenes
// and scene overrides, visibility and placements in the contexts that hold an
// occurrence, and the composites of a part.
#include <vector>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekScene.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekStacking.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekPliesGroup.h"
#include "TYPVectorPRQ3CAAVekPly.h"
#include "TYPVectorPRQ3CAAVekScene.h"
#include "TYPVectorPRQ3CAAVekSequence.h"
#include "TYPVectorPRQ3CAAVekStacking.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekLink.h"
#include "VekAbsoluteOccurrence.h"
#include "VekAbsoluteView.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekSession.h"
#include "WinError.h"

using namespace vekdesc;

namespace {

// A null component answers false, so a caller that cannot go on without one tests for null
// separately. writeShape uses this: with no component it still reaches the alternate shapes.
bool isComp(VekComponent* component) { return component && component->getStringProperty(kType) == kComp; }

// The "File_Name" of the file of the context item's document, empty when the
// view's context leads to no file.
CATUnicodeString contextFileName(VekAbsoluteView* view) {
  // The search goes from the view's context item to that item's document and then to its file.
  // writeVisibility drops a record whose name comes back empty, since the name is what tells one
  // context from another.
  VekFile* file = documentFile(itemDocument(view ? view->getContext() : nullptr));
  return file ? file->getStringProperty(kFileName) : CATUnicodeString();
}

// The process must manage scenes and the environment must have the save setting on; a missing
// manager counts as no. The scene list and the scene overrides both ask here, so they are switched
// on and off together.
bool scenesManaged() {
  PROCManager* process = PROCManager::getInstance();
  ENVManager* env = ENVManager::getInstance();
  return process && process->manageScenes() && env && env->isSaveScenesManagedOnSave();
}

}  // namespace

// Both lists are flat runs of pairs, the shape name at an even index and its representation at the
// next odd one. An import command always goes on to compare them; any other command needs the
// session's "Read_ActiveShapes" option.
void VekDMToXML::writeActiveShape(VekSession* session, VekComponent* component) {
  if (!component) return note("writeActiveShape", "no component");
  if (isComp(component)) return;
  PROCManager* process = PROCManager::getInstance();
  bool import = process && process->isCommandImport();
  if (!import && !(session && session->getBooleanProperty(kReadActiveShapes))) return;
  TYPVectorCATUnicodeString* active = component->getDynamicProperty(kActivateShapes);
  TYPVectorCATUnicodeString* defaults = component->getDynamicProperty(kDefaultShapeForCache);
  // Both lists are tested before the return, so when both are missing the journal gets two errors,
  // each naming its list.
  if (!active) error("writeActiveShape", kMissingList, "p_vec_active_shape");
  if (!defaults) error("writeActiveShape", kMissingList, "p_vec_default_shape");
  if (!active || !defaults) return;

  // The shapes whose active representation is not their default one.
  std::vector<int> retained;
  // The first default entry with the same name decides, because the break ends the search whether
  // or not the pair is kept. An active shape without a default entry is not kept. The bound i + 1
  // keeps the read of the second half of a pair inside the list.
  for (int i = 0; i + 1 < active->size(); i += 2)
    for (int j = 0; j + 1 < defaults->size(); j += 2)
      if ((*defaults)[j] == (*active)[i]) {
        if ((*defaults)[j + 1].Compare((*active)[i + 1]) == 0) retained.push_back(i);
        break;
      }
  if (retained.empty()) return;
  // What is kept is the index of a pair, while the header counts lines: with indices 0 and 4 kept
  // it announces 4, for entries 0, 1, 4 and 5.
  writeListHeader(kActivateShapes, 2 * static_cast<int>(retained.size()));
  for (int i : retained) {
    writeBalise(kAttribut, (*active)[i], "", 1);
    writeBalise(kAttribut, (*active)[i + 1], "", 1);
  }
  writeCloseBalise(kActivateShapes);
}

// Unlike the active shapes, this list depends neither on the command nor on a session option, and
// it is written whole.
void VekDMToXML::writeDefaultShape(VekComponent* component) {
  if (!component) return note("writeDefaultShape", "no component");
  if (isComp(component)) return;
  writeDescDynamicProperties(kDefaultShapeForCache, kAttribut, 0, component);
}

// The name serves both as the dynamic property to read and as the tag of the block. The unnamed
// flag has no effect. Entries are taken in twos, so the list is expected to have an even length; a
// missing or empty list writes no block at all.
void VekDMToXML::writeDescDynamicProperties(const CATUnicodeString& name, const CATUnicodeString& entryTag,
                                            unsigned char, VekComponent* component) {
  TYPVectorCATUnicodeString* list = component ? component->getDynamicProperty(name) : nullptr;
  if (!list || list->size() == 0) return;
  writeListHeader(name, list->size());
  for (int i = 0; i + 1 < list->size(); i += 2) {
    writeBalise(entryTag, (*list)[i], "", 1);
    writeBalise(entryTag, (*list)[i + 1], "", 1);
  }
  writeCloseBalise(name);
}

void VekDMToXML::writeShape(VekDocument* document, VekComponent* component) {
  if (isComp(component) || !document) return;
  writeAlternateShapeRepresentations(document);
  TYPMapCATUnicodeStringPVoid* components = document->getLinkedComponentAbsoluteOccurrences();
  // Without a component the total is -1, which stops the components block below, but only after
  // the alternate shapes of the document have been written.
  int total = component ? component->getIntegerProperty(kTotalComponent) : -1;
  if (!components || components->size() == 0 || total <= 0) return;
  // The count is the component's total, not the entries written.
  writeListHeader(kComponents, total);
  for (TYPMapCATUnicodeStringPVoidIterator it = components->beginIterator(); !it.end(); it.next()) {
    auto* occurrence = static_cast<VekAbsoluteOccurrence*>(it.getObject());
    // Occurrences that do not carry the flag are passed over, which is one way the announced total
    // can differ from the entries that follow.
    if (occurrence && occurrence->getBooleanProperty(kHasComponentShapeRep))
      writeComponentShapeRepresentations(occurrence);
  }
  writeCloseBalise(kComponents);
}

void VekDMToXML::writeAlternateShapeRepresentations(VekDocument* document) {
  TYPVectorPVekLink* links = document ? document->getLinkedAlternateShapeRepresentations() : nullptr;
  if (!links || links->size() == 0)
    note("writeAlternateShapeRepresentations", "no alternate shape");
  else
    writeShapeRecords(links);
  // This method owns the list it was given, so the delete stands after both branches; an empty
  // list has to be freed too, and deleting null does nothing.
  delete links;
}

void VekDMToXML::writeComponentShapeRepresentations(VekAbsoluteOccurrence* occurrence) {
  if (!occurrence) return;
  // The name goes out before the links are looked at, so a component without shape records still
  // appears by its name alone.
  writeBalise(kComponentName, occurrence->getStringProperty(kComponentName), "", 0);
  TYPVectorPVekLink* links = occurrence->getLinkedComponentShapeRepresentations();
  if (links && links->size() > 0) writeShapeRecords(links);
  delete links;
}

void VekDMToXML::writeShapeRecords(TYPVectorPVekLink* links) {
  // A link without its document stays counted.
  writeListHeader(kShapes, links->size());
  for (int i = 0; i < links->size(); ++i) {
    VekLink* link = (*links)[i];
    VekComponent* shape = link ? link->get_Secondary() : nullptr;
    if (!shape) {
      note("writeShapeRecords", "a shape representation without document");
      continue;
    }
    // The six values of a record carry no tags of their own, so a reader can tell them apart only
    // by position. Adding, dropping or moving one shifts the meaning of those after it.
    writeOpenBalise(kSR);
    // The first value is always empty; it holds its place so that the file name stays second.
    writeValue("");
    writeValue(shape->getStringProperty(kShortFileName));
    // This value belongs to the link, whereas the others are read from the shape document the link
    // leads to.
    writeValue(link->getStringProperty(kShapeRepName));
    writeValue(shape->getStringProperty(kDstUID));
    writeValue(shape->getStringProperty(kNamedRefUID));
    writeValue(shape->getBooleanProperty(kModifiedFlag) ? "true" : "false");
    writeCloseBalise(kSR);
  }
  writeCloseBalise(kShapes);
}

// Only a work space component gets the list. The class test on the document has to come before the
// static_cast below, which checks nothing itself.
void VekDMToXML::writeScenes(VekComponent* component, VekDocument* document) {
  if (!component || !component->isWorkSpace() || !document ||
      !document->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME))
    return;
  TYPVectorCATUnicodeString* names = nullptr;
  static_cast<RQ3CAAVekDocument*>(document)->getScenesNames(names);
  if (!names || names->size() == 0 || !scenesManaged()) return;
  writeListHeader(kScenes, names->size());
  for (int i = 0; i < names->size(); ++i) writeBalise(kAttribut, (*names)[i], "", 0);
  writeCloseBalise(kScenes);
}

void VekDMToXML::writeScenesOverrides(VekAbsoluteOccurrence* occurrence) {
  if (!occurrence || !occurrence->instanceOf(_CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME) || !scenesManaged())
    return;
  TYPVectorPRQ3CAAVekScene scenes;
  static_cast<RQ3CAAVekAbsoluteOccurrence*>(occurrence)->getScenesContexts(scenes);
  if (scenes.size() == 0) return;
  writeListHeader(kScenesOverrides, scenes.size());
  for (int i = 0; i < scenes.size(); ++i) {
    RQ3CAAVekScene* scene = scenes[i];
    if (!scene) continue;
    // The three texts are declared inside the loop so that each scene starts with empty ones; a
    // getter that sets nothing then cannot leave the previous scene's value behind.
    CATUnicodeString name, hidden, position;
    scene->getNameScene(name);
    // This text says whether the occurrence is hidden, while the value written says whether it is
    // shown, so the sense is turned round below. Another spelling, such as "true", gives an empty
    // value.
    scene->getHideScene(hidden);
    scene->getMatrixScene(position);
    writeOpenBalise(kSceneOverride);
    writeValue(name);
    // Shown in the scene is "1"; only the two exact words mean something.
    writeValue(hidden == "FALSE" ? "1" : hidden == "TRUE" ? "0" : "");
    writeValue(position);
    writeCloseBalise(kSceneOverride);
  }
  writeCloseBalise(kScenesOverrides);
}

void VekDMToXML::writeVisibility(VekAbsoluteOccurrence* occurrence) {
  if (!occurrence) return;
  PROCManager* process = PROCManager::getInstance();
  if (!process || !process->manageHideShow()) return;
  unsigned char managed = 0;
  // An import takes the switch from the environment, any other command from the CATIA-side
  // session. If the source is missing, the switch stays 0 and nothing is written.
  if (process->isCommandImport()) {
    ENVManager* env = ENVManager::getInstance();
    managed = env ? env->isSaveHideShowManagedOnImport() : 0;
  } else if (RQ3CAAVekSession* catia = catiaSession(_p_session)) {
    catia->getAsManageHideShow(managed);
  }
  if (!managed) return;

  // From the outermost context inwards.
  TYPVectorPVekComponent* found = nullptr;
  occurrence->getAllAbsViews(found);
  std::vector<VekAbsoluteView*> views;
  // The list is read from its end because each view is compared below with the one just outside
  // it, at i - 1. Null entries are dropped here, so that neighbour can be used without a test. A
  // null list starts the loop at -1 and it does not run.
  for (int i = found ? found->size() - 1 : -1; i >= 0; --i)
    if ((*found)[i]) views.push_back(static_cast<VekAbsoluteView*>((*found)[i]));
  // Only the list may go here: the views it pointed to are still read in the loop below.
  delete found;

  std::vector<std::pair<CATUnicodeString, bool>> records;
  for (size_t i = 0; i < views.size(); ++i) {
    VekAbsoluteView* view = views[i];
    bool visible = view->getBooleanProperty(kIsVisibleInContext) != 0;
    bool hide = view->getBooleanProperty(kIsHideInContext) != 0;
    bool record = false;
    if (i == 0) {
      // The outermost view has no neighbour to differ from, so being visible counts as the normal
      // state and only an invisible one is recorded.
      record = !visible;
    } else {
      VekAbsoluteView* previous = views[i - 1];
      bool previousVisible = previous->getBooleanProperty(kIsVisibleInContext) != 0;
      bool previousHide = previous->getBooleanProperty(kIsHideInContext) != 0;
      // Two invisible neighbours give no record. Otherwise, under a parent component, the hide
      // flag is held against the outer view's visibility: hide 1 inside a visible view is
      // recorded, and so is hide 0 inside an invisible one. Without a parent component the two
      // hide flags must differ. For three views, the first visible and the two inner ones hidden
      // and invisible with parent components, only the second is recorded, with "0".
      if (visible || previousVisible)
        record =
            view->getBooleanProperty(kHasParentComponent) ? hide == previousVisible : hide != previousHide;
    }
    if (!record) continue;
    CATUnicodeString file = contextFileName(view);
    if (!file.IsNull()) records.emplace_back(file, visible);
  }
  if (records.empty()) return;
  // Records are gathered before anything is written because the header needs their number, and
  // views without a file name must not be counted.
  writeListHeader(kVisibleOverrides, static_cast<int>(records.size()));
  for (const auto& record : records) {
    writeOpenBalise(kVisible);
    writeValue(record.first);
    writeValue(record.second ? "1" : "0");
    writeCloseBalise(kVisible);
  }
  writeCloseBalise(kVisibleOverrides);
}

// Nothing is written unless the caller's flag is set, the process manages flexibility and the
// CATIA-side session has it switched on. There is no separate import setting here, as there is for
// visibility.
void VekDMToXML::writeAbsoluteMatrix(VekAbsoluteOccurrence* occurrence, unsigned char occurrenceFlag) {
  if (!occurrence || !occurrenceFlag) return;
  PROCManager* process = PROCManager::getInstance();
  if (!process || !process->manageFlexibility()) return;
  unsigned char managed = 0;
  if (RQ3CAAVekSession* catia = catiaSession(_p_session)) catia->getAsManageFlexibility(managed);
  if (!managed) return;

  std::vector<std::pair<CATUnicodeString, std::string>> groups;
  if (TYPMapCATUnicodeStringPVoid* views = occurrence->getLinkedAbsoluteViews()) {
    for (TYPMapCATUnicodeStringPVoidIterator it = views->beginIterator(); !it.end(); it.next()) {
      auto* view = static_cast<VekAbsoluteView*>(it.getObject());
      VekFile* file = documentFile(itemDocument(view ? view->getContext() : nullptr));
      if (!file) continue;
      char text[512];
      getMatrixString(view->getMatrixProperty(kAbsoluteMatrixProperty), text);
      // An empty matrix text leaves the view out. The file name and the text are copied into the
      // group, so they outlast both the buffer, which is new for each view, and the map deleted
      // below.
      if (text[0]) groups.emplace_back(file->getStringProperty(kFileName), text);
    }
    delete views;
  }
  if (groups.empty()) return;
  writeListHeader(kAbsoluteMatrix, static_cast<int>(groups.size()));
  for (const auto& group : groups) {
    writeOpenBalise(kElement);
    writeBalise(kContext, group.first, "", 0);
    writeBalise(kMatrix, group.second.c_str(), "", 0);
    writeCloseBalise(kElement);
  }
  writeCloseBalise(kAbsoluteMatrix);
}

void VekDMToXML::writePly(RQ3CAAVekPly* ply) {
  CATUnicodeString value;
  // The two helpers take a getter of the ply as a member pointer. This one writes a bare value
  // known by its position; the next one writes the value under a tag.
  auto line = [&](HRESULT (RQ3CAAVekPly::*get)(CATUnicodeString&)) {
    (ply->*get)(value);
    writeValue(value);
  };
  auto field = [&](const CATUnicodeString& tag, HRESULT (RQ3CAAVekPly::*get)(CATUnicodeString&)) {
    (ply->*get)(value);
    writeBalise(tag, value, "", 1);
  };
  writeOpenBalise(kPly);
  line(&RQ3CAAVekPly::getPlyName);
  line(&RQ3CAAVekPly::get3DRepresentationFilePath);
  line(&RQ3CAAVekPly::get2DRepresentationFilePath);
  field(kMaterial, &RQ3CAAVekPly::getMaterialName);
  writeOpenBalise(kCOGPosition);
  line(&RQ3CAAVekPly::getCOGX);
  line(&RQ3CAAVekPly::getCOGY);
  line(&RQ3CAAVekPly::getCOGZ);
  writeCloseBalise(kCOGPosition);
  writeOpenBalise(kInertia);
  // The six values are untagged and their order is fixed: XX, YY, ZZ, then XY, ZX, ZY. Sorting the
  // last three differently would exchange their meaning without any visible sign in the file.
  line(&RQ3CAAVekPly::getInertiaXX);
  line(&RQ3CAAVekPly::getInertiaYY);
  line(&RQ3CAAVekPly::getInertiaZZ);
  line(&RQ3CAAVekPly::getInertiaXY);
  line(&RQ3CAAVekPly::getInertiaZX);
  line(&RQ3CAAVekPly::getInertiaZY);
  writeCloseBalise(kInertia);
  field(kDirection, &RQ3CAAVekPly::getDirection);
  field(kSurfacicMass, &RQ3CAAVekPly::getSurfacicMass);
  field(kPlyMass, &RQ3CAAVekPly::getMass);
  field(kWetArea, &RQ3CAAVekPly::getWetArea);
  writeCloseBalise(kPly);
}

// A part that does not qualify, including one whose "Modified_Flag" is -1, is a success with
// nothing written. If the stackings cannot be read, their failure code is returned before any tag
// is opened.
HRESULT VekDMToXML::writeComposites(VekDocument* document, VekComponent* component) {
  if (!component || component->getIntegerProperty(kModifiedFlag) == -1 || !document ||
      !document->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME))
    return S_OK;
  TYPVectorPRQ3CAAVekStacking stackings;
  HRESULT rc = static_cast<RQ3CAAVekDocument*>(document)->getAllStackings(stackings);
  if (FAILED(rc) || stackings.size() == 0) return rc;

  // Each level: its open tag, its name, its children, its close tag; a level
  // whose children cannot be read keeps its tags and its name. The result is
  // that of the last list read.
  CATUnicodeString name;
  writeOpenBalise(kPartComposites);
  for (int s = 0; s < stackings.size(); ++s) {
    RQ3CAAVekStacking* stacking = stackings[s];
    if (!stacking) continue;
    writeOpenBalise(kStacking);
    // One string serves the names at all three levels, so each name has to be written before the
    // loop goes down a level and overwrites it.
    stacking->getStackingName(name);
    writeValue(name);
    TYPVectorPRQ3CAAVekPliesGroup groups;
    // The result is kept twice: rc is overwritten by the deeper reads, so the loop needs a copy of
    // its own level's result. If it tested rc, a failed read of one sequence's plies would also
    // end the loop over the groups.
    const HRESULT groupsRead = rc = stacking->getAllPliesGroups(groups);
    for (int g = 0; SUCCEEDED(groupsRead) && g < groups.size(); ++g) {
      RQ3CAAVekPliesGroup* group = groups[g];
      if (!group) continue;
      writeOpenBalise(kPliesGroup);
      group->getPliesGroupName(name);
      writeValue(name);
      TYPVectorPRQ3CAAVekSequence sequences;
      const HRESULT sequencesRead = rc = group->getAllSequences(sequences);
      for (int q = 0; SUCCEEDED(sequencesRead) && q < sequences.size(); ++q) {
        RQ3CAAVekSequence* sequence = sequences[q];
        if (!sequence) continue;
        writeOpenBalise(kSequence);
        sequence->getSequenceName(name);
        writeValue(name);
        TYPVectorPRQ3CAAVekPly plies;
        // A failure here leaves an empty sequence in the file and the walk goes on; a later
        // successful read replaces the failure in rc, so the returned code does not prove that
        // every list was read.
        const HRESULT pliesRead = rc = sequence->getAllPlies(plies);
        for (int p = 0; SUCCEEDED(pliesRead) && p < plies.size(); ++p)
          if (plies[p]) writePly(plies[p]);
        writeCloseBalise(kSequence);
      }
      writeCloseBalise(kPliesGroup);
    }
    writeCloseBalise(kStacking);
  }
  writeCloseBalise(kPartComposites);
  return rc;
}
