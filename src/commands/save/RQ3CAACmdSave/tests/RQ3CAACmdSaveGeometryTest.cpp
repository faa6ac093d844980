// The geometry data of the saved parts: the values computed into the model
// while the companion works, and the two side files "geo_desc" and
// "geo_data_desc.xml" written from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATModelStandIn.h"
#include "RQ3CAAVekGeoDatas.h"
#include "SaveOutputsTestWorld.h"
#include "TYPVectorPRQ3CAAVekGeoDatas.h"

namespace {

using saveout::SaveOutputsTestWorld;

// Saves a bolt part with known mass properties and compares the written geometry files with exact
// text. The fixture builds the part and its two bodies, and derived fixtures choose through
// settings() which values are computed. In each writing test saveGeometryData comes first, because
// it puts the values into the model from which createGeoDesc and createGeoDataDesc then write. The
// remaining tests cover a part without an item, a write that breaks off, and a save for which no
// values were requested.
catmodel::Inertia inertia(double mass, double density, double volume, double wetArea,
                          std::vector<double> centre, std::vector<double> matrix) {
  catmodel::Inertia in;
  in.mass = mass;
  in.density = density;
  in.volume = volume;
  in.wetArea = wetArea;
  in.centre = centre;
  in.matrix = matrix;
  return in;
}

// Bolt.CATPart, a modified part of the save whose item is BOLT-UID: material
// Steel, mass properties of the part and of its bodies PartBody (the main
// body, Steel) and Body.2 (Aluminium).
class SaveGeometryTest : public SaveOutputsTestWorld {
 protected:
  void SetUp() override {
    SaveOutputsTestWorld::SetUp();
    session()->addBooleanProperty(_CteVekPROP_CALCUL_FLAG, 1);  // the companion asks for the values
    catmodel::SessionBuilder b(cad());
    auto& bolt = b.part("Bolt.CATPart");
    // The nine matrix entries all differ, so a swapped entry shows in the output. The fractions
    // are sums of powers of two and therefore exact in binary, which keeps the expected digits
    // free of rounding.
    bolt.material("Steel").inertia(inertia(2, 4, 0.5, 6, {0.5, 0.25, 0.125}, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    bolt.body("PartBody")
        .material("Steel")
        .inertia(inertia(1.5, 2, 0.75, 3, {0.5, 0.25, 0.125}, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    bolt.body("Body.2")
        .material("Aluminium")
        .inertia(inertia(0.5, 1, 0.5, 1, {1, 2, 4}, {9, 0, 0, 0, 9, 0, 0, 0, 9}));
    auto& nut = b.part("Nut.CATPart");
    b.build();
    _nut = b.document(nut);
    _part = modelDocument(b.document(bolt), "BOLT-UID", "Bolt");
    _spaces.push_back(workSpace(_part));
  }
  std::string read(const std::string& name) const { return rq3test::readFile(tempFile(name)); }

  RQ3CAAVekDocument* _part = nullptr;
  CATDocument* _nut = nullptr;  // loaded, not in the save's work spaces
  TYPVectorPRQ3CAAVekWorkSpace _spaces;
};

class SaveGeometryMaterialsOnlyTest : public SaveGeometryTest {
 protected:
  std::vector<std::pair<std::string, std::string>> settings() const override {
    return {{"CATIA_save_material", "TRUE"},
            {"CATIA_save_mass_properties", "FALSE"},
            {"CATIA_part_bounding_box_calculation_2", "FALSE"}};
  }
};

TEST_F(SaveGeometryMaterialsOnlyTest, GeoDescHoldsTheMaterialAmongThirteenZeros) {
  ASSERT_EQ(utility().saveGeometryData(&_spaces), 0);
  ASSERT_EQ(utility().createGeoDesc(), 0);
  ASSERT_EQ(utility().createGeoDataDesc(), 0);

  std::string expected = "<GEO>\r\nBOLT-UID\r\n";
  for (int line = 2; line <= 15; ++line) expected += line == 11 ? "Steel\r\n" : "0\r\n";
  EXPECT_EQ(read("geo_desc"), expected + "</GEO>\r\n");
  // Without mass properties the part has no bodies: no GEO element.
  EXPECT_EQ(read("geo_data_desc.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GEOS>\r\n</GEOS>\r\n");
  TYPVectorPRQ3CAAVekGeoDatas bodies;
  _part->getAllBodys(bodies);
  EXPECT_EQ(bodies.size(), 0);
}

TEST_F(SaveGeometryMaterialsOnlyTest, APartWithoutDefaultItemIsLeftOutAndFailsWhenItIsTheLast) {
  TYPVectorPRQ3CAAVekWorkSpace spaces;  // the nut is written after the bolt
  spaces.push_back(workSpace(modelDocument(_nut, "", ""), 2));
  spaces.push_back(_spaces[0]);
  ASSERT_EQ(utility().saveGeometryData(&spaces), 0);
  // The call reports failure, yet the bolt's entry is already in the file, as the next checks
  // show.
  EXPECT_TRUE(FAILED(utility().createGeoDesc()));
  const std::string written = read("geo_desc");
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(written.rfind("<GEO>\r\nBOLT-UID\r\n", 0), 0u);
  EXPECT_EQ(count(written, "<GEO>"), 1);
}

TEST_F(SaveGeometryMaterialsOnlyTest, AWriteThatFailsLeavesNoFileOfAnEarlierSave) {
  // An older result is planted first, so that its absence at the end proves it was removed and not
  // merely never written.
  rq3test::writeFile(tempFile("geo_desc"), "<GEO>\r\nOLD-UID\r\n</GEO>\r\n");
  ASSERT_EQ(utility().saveGeometryData(&_spaces), 0);
  {
    // The opening tag and UID lines alone take 7 + 10 = 17 bytes, more than the limit of 16, so
    // the write cannot complete. The limit ends with this block, before the checks.
    rq3test::ScopedFileSizeLimit full(16);
    EXPECT_EQ(utility().createGeoDesc(), 0);  // the save goes on without it
  }
  EXPECT_FALSE(rq3test::fileExists(tempFile("geo_desc")));
  EXPECT_FALSE(rq3test::fileExists(tempFile("geo_desc.partial")));
}

// Mass properties and the IMM switch: the part and each of its bodies, under a
// locale that writes a decimal comma.
class SaveGeometryBodiesTest : public SaveGeometryTest {
 protected:
  std::vector<std::pair<std::string, std::string>> settings() const override {
    return {{"CATIA_save_material", "TRUE"},
            {"CATIA_save_mass_properties", "TRUE"},
            {"CATIA_part_bounding_box_calculation_2", "FALSE"},
            {"CATIA_IMM_managed", "TRUE"}};
  }
  // Pairs values with names by position, so the order of the list is the order in the file. There
  // are fourteen names, and a longer list would read past the array. The caller adds the closing
  // tag.
  static std::string body(const std::string& opening, const std::vector<std::string>& values) {
    static const char* const names[] = {"material",  "centerX",   "centerY",   "centerZ",  "inertiaXX",
                                        "inertiaYY", "inertiaZZ", "mass",      "volume",   "wetArea",
                                        "density",   "inertiaXY", "inertiaZX", "inertiaZY"};
    std::string out = opening;
    for (size_t i = 0; i < values.size(); ++i) out += property(names[i], values[i]);
    return out;
  }
};

TEST_F(SaveGeometryBodiesTest, GeoDataDescOfATwoBodyPartWithPointsUnderACommaLocale) {
  // Stays active until the test ends, so it covers both the computation and the writing.
  rq3test::ScopedCommaLocale comma;
  // Without the locale the test would pass without proving anything about decimal commas, so it
  // stops here.
  ASSERT_TRUE(comma.active()) << "the comma locale is installed by tools/install-deps.sh";
  ASSERT_EQ(utility().saveGeometryData(&_spaces), 0);
  ASSERT_EQ(utility().createGeoDataDesc(), 0);

  const std::string e = "e+00", e2 = "e+02", e9 = "e+09";
  // Takes digits with one decimal and adds fourteen zeros, giving the fifteen decimals of the
  // file: 2.5 and e+02 become 2.500000000000000e+02. A value such as 1.25 has two decimals and is
  // spelled out instead.
  auto n = [](const std::string& digits, const std::string& exponent) {
    return digits + "00000000000000" + exponent;
  };
  std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GEOS>\r\n<GEO>\r\n";
  expected += property("file_name", _part->get_UID().CastToCharPtr());
  expected += property("item_rev_uid", "BOLT-UID") + property("part_number", "Bolt");
  // From the last body to the first: Body.2, the main body, the whole part.
  expected += body("<Body>\r\n" + property("display_name", "Body.2") + property("is_main_body", "FALSE"),
                   {"Aluminium", n("1.0", "e+03"), n("2.0", "e+03"), n("4.0", "e+03"), n("9.0", e9),
                    n("9.0", e9), n("9.0", e9), n("5.0", "e-01"), n("5.0", "e-01"), n("1.0", e), n("1.0", e),
                    n("0.0", e), n("0.0", e), n("0.0", e)}) +
              "</Body>\r\n";
  // Centre coordinates are written times 1000 and inertia times 1e9, while mass, volume, area and
  // density keep their figures: 0.5 becomes 5.0e+02 and matrix entry 1 becomes 1.0e+09. The first
  // three inertia values come from entries 1, 5 and 9 of the matrix, the last three from entries
  // 8, 7 and 4.
  expected += body("<Body>\r\n" + property("display_name", "PartBody") + property("is_main_body", "TRUE"),
                   {"Steel", n("5.0", e2), n("2.5", e2), "1.250000000000000e+02", n("1.0", e9), n("5.0", e9),
                    n("9.0", e9), n("1.5", e), n("7.5", "e-01"), n("3.0", e), n("2.0", e), n("8.0", e9),
                    n("7.0", e9), n("4.0", e9)}) +
              "</Body>\r\n";
  // The whole part is expected with its own figures, not sums over the bodies: its volume is 0.5,
  // although the bodies add up to 1.25.
  expected += body("<part>\r\n", {"Steel", n("5.0", e2), n("2.5", e2), "1.250000000000000e+02", n("1.0", e9),
                                  n("5.0", e9), n("9.0", e9), n("2.0", e), n("5.0", "e-01"), n("6.0", e),
                                  n("4.0", e), n("8.0", e9), n("7.0", e9), n("4.0", e9)}) +
              "</part>\r\n";
  expected += "</GEO>\r\n</GEOS>\r\n";
  const std::string written = rq3test::readFile(tempFile("geo_data_desc.xml"));
  EXPECT_EQ(written, expected);
  EXPECT_NE(written.find("<value>1.500000000000000e+00</value>"), std::string::npos);
  EXPECT_EQ(written.find(','), std::string::npos);
}

TEST_F(SaveGeometryBodiesTest, NothingIsComputedWhenTheCompanionDidNotAskAndTheNullVectorFails) {
  // Overrides the flag that SetUp had set to 1.
  session()->addBooleanProperty(_CteVekPROP_CALCUL_FLAG, 0);
  EXPECT_FALSE(utility().isGeometryDataManaged());
  EXPECT_EQ(utility().saveGeometryData(&_spaces), 0);
  // A null list, not an empty one, shows that nothing was attached to the part.
  EXPECT_EQ(_part->getGeoDescDataList(), nullptr);
  // The flag is still 0 here, so a null vector fails even when there is nothing to compute.
  EXPECT_EQ(utility().saveGeometryData(nullptr), E_FAIL);
}

}  // namespace
