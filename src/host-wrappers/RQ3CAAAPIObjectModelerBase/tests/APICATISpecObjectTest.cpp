/*
 * Tests how APICATISpecObject reads inertia, aliases, components and material data from features.
 * Each test describes a part through the builder, calls build() and then finds its features by
 * name. Features returned by the code under test are released by the test, and component lists are
 * deleted. Much of the checking concerns absent data, where an attribute that is missing, empty or
 * without a value can each give a different result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "APICATISpecObject.h"
#include "CATDocument.h"
#include "CATISpecObject.h"
#include "CATModelStandIn.h"
#include "RQ3HostTest.h"

namespace {

// Provides the builder and the feature lookup; PlyInertiaTest adds plies with and without mass
// properties.
class APICATISpecObjectTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    rq3test::HostTest::SetUp();
    builder = std::make_unique<catmodel::SessionBuilder>(dir());
  }
  // Works only after build(), as it goes through the live document. It returns null for an unknown
  // name or an object that isn't a CATISpecObject. The tests don't release this pointer, unlike
  // those they get from the getters.
  CATISpecObject* feature(const catmodel::DocumentSpec& doc, const std::string& name) {
    CATBaseUnknown* found = catmodel::findFeature(builder->document(doc), name);
    return found ? dynamic_cast<CATISpecObject*>(found) : nullptr;
  }
  // Made in SetUp, once the test's folder exists.
  std::unique_ptr<catmodel::SessionBuilder> builder;
};

// Keeps the eleven output texts together so that one comparison covers them all. They survive
// between calls to read(), which the failure test uses to check that old values are cleared.
struct InertiaTexts {
  CATUnicodeString mass, cogX, cogY, cogZ, wetArea, xx, yy, zz, xy, zx, zy;
  HRESULT read(CATISpecObject* feature) {
    return APICATISpecObject::getInertia(feature, mass, cogX, cogY, cogZ, wetArea, xx, yy, zz, xy, zx, zy);
  }
  std::vector<std::string> all() const {
    std::vector<std::string> out;
    // The order follows the arguments of getInertia, and kPlyTexts is written in the same order.
    for (const CATUnicodeString* t : {&mass, &cogX, &cogY, &cogZ, &wetArea, &xx, &yy, &zz, &xy, &zx, &zy})
      out.push_back(t->ConvertToUTF8());
    return out;
  }
};

class PlyInertiaTest : public APICATISpecObjectTest {
 protected:
  void SetUp() override {
    APICATISpecObjectTest::SetUp();
    catmodel::Inertia in;
    in.density = 1600;
    in.mass = 0.25;
    in.volume = 0.0002;
    in.wetArea = 0.03;
    in.centre = {0.01, -0.02, 0.5};
    // The nine values all differ and the matrix isn't symmetric, so reading a wrong position
    // changes the text. Position 1 would give 2e6, for example, where position 3 gives 4e6.
    in.matrix = {0.001, 0.002, 0.003, 0.004, 0.005, 0.006, 0.007, 0.008, 0.009};
    part = &builder->part("Composite.CATPart");
    part->feature("CATCompPly", "Ply.1").inertia(in);
    // Has no mass properties of its own and serves for the refused interface.
    part->feature("CATCompPly", "Ply.2");
    builder->build();
  }
  catmodel::DocumentSpec* part = nullptr;
};

// Grams, millimetres, mm2 and g.mm2, the matrix read at positions 0, 4, 8, 3, 6, 7.
const std::vector<std::string> kPlyTexts = {
    "2.500000000000000e+02", "1.000000000000000e+01", "-2.000000000000000e+01", "5.000000000000000e+02",
    "3.000000000000000e+04", "1.000000000000000e+06", "5.000000000000000e+06",  "9.000000000000000e+06",
    "4.000000000000000e+06", "7.000000000000000e+06", "8.000000000000000e+06",
};

// The mass 0.25 becomes 250, the centre's -0.02 becomes -20, and the area 0.03 times 1e6 becomes
// 30000.
TEST_F(PlyInertiaTest, MassPropertiesAreWrittenInThePDMUnitsWithAPoint) {
  InertiaTexts texts;
  EXPECT_EQ(texts.read(feature(*part, "Ply.1")), S_OK);
  EXPECT_EQ(texts.all(), kPlyTexts);
}

TEST_F(PlyInertiaTest, ACommaLocaleStillGivesAPoint) {
  rq3test::ScopedCommaLocale comma;
  // Not every machine has such a locale installed, so the test is skipped there instead of
  // failing.
  if (!comma.active()) GTEST_SKIP() << "no locale that writes a comma";
  CATUnicodeString probe;
  // Without this probe the test could pass simply because the locale had no effect on the host's
  // formatting.
  probe.BuildFromNum(1.5, "%.1f");
  EXPECT_EQ(probe, "1,5") << "the locale is in force for the host's formatting";
  InertiaTexts texts;
  EXPECT_EQ(texts.read(feature(*part, "Ply.1")), S_OK);
  EXPECT_EQ(texts.all(), kPlyTexts);
}

TEST_F(PlyInertiaTest, WithoutMassPropertiesAllTextsStayEmpty) {
  InertiaTexts texts;
  // The old value must be gone after the failure, as the texts are cleared before the interface is
  // asked for.
  texts.mass = "stale";
  CATISpecObject* ply = feature(*part, "Ply.2");
  ASSERT_NE(ply, nullptr);
  catmodel::refuseInterface(ply, "CATIInertia");
  EXPECT_TRUE(FAILED(texts.read(ply)));
  // A vector of eleven empty strings, one for each output.
  EXPECT_EQ(texts.all(), std::vector<std::string>(11));

  CATISpecObject* first = feature(*part, "Ply.1");
  // Here the interface is found but its call fails. The exact code must come back, not a general
  // one, and the texts must again be empty.
  catmodel::failCall(first, "GetInertia", E_UNEXPECTED);
  EXPECT_EQ(texts.read(first), E_UNEXPECTED);
  EXPECT_EQ(texts.all(), std::vector<std::string>(11));
  EXPECT_TRUE(FAILED(texts.read(nullptr)));
}

// Covers three states of the attribute: filled gives its text, empty gives the feature's name, and
// missing gives an empty text. The last two are easy to confuse.
TEST_F(APICATISpecObjectTest, AliasFallsBackToTheFeaturesNameOnlyWhenEmpty) {
  auto& doc = builder->part("Composite.CATPart");
  doc.feature("CATCompPly", "Ply.1").attribute("MMAlias", "Top ply");
  doc.feature("CATCompPly", "Ply.2").attribute("MMAlias", "");
  doc.feature("CATCompPly", "Ply.3");
  builder->build();
  EXPECT_EQ(APICATISpecObject::getMMAlias(feature(doc, "Ply.1")), "Top ply");
  EXPECT_EQ(APICATISpecObject::getMMAlias(feature(doc, "Ply.2")), "Ply.2");
  EXPECT_EQ(APICATISpecObject::getMMAlias(feature(doc, "Ply.3")), "");
  EXPECT_EQ(APICATISpecObject::getMMAlias(nullptr), "");
}

// The filter is given in lower case and still finds both groups. Their order among the components
// is kept, with and without a filter.
TEST_F(APICATISpecObjectTest, ComponentsOfATypeIgnoreCase) {
  auto& doc = builder->part("Composite.CATPart");
  auto& stacking = doc.feature("CATCompStacking", "Stacking.1");
  stacking.component("CATCompPliesGroup", "Group.1");
  stacking.component("CATCompSequence", "Sequence.1");
  stacking.component("CATCompPliesGroup", "Group.2");
  doc.feature("CATCompPly", "Lonely");
  builder->build();
  // Takes over the list and deletes it, so each call can be written in one expression. It uses the
  // pointer unchecked, which also means that getListComponents must never return null, not even
  // for a feature without components.
  auto names = [](CATListValCATISpecObject_var* list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list->Size(); ++i) out.push_back((*list)[i]->GetName().ConvertToUTF8());
    delete list;
    return out;
  };
  CATISpecObject* top = feature(doc, "Stacking.1");
  EXPECT_EQ(names(APICATISpecObject::getListComponents(top, "catcomppliesgroup")),
            (std::vector<std::string>{"Group.1", "Group.2"}));
  EXPECT_EQ(names(APICATISpecObject::getListComponents(top, "")),
            (std::vector<std::string>{"Group.1", "Sequence.1", "Group.2"}));
  // None of the components has this type, so the result is an empty list.
  EXPECT_EQ(names(APICATISpecObject::getListComponents(top, "CATCompPly")), std::vector<std::string>{});
  EXPECT_EQ(names(APICATISpecObject::getListComponents(feature(doc, "Lonely"), "")),
            std::vector<std::string>{});
}

TEST_F(APICATISpecObjectTest, MaterialOfAPly) {
  auto& doc = builder->part("Composite.CATPart");
  auto& carbon = doc.feature("CATCompMaterial", "Carbon");
  doc.feature("CATCompPly", "Ply.1").attribute("CompMaterialSpec", carbon);
  doc.feature("CATCompPly", "Ply.2");
  builder->build();
  CATISpecObject* material = APICATISpecObject::getCompMaterialSpec(feature(doc, "Ply.1"));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetName(), "Carbon");
  // This material has neither parameter, so both getters give null and there is nothing to release
  // for them.
  EXPECT_EQ(APICATISpecObject::getSurfacicMassSpecObject(material), nullptr);
  EXPECT_EQ(APICATISpecObject::getMaterialNameSpecObject(material), nullptr);
  material->Release();
  EXPECT_EQ(APICATISpecObject::getCompMaterialSpec(feature(doc, "Ply.2")), nullptr);
  EXPECT_EQ(APICATISpecObject::getCompMaterialSpec(nullptr), nullptr);
  // A ply is passed where a parameter is expected. The readers fall back to 0.0 and an empty text
  // instead of failing.
  EXPECT_EQ(APICATISpecObject::getSurfacicMass(feature(doc, "Ply.1")), 0.0) << "not a parameter";
  EXPECT_EQ(APICATISpecObject::getMaterialName(feature(doc, "Ply.1")), "");
  EXPECT_EQ(APICATISpecObject::getDirection(feature(doc, "Ply.2")), 0.0);
}

// The save outputs' chain: ply -> material -> name and surfacic-mass parameters.
TEST_F(APICATISpecObjectTest, MaterialParametersAndDirectionOfAPly) {
  auto& doc = builder->part("Composite.CATPart");
  auto& carbon = doc.feature("CATCompMaterial", "Carbon");
  carbon.parameter("MaterialName", "String", "Carbon T300")
      .parameter("MaterialWeightperSurfunit", "Real", "0.2");
  auto& glass = doc.feature("CATCompMaterial", "Glass");
  // The parameter exists but has no value, so the getter further down returns an object while its
  // value reads as 0.0. The glass also lacks a name parameter, for which the getter returns null.
  glass.unsetParameter("MaterialWeightperSurfunit", "Real");
  doc.feature("CATCompPly", "Ply.1")
      .attribute("CompMaterialSpec", carbon)
      .parameter("Direction", "Angle", "0.5");
  doc.feature("CATCompPly", "Ply.2")
      .attribute("CompMaterialSpec", glass)
      .unsetParameter("Direction", "Angle");
  builder->build();

  CATISpecObject* material = APICATISpecObject::getCompMaterialSpec(feature(doc, "Ply.1"));
  ASSERT_NE(material, nullptr);
  CATISpecObject* name = APICATISpecObject::getMaterialNameSpecObject(material);
  CATISpecObject* mass = APICATISpecObject::getSurfacicMassSpecObject(material);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(mass, nullptr);
  EXPECT_EQ(APICATISpecObject::getMaterialName(name), "Carbon T300");
  EXPECT_DOUBLE_EQ(APICATISpecObject::getSurfacicMass(mass), 0.2);
  // The direction is read from the ply directly and comes back as the stored 0.5, without
  // conversion of the angle.
  EXPECT_DOUBLE_EQ(APICATISpecObject::getDirection(feature(doc, "Ply.1")), 0.5);
  // Each of the three getters returned its own reference, so each pointer needs its own release.
  // The material variable is used again below and has to be released first.
  name->Release();
  mass->Release();
  material->Release();

  material = APICATISpecObject::getCompMaterialSpec(feature(doc, "Ply.2"));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(APICATISpecObject::getMaterialNameSpecObject(material), nullptr);
  mass = APICATISpecObject::getSurfacicMassSpecObject(material);
  ASSERT_NE(mass, nullptr);
  // A zero here doesn't mean a weightless material: a parameter without a value and one set to 0
  // read the same.
  EXPECT_EQ(APICATISpecObject::getSurfacicMass(mass), 0.0) << "no value";
  EXPECT_EQ(APICATISpecObject::getDirection(feature(doc, "Ply.2")), 0.0);
  mass->Release();
  material->Release();
}

}  // namespace
