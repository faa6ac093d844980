// The world of a test of the assembly build: the CATIA-side model's world
// with the messages of the build, a host for its questions, the pre-analysis
// of foreign shapes on, and an assembly as the PDM side delivers it, written
// with its side files by the stand-in's builder:
//
//   Top.CATProduct               modified since delivered
//     Sub.1      Sub.CATProduct  modified
//       Bolt.1   Bolt.CATPart    as delivered (used twice)
//       Bolt.2   Bolt.CATPart
//       Frame    a component of Sub
//         Pin.1  Pin.CATPart     new (no side file)
//     Drive.1    Drive.CATProduct  as delivered, nothing below changed
//       Gear.1   Gear.CATPart    as delivered
//     Housing    a component of Top shown by the PDM file Housing.model: a foreign file
//     Cover.1    Cover.CATPart   as delivered, shown by its cgr (visualisation mode)
//     Dummy.1    Dummy.CATPart   a dummy part: empty on disk, its side file says so
//     Nut.1      Nut.CATPart     new
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"

class RQ3CAAVekAssemblyWorld : public RQ3CAAVekTestWorld {
 protected:
  void SetUp() override {
    RQ3CAAVekTestWorld::SetUp();
    installation()
        .message(kDialogs, "11102", "The save is cancelled.")
        .message(kDialogs, "11108", "%1 was loaded for consultation.")
        .message(kDialogs, "11109", "%1 was loaded for a life cycle.")
        .message(kDialogs, "11110", "It cannot be saved.")
        .message(kDialogs, "11116", "In %1 two instances are named %2.")
        .message(kDialogs, "11117", "Rename one of them.")
        .message(kDialogs, "11167", "The instance name '%1' begins or ends with a blank.")
        .message(kDialogs, "11180", "%1 was loaded as a cgr.")
        .message(kDialogs, "11540", "Save the scenes of the assembly?")
        .message(kDialogs, "11546", "An instance has no name:")
        .message(kDialogs, "11547", "%1 in %2.")
        .build();
    host();
    session()->setManagePreAnalysisForForeignFile(1);
  }

  // The side file of a document the PDM side delivered, unchanged since when
  // `modified` is false; `more` adds tags.
  static std::string sideFile(bool modified, const std::string& more = "") {
    return deliveredRevision(modified, more);
  }
  static catmodel::DocumentSpec& delivered(catmodel::DocumentSpec& document, bool modified = false) {
    return document.lastWritten(kDelivered).sideFile(sideFile(modified));
  }

  // The assembly above, built and opened; its root's document.
  CATDocument* buildAssembly(catmodel::SessionBuilder& b) {
    auto& bolt = delivered(b.part("Bolt.CATPart"));
    auto& pin = b.part("Pin.CATPart");
    auto& gear = delivered(b.part("Gear.CATPart"));
    auto& cover = delivered(b.part("Cover.CATPart"));
    auto& dummy = b.part("Dummy.CATPart");
    auto& nut = b.part("Nut.CATPart");
    auto& housing =
        b.document("Housing.model")
            .sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-HOUSING\n</ItemRevUID>\n");
    auto& sub = delivered(b.product("Sub.CATProduct"), true);
    sub.instance(bolt, "Bolt.1").translated(10, 0, 0);
    sub.instance(bolt, "Bolt.2").translated(20, 0, 0);
    sub.component("Frame", "Frame").instance(pin, "Pin.1");
    auto& drive = delivered(b.product("Drive.CATProduct"));
    drive.instance(gear, "Gear.1");
    auto& top = delivered(b.product("Top.CATProduct"), true);
    top.instance(sub, "Sub.1");
    top.instance(drive, "Drive.1");
    top.component("Housing", "Housing").shapeRep("Default", housing).defaultRep("Default");
    top.instance(cover, "Cover.1").visualisation();
    top.instance(dummy, "Dummy.1");
    top.instance(nut, "Nut.1");
    b.open(top).build();
    // The PDM side left the dummy part empty.
    rq3test::writeFile(at("Dummy.CATPart"), "");
    rq3test::writeFile(at("Dummy.CATPart.dat"), "<LoadType>\nDummyPart\n</LoadType>\n");
    return b.document(top);
  }

  static CATIProduct* rootOf(CATDocument* document) {
    RQ3CAAToolsCommon tools;
    CATIProduct* root = nullptr;
    tools.getActiveCATIProduct(document, root);
    if (root) root->Release();  // the document keeps it
    return root;
  }
  // The work space of the document's root through the session's door.
  static long build(CATDocument* document, RQ3CAAVekWorkSpace*& ws, unsigned char light = 0,
                    unsigned char compCatalog = 0) {
    ws = nullptr;
    session()->setActiveCATDocument(document);
    return session()->createAssemblyWorkSpace(rootOf(document), ws, light, compCatalog);
  }
  // The work space's occurrences by UID.
  static std::map<std::string, RQ3CAAVekAbsoluteOccurrence*> occurrences(RQ3CAAVekWorkSpace* ws) {
    std::map<std::string, RQ3CAAVekAbsoluteOccurrence*> out;
    TYPVectorPRQ3CAAVekAbsoluteOccurrence* all = nullptr;
    ws->getWorkSpaceAbsolutes(all);
    for (int i = 0; all && i < all->size(); ++i) out[text((*all)[i]->get_UID())] = (*all)[i];
    delete all;
    return out;
  }
  static std::string textOf(VekComponent* c, const char* name) { return text(c->getStringProperty(name)); }
  static int numberOf(VekComponent* c, const char* name) { return c->getIntegerProperty(name); }
  static std::vector<std::string> uids(RQ3CAAVekWorkSpace* ws) {
    std::vector<std::string> out;
    for (const auto& entry : occurrences(ws)) out.push_back(entry.first);
    return out;
  }
};
