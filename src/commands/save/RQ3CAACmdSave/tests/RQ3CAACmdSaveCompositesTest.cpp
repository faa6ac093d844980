// The composites of the saved parts: a stacking read into the model with its
// plies, their representation files found beside the part and copied into the
// staging folder under the companion's names, and "composites_desc.xml".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATFrmEditor.h"
#include "CATIEditor.h"
#include "CATModelStandIn.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekStacking.h"
#include "SaveOutputsTestWorld.h"
#include "TYPVectorPRQ3CAAVekPliesGroup.h"
#include "TYPVectorPRQ3CAAVekPly.h"
#include "TYPVectorPRQ3CAAVekSequence.h"
#include "TYPVectorPRQ3CAAVekStacking.h"

namespace {

using saveout::SaveOutputsTestWorld;

const char* const kGroupFiles = "Plies_Group.1_Ply.1_Carbon_45";

// Panel.CATPart, shown in no window: the stacking "Stacking.1" with the plies
// group "Plies Group.1", its sequence "Sequence.1" and two plies of the
// material Carbon (T300, 0.25 per surface unit): Ply.1 at 45 degrees with mass
// properties and both representation files beside the part (the 2D one in
// capitals), Ply.2 at 0 degrees without mass properties and with its 3D file
// only.
class SaveCompositesTest : public SaveOutputsTestWorld {
 protected:
  void SetUp() override {
    SaveOutputsTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& panel = b.part("Panel.CATPart");
    auto& material = panel.feature("CATCompMaterial", "Material.1");
    material.attribute("MMAlias", "Carbon")
        .parameter("MaterialName", "String", "T300")
        .parameter("MaterialWeightperSurfunit", "Real", "0.25");
    // Each feature known by its alias, the name when it has none of its own.
    auto& sequence = panel.body("Stacking.1", "CATCompStacking")
                         .attribute("MMAlias", "")
                         .component("CATCompPliesGroup", "Plies Group.1")
                         .attribute("MMAlias", "")
                         .component("CATCompSequence", "Sequence.1")
                         .attribute("MMAlias", "");
    catmodel::Inertia in;
    in.mass = 0.25;
    in.centre = {0.5, 0.25, 0.125};
    in.wetArea = 0.5;
    in.matrix = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    sequence.component("CATCompPly", "Ply.1")
        .attribute("MMAlias", "Ply.1")
        .attribute("CompMaterialSpec", material)
        .parameter("Direction", "Real", "45")
        .inertia(in);
    sequence.component("CATCompPly", "Ply.2")
        .attribute("MMAlias", "Ply.2")
        .attribute("CompMaterialSpec", material)
        .parameter("Direction", "Real", "0");
    b.file("Plies_Group.1_Ply.1_Carbon_45.igs", "IGES of ply 1");
    b.file("PLIES_GROUP.1_PLY.1_CARBON_45.DXF", "DXF of ply 1");
    b.file("Plies_Group.1_Ply.2_Carbon_0.igs", "IGES of ply 2");
    b.build();
    _panel = b.document(panel);
    _part = modelDocument(_panel, "PANEL-UID", "Panel");
    _spaces.push_back(workSpace(_part));
    _staging = tempFile("staging/");
    ASSERT_TRUE(SUCCEEDED(UTILFile::createDirectories(_staging.c_str())));
    session()->setStagingPath(_staging.c_str());
  }

  // The plies of the part's hierarchy, in order.
  std::vector<RQ3CAAVekPly*> plies() const {
    std::vector<RQ3CAAVekPly*> out;
    TYPVectorPRQ3CAAVekStacking stackings;
    _part->getAllStackings(stackings);
    for (int s = 0; s < stackings.size(); ++s) {
      TYPVectorPRQ3CAAVekPliesGroup groups;
      stackings[s]->getAllPliesGroups(groups);
      for (int g = 0; g < groups.size(); ++g) {
        TYPVectorPRQ3CAAVekSequence sequences;
        groups[g]->getAllSequences(sequences);
        for (int q = 0; q < sequences.size(); ++q) {
          TYPVectorPRQ3CAAVekPly list;
          sequences[q]->getAllPlies(list);
          for (int p = 0; p < list.size(); ++p) out.push_back(list[p]);
        }
      }
    }
    return out;
  }
  static std::string text(RQ3CAAVekPly* ply, HRESULT (RQ3CAAVekPly::*getter)(CATUnicodeString&)) {
    CATUnicodeString value;
    (ply->*getter)(value);
    return value.CastToCharPtr();
  }

  CATDocument* _panel = nullptr;
  RQ3CAAVekDocument* _part = nullptr;
  TYPVectorPRQ3CAAVekWorkSpace _spaces;
  std::string _staging;
};

TEST_F(SaveCompositesTest, AStackingOfTwoPliesGivesItsDescriptionAndItsPlyFilesUnderTheCompanionsNames) {
  rq3test::ScopedCommaLocale comma;  // "%Lg" numbers keep their point too
  ASSERT_TRUE(comma.active()) << "the comma locale is installed by tools/install-deps.sh";
  // The ply without mass properties leaves its code for the caller's record.
  EXPECT_EQ(utility().getCompositesData(&_spaces), E_NOINTERFACE);
  // Measured in a window of its own, closed again.
  EXPECT_NE(xmlJournal().find("in its own window"), std::string::npos);
  CATIEditor_var editor = CATBaseUnknown_var(_panel);
  ASSERT_NE(editor, NULL_var);
  EXPECT_TRUE(!editor->GetEditor() || editor->GetEditor()->GetWindowCount() == 0);

  const std::vector<RQ3CAAVekPly*> read = plies();
  ASSERT_EQ(read.size(), 2u);
  const std::string folder = cad() + "\\";  // as the host joins a folder and a name
  EXPECT_EQ(text(read[0], &RQ3CAAVekPly::get3DRepresentationFilePath), folder + kGroupFiles + ".igs");
  EXPECT_EQ(text(read[0], &RQ3CAAVekPly::get2DRepresentationFilePath),
            folder + "PLIES_GROUP.1_PLY.1_CARBON_45.DXF");
  EXPECT_EQ(text(read[1], &RQ3CAAVekPly::get3DRepresentationFilePath),
            folder + "Plies_Group.1_Ply.2_Carbon_0.igs");
  EXPECT_EQ(text(read[1], &RQ3CAAVekPly::get2DRepresentationFilePath), "");

  // The companion's names for the staging folder.
  read[0]->set3DRepresentationNewFileName("P1.igs");
  read[0]->set2DRepresentationNewFileName("P1.dxf");
  read[1]->set3DRepresentationNewFileName("P2.igs");
  EXPECT_EQ(utility().saveCompositeFiles(), S_OK);
  EXPECT_EQ(rq3test::readFile(_staging + "P1.igs"), "IGES of ply 1");
  EXPECT_EQ(rq3test::readFile(_staging + "P1.dxf"), "DXF of ply 1");
  EXPECT_EQ(rq3test::readFile(_staging + "P2.igs"), "IGES of ply 2");
  EXPECT_TRUE(rq3test::fileExists(cad() + "/" + kGroupFiles + ".igs"));  // never moved

  ASSERT_EQ(utility().createCompositesDesc(), S_OK);
  auto ply = [&](const std::string& name, const std::string& direction,
                 const std::vector<std::string>& measures, const std::string& dxf, const std::string& igs) {
    static const char* const names[] = {"centerX",   "centerY",   "centerZ",   "inertiaXX", "inertiaYY",
                                        "inertiaZZ", "inertiaXY", "inertiaZX", "inertiaZY", "AerialMass"};
    std::string out = "<Ply>\r\n" + property("name", name) + "<Material>\r\n" + property("name", "T300") +
                      property("weightpersurface", "0.25") + "</Material>\r\n<COGPosition>\r\n";
    for (int i = 0; i < 9; ++i) {
      if (i == 3) out += "</COGPosition>\r\n<Inertia>\r\n";
      out += property(names[i], measures[i]);
    }
    return out + "</Inertia>\r\n" + property("Direction", direction) + property("AerialMass", measures[9]) +
           property("DXFFilename", dxf) + property("IGSFilename", igs) + "</Ply>\r\n";
  };
  const std::string e = "00000000000000e+";
  std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<COMPS>\r\n<COMP>\r\n<part>\r\n";
  expected += property("file_name", _part->get_UID().CastToCharPtr()) +
              property("item_rev_uid", "PANEL-UID") + property("part_number", "Panel") +
              "</part>\r\n<PartComposites>\r\n";
  expected += "<Stacking>\r\n" + property("name", "Stacking.1") + "<PliesGroup>\r\n" +
              property("name", "Plies Group.1") + "<Sequence>\r\n" + property("name", "Sequence.1");
  expected += ply(
      "Ply.1", "45",
      {"5.0" + e + "02", "2.5" + e + "02", "1.25" + e.substr(1) + "02", "1.0" + e + "09", "5.0" + e + "09",
       "9.0" + e + "09", "4.0" + e + "09", "7.0" + e + "09", "8.0" + e + "09", "2.5" + e + "02"},
      folder + "PLIES_GROUP.1_PLY.1_CARBON_45.DXF", folder + kGroupFiles + ".igs");
  expected +=
      ply("Ply.2", "0", std::vector<std::string>(10, "0"), "", folder + "Plies_Group.1_Ply.2_Carbon_0.igs");
  expected += "</Sequence>\r\n</PliesGroup>\r\n</Stacking>\r\n</PartComposites>\r\n</COMP>\r\n</COMPS>\r\n";
  EXPECT_EQ(rq3test::readFile(tempFile("composites_desc.xml")), expected);
}

TEST_F(SaveCompositesTest, ANameThatLeavesTheStagingFolderIsRefusedAndNothingIsCopied) {
  utility().getCompositesData(&_spaces);
  const std::vector<RQ3CAAVekPly*> read = plies();
  ASSERT_EQ(read.size(), 2u);
  read[0]->set3DRepresentationNewFileName("..\\P1.igs");
  read[0]->set2DRepresentationNewFileName("../P1.dxf");
  read[1]->set3DRepresentationNewFileName("P2.igs");
  EXPECT_EQ(utility().saveCompositeFiles(), S_OK);
  EXPECT_FALSE(rq3test::fileExists(tempFile("P1.igs")));
  EXPECT_FALSE(rq3test::fileExists(tempFile("P1.dxf")));
  EXPECT_FALSE(rq3test::fileExists(tempFile("staging/..\\P1.igs")));
  EXPECT_TRUE(rq3test::fileExists(_staging + "P2.igs"));  // the others go on
  EXPECT_NE(xmlJournal().find("The name [..\\P1.igs] given for "), std::string::npos);
  // Both refused files are on the list of what was not saved, which stops the check-in.
  const std::vector<std::string> notSaved = dynamicList(11216);
  ASSERT_EQ(notSaved.size(), 2u);
  EXPECT_NE(notSaved[0].find("(..\\P1.igs)"), std::string::npos) << notSaved[0];
  EXPECT_NE(notSaved[1].find("(../P1.dxf)"), std::string::npos) << notSaved[1];
}

TEST_F(SaveCompositesTest, APartShownInAWindowIsMeasuredThere) {
  ASSERT_NE(open("Panel.CATPart"), nullptr);
  utility().getCompositesData(&_spaces);
  EXPECT_EQ(xmlJournal().find("in its own window"), std::string::npos);
  EXPECT_EQ(plies().size(), 2u);
}

TEST_F(SaveCompositesTest, NoDescriptionWhenNoSavedPartHasAStacking) {
  rq3test::writeFile(tempFile("composites_desc.xml"), "of an earlier save");
  EXPECT_EQ(utility().createCompositesDesc(), S_OK);  // nothing read: no stacking in the model
  EXPECT_FALSE(rq3test::fileExists(tempFile("composites_desc.xml")));
}

}  // namespace
