/*
 * Checks the class names that constructors set and the kind tests that rely on them. instanceOf
 * accepts just the object's own name, while isAKindOf also lets a CATIA-side object answer to its
 * base name for the eleven paired kinds. isWorkSpace and isAbsolute must agree with isAKindOf. The
 * objects are plain locals or temporaries, so no fixture is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "VekAbsoluteOccurrence.h"
#include "VekAbsoluteView.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekForm.h"
#include "VekGeoDatas.h"
#include "VekItem.h"
#include "VekPliesGroup.h"
#include "VekPly.h"
#include "VekProperty.h"
#include "VekPropertySet.h"
#include "VekRelativeOccurrence.h"
#include "VekScene.h"
#include "VekSequence.h"
#include "VekSession.h"
#include "VekStacking.h"
#include "VekWorkSpace.h"

namespace {

// What the CATIA side does: a base class whose constructor's name is replaced.
class Renamed : public VekComponent {
 public:
  // Overwrites the name left by the base constructor. The kind tests go by this name, so one C++
  // class can play each kind.
  explicit Renamed(const char* className) { set_ClassName(className); }
};

}  // namespace

TEST(VekObjectTest, ConstructorsSetTheClassNames) {
  const struct {
    // Held by value, because the temporary objects in the table are gone before the loop compares
    // the names.
    CATUnicodeString actual;
    const char* expected;
  } cases[] = {
      {VekPropertySet().get_ClassName(), "VekPROPERTYSET_CLASSNAME"},
      {VekSession().get_ClassName(), "VekSESSION_CLASSNAME"},
      {VekWorkSpace().get_ClassName(), "VekWORKSPACE_CLASSNAME"},
      {VekDocument().get_ClassName(), "VekDOCUMENT_CLASSNAME"},
      {VekFile().get_ClassName(), "VekFILE_CLASSNAME"},
      {VekForm().get_ClassName(), "VekFORM_CLASSNAME"},
      {VekItem().get_ClassName(), "VekITEM_CLASSNAME"},
      {VekAbsoluteOccurrence().get_ClassName(), "VekABSOLUTEOCCURRENCE_CLASSNAME"},
      {VekRelativeOccurrence().get_ClassName(), "VekRELATIVEOCCURRENCE_CLASSNAME"},
      {VekAbsoluteView().get_ClassName(), "VekABSOLUTEVIEW_CLASSNAME"},
      {VekScene().get_ClassName(), "VekSCENE_CLASSNAME"},
      {VekGeoDatas().get_ClassName(), "VekGEODATAS_CLASSNAME"},
      {VekStacking().get_ClassName(), "VekSTACKING_CLASSNAME"},
      {VekPliesGroup().get_ClassName(), "VekPLIES_GROUP_CLASSNAME"},
      {VekSequence().get_ClassName(), "VekSEQUENCE_CLASSNAME"},
      {VekPly().get_ClassName(), "VekPLY_CLASSNAME"},
      {VekComponent().get_ClassName(), ""},
      {VekProperty().get_ClassName(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CATUnicodeString(c.expected), c.actual) << c.expected;
}

TEST(VekObjectTest, KindTestPairsElevenBaseNamesWithTheirCATIASideNames) {
  const char* stems[] = {
      "ABSOLUTEOCCURRENCE", "DOCUMENT",           "ABSOLUTEVIEW", "FILE",    "FORM", "ITEM", "SESSION",
      "WORKSPACE",          "RELATIVEOCCURRENCE", "SCENE",        "GEODATAS"};
  for (const char* stem : stems) {
    // The stem "ITEM", for example, gives "VekITEM_CLASSNAME" and "RQ3CAAVekITEM_CLASSNAME".
    std::string base = std::string("Vek") + stem + "_CLASSNAME";
    std::string catia = "RQ3CAA" + base;
    Renamed catiaSide(catia.c_str());
    Renamed baseSide(base.c_str());
    // The pairing works one way: the CATIA-side name is a kind of the base name, but the base name
    // is not a kind of the CATIA-side one. instanceOf stays exact in both cases.
    EXPECT_EQ(1, catiaSide.isAKindOf(base.c_str())) << stem;
    EXPECT_EQ(1, catiaSide.isAKindOf(catia.c_str())) << stem;
    EXPECT_EQ(0, catiaSide.instanceOf(base.c_str())) << stem;
    EXPECT_EQ(1, baseSide.isAKindOf(base.c_str())) << stem;
    EXPECT_EQ(0, baseSide.isAKindOf(catia.c_str())) << stem;
    EXPECT_EQ(1, baseSide.instanceOf(base.c_str())) << stem;
  }
  // Composites pair with nothing; other names are never kinds.
  Renamed stacking("RQ3CAAVekSTACKING_CLASSNAME");
  EXPECT_EQ(0, stacking.isAKindOf("VekSTACKING_CLASSNAME"));
  Renamed document("RQ3CAAVekDOCUMENT_CLASSNAME");
  EXPECT_EQ(0, document.isAKindOf("VekITEM_CLASSNAME"));
  // Names are compared with case, so a lower-case "vek" does not match.
  EXPECT_EQ(0, document.isAKindOf("vekDOCUMENT_CLASSNAME"));
  EXPECT_EQ(0, document.isAKindOf(""));
  EXPECT_EQ(0, document.isAbsolute());
  EXPECT_EQ(1, Renamed("RQ3CAAVekWORKSPACE_CLASSNAME").isWorkSpace());
  EXPECT_EQ(1, Renamed("RQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME").isAbsolute());
}

TEST(VekObjectTest, WorkSpaceAndAbsoluteTestsAnswerAsTheKindTest) {
  // Mixes both sides of the two kinds with an unrelated kind, a wrongly cased name, an unpaired
  // composite and an empty name.
  const char* names[] = {"VekWORKSPACE_CLASSNAME",          "RQ3CAAVekWORKSPACE_CLASSNAME",
                         "VekABSOLUTEOCCURRENCE_CLASSNAME", "RQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME",
                         "RQ3CAAVekDOCUMENT_CLASSNAME",     "vekWORKSPACE_CLASSNAME",
                         "RQ3CAAVekSTACKING_CLASSNAME",     ""};
  for (const char* name : names) {
    Renamed object(name);
    EXPECT_EQ(object.isAKindOf(_CteVekWORKSPACE_CLASSNAME), object.isWorkSpace()) << name;
    EXPECT_EQ(object.isAKindOf(_CteVekABSOLUTEOCCURRENCE_CLASSNAME), object.isAbsolute()) << name;
  }
  // The loop compares two answers with each other and would also pass if both were 0 throughout,
  // so these lines pin actual values.
  EXPECT_EQ(1, Renamed("VekWORKSPACE_CLASSNAME").isWorkSpace());
  EXPECT_EQ(1, Renamed("VekABSOLUTEOCCURRENCE_CLASSNAME").isAbsolute());
  EXPECT_EQ(0, Renamed("RQ3CAAVekWORKSPACE_CLASSNAME").isAbsolute());
}
