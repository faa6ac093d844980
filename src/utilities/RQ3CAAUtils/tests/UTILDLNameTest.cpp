/*
 * Tests how logical names are turned into physical paths and back, against a name table and an
 * environment variable that the fixture fills. The table is static, so it is cleared before and
 * after each test.
 */
#include <gtest/gtest.h>

#include "CATDLName.h"
#include "RQ3TestSupport.h"
#include "UTILDLName.h"

namespace {

class UTILDLNameTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    CATDLNameTable::Clear();
    env().set("RQ3_PROJECTS", "D:\\projects");
    // Holds a variable reference, so PROJ resolves to D:\projects\proj only by way of the
    // environment.
    CATDLNameTable::Set("PROJ", "${RQ3_PROJECTS}\\proj");
    CATDLNameTable::Set("LIB", "D:\\Lib");
    CATDLNameTable::Set("EMPTY", "");
  }
  void TearDown() override {
    CATDLNameTable::Clear();
    rq3test::TempDirTest::TearDown();
  }
  // Prefixes the text with U+0001, U+0002 and a backslash, the marker that cleanUpDLName is
  // expected to strip.
  static CATUnicodeString marked(const char* rest) {
    CATUnicodeString m;
    m.SetText16(u"\u0001\u0002\\");
    return m + rest;
  }
};

}  // namespace

TEST_F(UTILDLNameTest, DLNamesResolveThroughTheEnvironment) {
  // Starts with junk to show that the output is overwritten; an unknown name empties it yet
  // returns S_OK.
  CATUnicodeString physical("junk");
  EXPECT_EQ(UTILDLName::getDLName("PROJ", physical), S_OK);
  EXPECT_EQ(physical, "D:\\projects\\proj");
  EXPECT_EQ(UTILDLName::getDLName("UNKNOWN", physical), S_OK);
  EXPECT_TRUE(physical.IsNull());

  // The variable contains itself, so its expansion can never finish; E_FAIL is expected.
  env().set("RQ3_LOOP", "${RQ3_LOOP}x");
  CATDLNameTable::Set("LOOP", "${RQ3_LOOP}");
  EXPECT_EQ(UTILDLName::getDLName("LOOP", physical), E_FAIL);
  EXPECT_TRUE(physical.IsNull());
}

TEST_F(UTILDLNameTest, PhysicalPathsAndBack) {
  CATUnicodeString path = marked("PROJ\\a.CATPart");
  EXPECT_EQ(UTILDLName::cleanUpDLName(path), S_OK);
  EXPECT_EQ(path, "PROJ\\a.CATPart");

  CATUnicodeString physical;
  EXPECT_EQ(UTILDLName::getPhysicalPathFromDLName(marked("PROJ\\a.CATPart"), physical), S_OK);
  EXPECT_EQ(physical, "D:\\projects\\proj\\a.CATPart");
  EXPECT_EQ(UTILDLName::getPhysicalPathFromDLName("LIB\\", physical), S_OK);
  EXPECT_EQ(physical, "D:\\Lib");
  EXPECT_EQ(UTILDLName::getPhysicalPathFromDLName("C:\\plain\\a.CATPart", physical), S_OK);
  EXPECT_EQ(physical, "C:\\plain\\a.CATPart");
  // A name with an empty path does not resolve, and the input comes back unchanged.
  EXPECT_EQ(UTILDLName::getPhysicalPathFromDLName("EMPTY\\a.CATPart", physical), S_OK);
  EXPECT_EQ(physical, "EMPTY\\a.CATPart");

  CATUnicodeString name("junk");
  // The match ignores case.
  EXPECT_EQ(UTILDLName::reversePathToDLName("d:\\lib", name), S_OK);
  EXPECT_EQ(name, "LIB");
  EXPECT_EQ(UTILDLName::reversePathToDLName("D:\\projects\\proj", name), S_OK);
  EXPECT_EQ(name, "PROJ");
  EXPECT_EQ(UTILDLName::reversePathToDLName("D:\\elsewhere", name), S_OK);
  EXPECT_TRUE(name.IsNull());
  CATDLNameTable::Clear();
  EXPECT_EQ(UTILDLName::reversePathToDLName("D:\\Lib", name), S_OK);
  EXPECT_TRUE(name.IsNull());
}
