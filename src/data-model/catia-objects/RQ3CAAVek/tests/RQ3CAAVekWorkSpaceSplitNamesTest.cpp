// The walks split each document's full name at every step that meets it: the
// answer kept for a text must be the one the file system's split gives for
// the text as it is now, however the caller holds it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RQ3CAAVekTestPeers.h"
#include "RQ3CAAVekTestWorld.h"
#include "UTILFile.h"

namespace {

class RQ3CAAVekWorkSpaceSplitNamesTest : public RQ3CAAVekTestWorld {
 protected:
  // The work space's split against UTILFile's, for one text.
  static void expectSplitAsFileSystem(RQ3CAAVekWorkSpace* ws, const CATUnicodeString& name,
                                      const std::string& what) {
    CATUnicodeString directory, shortName, wantedDirectory, wantedShortName;
    const HRESULT wanted = UTILFile::splitPathAndFileName(name, wantedDirectory, wantedShortName);
    EXPECT_EQ(RQ3CAAVekWorkSpaceTestPeer::splitFullName(ws, name, directory, shortName), wanted) << what;
    EXPECT_EQ(text(directory), text(wantedDirectory)) << what;
    EXPECT_EQ(text(shortName), text(wantedShortName)) << what;
  }
};

TEST_F(RQ3CAAVekWorkSpaceSplitNamesTest, EachTextSplitsAsItReadsNow) {
  RQ3CAAVekWorkSpace* ws = workSpace();
  // One caller's text, changed from step to step, and what each step splits.
  CATUnicodeString held("C:\\work\\Bracket.CATPart");
  CATUnicodeString copy;
  struct Step {
    const char* what;
    std::function<CATUnicodeString()> name;
  };
  const Step steps[] = {
      {"a first name", [&] { return held; }},
      {"the same text again", [&] { return held; }},
      {"a copy of the text", [&] { return copy = held; }},
      {"the same characters in a text of its own",
       [&] { return CATUnicodeString(std::string("C:\\work\\Bracket.CATPart").c_str()); }},
      {"the text changed after its split",
       [&] {
         held.Append("x");
         return held;
       }},
      {"the text given another name", [&] { return held = "D:\\other\\Plate.CATPart"; }},
      {"the text changed where it stands",
       [&] {
         held.ReplaceAll("Plate", "Plank");
         return held;
       }},
      {"the copy, which kept the first name", [&] { return copy; }},
      {"a forward slash only", [&] { return CATUnicodeString("C:/work/Shaft.CATPart"); }},
      {"a bare file name", [&] { return CATUnicodeString("Shaft.CATPart"); }},
      {"UTF-16 text",
       [&] {
         CATUnicodeString wide;
         wide.BuildFromUTF8(std::string("C:\\w\xc3\xb6rk\\\xce\xa9mega.CATPart"));
         return wide;
       }},
      {"the empty text", [&] { return CATUnicodeString(); }},
  };
  for (const Step& step : steps) {
    const CATUnicodeString name = step.name();
    expectSplitAsFileSystem(ws, name, step.what);
  }
}

TEST_F(RQ3CAAVekWorkSpaceSplitNamesTest, TextsMadeForOneCallEachSplitAsTheyRead) {
  RQ3CAAVekWorkSpace* ws = workSpace();
  const CATUnicodeString first("C:\\work\\Top.CATProduct");
  expectSplitAsFileSystem(ws, first, "before");
  // Each text dies after its call, so that its storage may serve the next one
  // (names of one length): names met before, taken in turn, then more new
  // names than any number kept.
  const char* const inTurn[] = {"C:\\a\\One.CATPart", "D:\\b\\Two.CATPart", "E:\\c\\Six.CATPart"};
  for (int i = 0; i < 30; ++i) {
    const std::string name = inTurn[i % 3];
    expectSplitAsFileSystem(ws, CATUnicodeString(name.c_str()), name);
  }
  for (int i = 10000; i < 15000; ++i) {
    const std::string name =
        "C:\\parts\\" + std::to_string(i % 7) + "\\Part" + std::to_string(i) + ".CATPart";
    expectSplitAsFileSystem(ws, CATUnicodeString(name.c_str()), name);
    if (HasFailure()) break;
  }
  expectSplitAsFileSystem(ws, first, "after");
}

}  // namespace
