/*
 * Checks what reading a configuration file stores and which problems it reports. A test hands
 * lines or raw text to the fixture, which writes them to a temporary folder, calls the reader and
 * keeps its result code, its two report texts and a shared map of untyped values. The stored
 * values are then flattened to plain strings, so that one comparison covers keys, texts and lists
 * together. The map is filled further by each read, so a test that reads several times empties it
 * in between when earlier values would disturb it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RQ3CAAConfigFile.h"
#include "RQ3CAAConfigValues.h"
#include "RQ3TestSupport.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "WinError.h"

namespace {

// What a read stored: texts as they are, lists as "[a|b]".
using Stored = std::map<std::string, std::string>;

class RQ3CAAConfigFileTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    _map = new TYPMapCATUnicodeStringPVoid("TEST");
  }
  void TearDown() override {
    // Both steps need what the next one takes away: the values are cleared while the map still
    // exists, and the base class runs last.
    rq3config::clearValues(*_map);
    _map->Release();
    rq3test::TempDirTest::TearDown();
  }

  // Writes the lines (CR LF) between an XML declaration and the root tags, then reads the file.
  HRESULT readLines(const std::vector<std::string>& body, const std::string& name = "klix_var_env.xml",
                    const std::vector<std::string>& skip = {}) {
    // The declaration and the opening root tag take lines one and two, so the body starts on line
    // three. With an empty body the closing root tag stands there instead.
    std::string text = "<?xml version=\"1.0\"?>\r\n<KLIX_VAR_ENV>\r\n";
    for (const auto& line : body) text += line + "\r\n";
    text += "</KLIX_VAR_ENV>\r\n";
    return readText(text, name, skip);
  }
  HRESULT readText(const std::string& text, const std::string& name = "klix_var_env.xml",
                   const std::vector<std::string>& skip = {}) {
    rq3test::writeFile(path(name), text);
    CATListValCATUnicodeString skipKeys;
    for (const auto& k : skip) skipKeys.Append(k.c_str());
    return RQ3CAAConfigFile::read(path(name).c_str(), skipKeys, *_map, _missing, _forbidden);
  }
  Stored stored() {
    Stored out;
    for (auto it = _map->beginIterator(); !it.end(); it.next()) {
      std::string value;
      // The map holds bare object pointers, so the class name kept with each entry decides the
      // cast. Anything that is not a single text is taken as a list; a new kind of value needs its
      // own branch here.
      if (it.getObjectClassName() == "CATUnicodeString") {
        value = static_cast<CATUnicodeString*>(it.getObject())->CastToCharPtr();
      } else {
        auto* list = static_cast<TYPVectorCATUnicodeString*>(it.getObject());
        value = "[";
        // This vector counts from 0, and the bar comes before every entry but the first: entries a
        // and b give "[a|b]", a lone a gives "[a]" and no entry gives "[]".
        for (int i = 0; i < list->size(); ++i)
          value += (i ? "|" : "") + std::string((*list)[i].CastToCharPtr());
        value += "]";
      }
      out[it.getKey().CastToCharPtr()] = value;
    }
    return out;
  }
  std::string missing() const { return _missing.CastToCharPtr(); }
  std::string forbidden() const { return _forbidden.CastToCharPtr(); }

  TYPMapCATUnicodeStringPVoid* _map = nullptr;
  // Both reports start with a text that no test expects, so a comparison with "" passes only when
  // the read has emptied them.
  CATUnicodeString _missing = "stale";
  CATUnicodeString _forbidden = "stale";
};

TEST_F(RQ3CAAConfigFileTest, DefinitionsOnOneOrSeveralLines) {
  // The C++ escapes halve the backslashes once before the file is written: four in this source are
  // two in the file, and the read then leaves one in the stored path. On failure the reported key
  // is printed.
  ASSERT_EQ(readLines({
                "<Klix_tmp_dir>C:\\\\klix\\\\temp</Klix_tmp_dir> trailing text is ignored",
                "",
                "<Klix_files_dir>",
                "\t\\\\server\\\\share\\\\files",
                "</Klix_files_dir>",
                "<Klix_import_dir>  C:\\import  ",
                "</Klix_import_dir>",
                "<Klix_socket_port>5000</Klix_socket_port>",
                "<Klix_socket_port>5001</Klix_socket_port>",
                "<Klix_config_dir>",
                "first",
                "second</Klix_config_dir>",
                "<Klix_doc_dir></Klix_doc_dir>",
                "<Mav2HostedKlix_Url>",
                "</Mav2HostedKlix_Url>",
                "<Klix_env_dir></Klix_env_dir>",
                "<Klix_catalog_dir></Klix_catalog_dir>",
            }),
            S_OK)
      << missing();
  // Doubled backslashes are single, a network path keeps its two; blanks around a
  // value are kept; a redefinition wins; two values drop the key; the keys that may
  // be empty are left out, but for the catalog folder.
  EXPECT_EQ(stored(), (Stored{{"Klix_tmp_dir", "C:\\klix\\temp"},
                              {"Klix_files_dir", "\\\\server\\share\\files"},
                              {"Klix_import_dir", "  C:\\import  "},
                              {"Klix_socket_port", "5001"},
                              {"Klix_catalog_dir", ""}}));
}

TEST_F(RQ3CAAConfigFileTest, FailuresOfTheVariableFile) {
  rq3test::ScopedEnv env;
  // The variable must really be absent, or the expansion would succeed and the case that expects
  // its name would fail.
  env.unset("RQ3_UNDEFINED");
  struct Case {
    const char* what;
    std::vector<std::string> body;
    HRESULT rc;
    const char* missing;
    const char* forbidden;
  };
  // The missing report names the key for an empty, blank or unterminated value, but the variable
  // itself when an expansion fails. A forbidden character has its own result code and fills the
  // other report, with the first one empty.
  const Case cases[] = {
      {"empty value", {"<Klix_files_dir></Klix_files_dir>"}, E_FAIL, "Klix_files_dir", ""},
      {"blank value", {"<Klix_export_dir>   </Klix_export_dir>"}, E_FAIL, "Klix_export_dir", ""},
      {"unterminated", {"<Klix_files_dir>", "C:\\files"}, E_FAIL, "Klix_files_dir", ""},
      {"undefined variable",
       {"<Klix_tmp_dir>%RQ3_UNDEFINED%\\temp</Klix_tmp_dir>"},
       E_FAIL,
       "RQ3_UNDEFINED",
       ""},
      {"forbidden character", {"<Klix_tmp_dir>C:\\te*mp</Klix_tmp_dir>"}, E_INVALIDARG, "", "Klix_tmp_dir"},
  };
  // The cases share the report texts, so the last one, which expects no missing name after
  // RQ3_UNDEFINED was reported, also shows that each read starts its reports anew.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rq3config::clearValues(*_map);
    EXPECT_EQ(readLines(c.body), c.rc);
    EXPECT_EQ(missing(), c.missing);
    EXPECT_EQ(forbidden(), c.forbidden);
  }

  // A closing root tag indented by a tab is a definition that never ends.
  rq3config::clearValues(*_map);
  EXPECT_EQ(readText("<?xml?>\r\n<KLIX_VAR_ENV>\r\n<a>1</a>\r\n\t</KLIX_VAR_ENV>\r\n"), E_FAIL);
  // The reported name is the text between the angle brackets, so the slash of the closing tag
  // belongs to it.
  EXPECT_EQ(missing(), "/KLIX_VAR_ENV");

  // Fewer than three lines, or no file at all.
  EXPECT_EQ(readText("<?xml?>\r\n<KLIX_VAR_ENV>\r\n"), E_FAIL);
  CATListValCATUnicodeString none;
  EXPECT_EQ(RQ3CAAConfigFile::read(path("absent.xml").c_str(), none, *_map, _missing, _forbidden), E_FAIL);
}

TEST_F(RQ3CAAConfigFileTest, VariablesAreExpanded) {
  rq3test::ScopedEnv env("USERPROFILE", "/home/designer");
  // The variable's value refers to another variable and contains a doubled backslash. The expected
  // path shows that expansion goes on inside an expanded value and that the doubling is reduced
  // there too. The lone percent sign after 100 opens no variable and stays.
  env.set("RQ3_NESTED", "%USERPROFILE%\\\\nested");
  ASSERT_EQ(readLines({"<Klix_tmp_dir>%USERPROFILE%\\temp</Klix_tmp_dir>",
                       "<Klix_files_dir>%RQ3_NESTED%\\files 100%</Klix_files_dir>"}),
            S_OK);
  EXPECT_EQ(stored(), (Stored{{"Klix_tmp_dir", "/home/designer\\temp"},
                              {"Klix_files_dir", "/home/designer\\nested\\files 100%"}}));
}

TEST_F(RQ3CAAConfigFileTest, TheClosingRootTagOnLineThreeMeansNoKeys) {
  EXPECT_EQ(readLines({}), S_OK);
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(missing(), "");
  EXPECT_EQ(forbidden(), "");
}

TEST_F(RQ3CAAConfigFileTest, OtherFilesKeepListsAndAreNotExpanded) {
  rq3config::clearValues(*_map);
  // Under another file name, several values become a list, an empty definition becomes an empty
  // list instead of a failure, and percent signs stay as written. The key in the skip list is not
  // stored at all.
  ASSERT_EQ(readLines({"<one>%NOT_EXPANDED%</one>", "<two>", "a", "b", "</two>", "<none></none>",
                       "<skipped>x</skipped>"},
                      "settings.xml", {"skipped"}),
            S_OK);
  EXPECT_EQ(stored(), (Stored{{"one", "%NOT_EXPANDED%"}, {"two", "[a|b]"}, {"none", "[]"}}));
}

}  // namespace
