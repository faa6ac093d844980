// External files of a save: the files found beside a document by name and
// extension, added to the model, and brought into staging under their new names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SaveOutputsTestWorld.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekLink.h"
#include "VekDocument.h"
#include "VekLink.h"

namespace {

using saveout::SaveOutputsTestWorld;

// Runs the search for external files and their copy into staging against real files on disk. SetUp
// builds one part document and puts five candidate files beside it. The search tests go through
// found(), which reduces the result to sorted bare names. The last test instead attaches a file to
// the model document and the session, then lets saveExternalFiles bring it over. The tests share
// the document, its path and its folder, which SetUp fills after the base fixture is ready.
class SaveExternalFilesTest : public SaveOutputsTestWorld {
 protected:
  void SetUp() override {
    SaveOutputsTestWorld::SetUp();
    catmodel::SessionBuilder b(cad());
    auto& bracket = b.part("Bracket.CATPart");
    b.build();
    _part = modelDocument(b.document(bracket), "BRK-UID", "Bracket");
    _path = b.document(bracket)->StorageName().CastToCharPtr();
    _folder = std::filesystem::path(_path).parent_path().string();
    // Each file holds its own name as text, so a copy can be traced to its source after renaming.
    // The unnamed stream closes at the end of the statement, so the text is on disk before a
    // search starts.
    for (const char* name : {"Bracket.txt", "Other.txt", "Bracket", "Bracket.123", "Bracket.doc"})
      std::ofstream(_folder + "/" + name) << name;
  }
  std::vector<std::string> found(std::vector<const char*> extensions, EnumDocumentType type) {
    TYPVectorCATUnicodeString configured, list;
    for (const char* e : extensions) configured.push_back(e);
    TYPVectorCATUnicodeString* out = &list;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
    EXPECT_EQ(utility().searchExternalFiles(_path.c_str(), &configured, type, out), S_OK);
    std::vector<std::string> names;
    for (int i = 0; i < list.size(); ++i) {
      const std::string path = list[i].CastToCharPtr();
      // Without a separator, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
      // whole name.
      names.push_back(path.substr(path.find_last_of("\\/") + 1));
    }
    // Directory order is not fixed, so sorting is what allows a comparison with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  RQ3CAAVekDocument* _part = nullptr;
  std::string _path, _folder;
};

TEST_F(SaveExternalFilesTest, FilesAreFoundByTheDocumentsBaseNameAndTheirExtension) {
  using V = std::vector<std::string>;
  // The base name counts, in any case; no extension or digits only is "NOTYPE",
  // and then the whole name is compared.
  EXPECT_EQ(found({"txt"}, DOCUMENT_TYPE_CATPART), (V{"Bracket.txt"}));
  // Bracket.123 also counts as NOTYPE, but its whole name differs from Bracket.
  EXPECT_EQ(found({"NOTYPE"}, DOCUMENT_TYPE_CATPART), (V{"Bracket"}));
  // Unlike the base name, the extension is matched with its case: Bracket.txt exists and is still
  // not found.
  EXPECT_EQ(found({"TXT"}, DOCUMENT_TYPE_CATPART), V{});
  // A process takes every file of a configured extension, whatever its name.
  EXPECT_EQ(found({"txt"}, DOCUMENT_TYPE_CATPROCESS), (V{"Bracket.txt", "Other.txt"}));
}

TEST_F(SaveExternalFilesTest, AMissingDocumentFindsNothing) {
  TYPVectorCATUnicodeString configured, list;
  configured.push_back("txt");
  TYPVectorCATUnicodeString* out = &list;
  EXPECT_EQ(utility().searchExternalFiles((_folder + "/Gone.CATPart").c_str(), &configured,
                                          DOCUMENT_TYPE_CATPART, out),
            E_FAIL);
  EXPECT_EQ(list.size(), 0);
}

TEST_F(SaveExternalFilesTest, AnExternalFileOutsideStagingIsCopiedThereUnderItsNewName) {
  const std::string file = _folder + "/Bracket.txt";
  auto* external = new VekDocument(file.c_str(), DOCUMENT_TYPE_NONE);
  external->addStringProperty(_CteVekPROP_DOC_OLD_FILE_NAME, file.c_str());
  external->addStringProperty("New_File_name", "BRK-001_A.txt");
  _part->addExternalFileDocument(external);
  session()->addDocument(external);
  // The trailing slash matters, since the new name is appended directly to this string below.
  const std::string staging = tempFile("staging/");
  std::filesystem::create_directories(staging);
  session()->setStagingPath(staging.c_str());
  EXPECT_EQ(utility().saveExternalFiles(), S_OK);
  EXPECT_EQ(rq3test::readFile(staging + "BRK-001_A.txt"), "Bracket.txt");
  EXPECT_TRUE(std::filesystem::exists(file)) << "a file outside staging is copied, not moved";
}

}  // namespace
