// Geometry data of parts built with the model's builder: the 13 mass-property
// texts and the material text in their formats whatever the locale, the VRML
// copy, and the elements of the geometry side file kept well-formed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsGeometryData.h"
#include "RQ3TestSupport.h"
#include "ToolsTestWorld.h"
#include "WinError.h"

namespace {

const char kSeveral[] = "The bodies of the part have several materials";

catmodel::Inertia inertia(double density) {
  catmodel::Inertia in;
  in.density = density;
  in.mass = 0.5;
  in.volume = 1e-6;
  in.wetArea = 0.03;
  in.centre = {0.01, 0.02, -0.03};
  in.matrix = {1e-3, 2e-3, 3e-3, 4e-3, 5e-3, 6e-3, 7e-3, 8e-3, 9e-3};
  return in;
}

// Parts (each in an assembly Top):
//   Steel.CATPart     own material "Steel", density 8000, bodies PartBody (Brass), Body.2
//   Light.CATPart     no own material, density -1
//   Bodies.CATPart    no own material; PartBody "Steel" (its own inertia, mass 2), Body.2 "STEEL", Body.3
//   "Brass" Same.CATPart      no own material; PartBody "Steel", Body.2 "steel"
class RQ3CAAToolsGeometryDataTest : public ToolsTestWorld {
 protected:
  void SetUp() override {
    ToolsTestWorld::SetUp();
    installation().message("RQ3CAAIHMMessageDialog", "11508", kSeveral).build();
    catmodel::SessionBuilder b(cad());
    auto& steel = b.part("Steel.CATPart").inertia(inertia(8000)).material("Steel");
    steel.body("PartBody").material("Brass");
    steel.body("Body.2");
    b.part("Light.CATPart").inertia(inertia(-1));
    auto& bodies = b.part("Bodies.CATPart").inertia(inertia(0));
    catmodel::Inertia main = inertia(7000);
    main.mass = 2;
    bodies.body("PartBody").material("Steel").inertia(main);
    bodies.body("Body.2").material("STEEL");
    bodies.body("Body.3").material("Brass");
    auto& same = b.part("Same.CATPart");
    same.body("PartBody").material("Steel");
    same.body("Body.2").material("steel");
    auto& top = b.product("Top.CATProduct");
    for (auto* part : {&steel, &b.part("Light.CATPart"), &bodies, &same}) top.instance(*part);
    b.build();
    top_ = b.document(top);
    for (const char* name : {"Steel", "Light", "Bodies", "Same"})
      documents_.push_back(catmodel::findDocument(cad() + "/" + name + ".CATPart"));
  }
  CATIProduct* instance(const std::string& part) { return catmodel::findProduct(top_, part + ".1"); }
  CATDocument* document(int i) { return documents_[static_cast<size_t>(i)]; }
  static std::vector<std::string> texts(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.Size(); ++i) out.push_back(text(list[i]));
    return out;
  }
  std::vector<std::string> massTexts(CATIProduct* product, CATDocument* document, unsigned char mainBody,
                                     double& density, HRESULT& rc) {
    CATListValCATUnicodeString values;
    rc = RQ3CAAToolsGeometryData::saveMassProperties(1, mainBody, product, document, &density, values);
    return texts(values);
  }
  std::string material(int part, double density, unsigned char mainBody = 0) {
    CATUnicodeString m("stale");
    RQ3CAAToolsGeometryData::saveMaterial(1, mainBody, nullptr, document(part), &density, &m);
    return text(m);
  }

  CATDocument* top_ = nullptr;
  std::vector<CATDocument*> documents_;
};

// Centre (mm), inertia 1, 5, 9 (g.mm2), mass (g), volume (mm3), wet area (mm2), density (g/mm3), inertia 8,
// 7, 4.
const std::vector<std::string> kSteelTexts = {
    "1.000000000000000e+01", "2.000000000000000e+01", "-3.000000000000000e+01", "1.000000000000000e+06",
    "5.000000000000000e+06", "9.000000000000000e+06", "5.000000000000000e+02",  "1.000000000000000e+03",
    "3.000000000000000e+04", "8.000000000000000e-03", "8.000000000000000e+06",  "7.000000000000000e+06",
    "4.000000000000000e+06"};

TEST_F(RQ3CAAToolsGeometryDataTest, MassPropertiesInMillimetresAndGrams) {
  double density = 0;
  HRESULT rc = E_FAIL;
  EXPECT_EQ(massTexts(instance("Steel"), nullptr, 0, density, rc), kSteelTexts);
  EXPECT_EQ(rc, S_OK);
  EXPECT_EQ(density, 8000);  // in the host's unit, for the material that follows

  // A density of -1 stays -1.
  std::vector<std::string> light = massTexts(instance("Light"), nullptr, 0, density, rc);
  ASSERT_EQ(light.size(), 13u);
  EXPECT_EQ(light[9], "-1.000000000000000e+00");
  EXPECT_EQ(density, -1);
}

TEST_F(RQ3CAAToolsGeometryDataTest, MassAndMaterialTextsUseAPointInALocaleWithADecimalComma) {
  rq3test::ScopedCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale that writes 1,1 can be had here";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5");
  double density = 0;
  HRESULT rc = E_FAIL;
  EXPECT_EQ(massTexts(instance("Steel"), nullptr, 0, density, rc), kSteelTexts);
  EXPECT_EQ(material(0, density), "Steel");
  // The main body's own inertia: mass 2 kg and density 7000.
  std::vector<std::string> main = massTexts(nullptr, document(2), 1, density, rc);
  ASSERT_EQ(main.size(), 13u);
  EXPECT_EQ(main[6], "2.000000000000000e+03");
  EXPECT_EQ(main[9], "7.000000000000000e-03");
}

TEST_F(RQ3CAAToolsGeometryDataTest, UncomputedMassPropertiesAreZeroTexts) {
  const std::vector<std::string> zeros(13, "0");
  CATListValCATUnicodeString values;
  double density = 5;
  EXPECT_EQ(RQ3CAAToolsGeometryData::saveMassProperties(0, 0, instance("Steel"), nullptr, &density, values),
            S_OK);
  EXPECT_EQ(texts(values), zeros);
  EXPECT_EQ(density, 5);

  catmodel::refuseInterface(instance("Steel"), "CATIInertia");
  HRESULT rc = S_OK;
  EXPECT_EQ(massTexts(instance("Steel"), nullptr, 0, density, rc), zeros);
  EXPECT_EQ(rc, E_FAIL);
  EXPECT_EQ(density, 5);
  // A part without body has no main body.
  catmodel::SessionBuilder b(cad());
  auto& bare = b.part("Bare.CATPart").inertia(inertia(1000));
  b.build();
  EXPECT_EQ(massTexts(nullptr, b.document(bare), 1, density, rc), zeros);
  EXPECT_EQ(rc, E_FAIL);
  const std::string log = systemLog();
  EXPECT_NE(log.find(record("RQ3CAAToolsGeometryData::getGeometryData", 9002, "Null object : sp_inertia")),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(record("RQ3CAAToolsGeometryData::getGeometryDataForMainBody", 9002,
                            "Null object : sp_part_body")),
            std::string::npos)
      << log;
}

TEST_F(RQ3CAAToolsGeometryDataTest, MaterialChosenByTheDensity) {
  // The part's own material, whatever the density.
  for (double density : {-1.0, 0.0, 8000.0}) EXPECT_EQ(material(0, density), "Steel") << density;
  // Without one: a negative density says several materials.
  EXPECT_EQ(material(1, -1), kSeveral);
  // A positive density: the main body's.
  EXPECT_EQ(material(2, 7000), "Steel");
  // Density 0: every other body compared with the main body, ignoring case.
  EXPECT_EQ(material(2, 0), kSeveral);
  EXPECT_EQ(material(3, 0), "Steel");
  // A part without bodies and without material: empty.
  EXPECT_EQ(material(1, 0), "");
  // Main body only: the part's own, else the main body's.
  EXPECT_EQ(material(0, 0, 1), "Steel");
  EXPECT_EQ(material(2, 0, 1), "Steel");

  CATUnicodeString m("stale");
  double density = -1;
  EXPECT_EQ(RQ3CAAToolsGeometryData::saveMaterial(0, 0, nullptr, document(1), &density, &m), S_OK);
  EXPECT_EQ(text(m), "");
}

TEST_F(RQ3CAAToolsGeometryDataTest, VrmlCopyBesideTheOtherOutputs) {
  const std::string out = dir() + "/out/";
  mkdir(out.c_str(), 0755);
  const std::string source = "C:\\work\\parts\\Steel.CATPart";
  EXPECT_EQ(RQ3CAAToolsGeometryData::saveAsWRL(document(0), source.c_str(), out.c_str()), S_OK);
  struct stat st;
  EXPECT_EQ(stat((out + "Steel.wrl").c_str(), &st), 0);
  auto saves = catmodel::events("saveAs");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].format, "wrl");
}

TEST_F(RQ3CAAToolsGeometryDataTest, SideFileElementsStayWellFormed) {
  const std::string path = dir() + "/geo_data_desc.xml";
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  RQ3CAAToolsGeometryData::writeFileNameGeoBalise(file, unicode("R&D <Bracket>.CATPart"));
  RQ3CAAToolsGeometryData::writeGeoBalise(file, "mass", "1");
  RQ3CAAToolsGeometryData::writeGeoBalise(file, unicode("say \"hi\" & 'bye'"), unicode("a<b & c>d \u00e9"));
  std::fclose(file);
  EXPECT_EQ(rq3test::readFile(path),
            "<file_name>\nR&amp;D &lt;Bracket&gt;.CATPart\n</file_name>\n"
            "<property name=\"mass\">\n<value>1</value>\n</property>\n"
            "<property name=\"say &quot;hi&quot; &amp; &apos;bye&apos;\">\n"
            "<value>a&lt;b &amp; c&gt;d \u00e9</value>\n</property>\n");
}

}  // namespace
