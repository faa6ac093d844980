/*
 * Checks the files and environment that rq3test::Installation produces, without starting anything.
 * One test takes the generated content plus a few settings and also looks at the environment after
 * the installation is gone; the other leaves parts out or supplies whole files. Both settle
 * everything before build() and compare what is on disk afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CATMsgCatalog.h"
#include "RQ3Installation.h"

namespace {

class RQ3InstallationTest : public rq3test::TempDirTest {};

TEST_F(RQ3InstallationTest, BuildsTheInstallationAndPointsTheEnvironmentAtIt) {
  const char* before = std::getenv("KLIXV5_DIR");
  // Taken as a string before the installation exists, because the pointer from getenv need not
  // survive later changes.
  const std::string klixBefore = before ? before : "(unset)";
  {
    rq3test::Installation install(dir());
    // A variable set to an empty text and a removed one are different cases: the first leaves an
    // empty element in the file, the second no trace.
    install.var("Klix_socket_port", "5123").removeVar("Klix_catalog_dir").var("Klix_doc_dir", "");
    install.errorCode(4501, "ER", "Missing %1").message("RQ3CAAIHMMessageDialog", "11102", "Say \"no\"\\now");
    install.build();

    EXPECT_EQ(std::getenv("KLIXV5_DIR"), install.dir());
    EXPECT_EQ(std::getenv("TEMP"), install.tempDir());
    EXPECT_EQ(std::getenv("TMP"), install.tempDir());
    std::string vars = rq3test::readFile(install.path("env/klix_var_env.xml"));
    EXPECT_EQ(vars.find("<?xml"), 0u);
    EXPECT_NE(vars.find("\r\n<KLIX_VAR_ENV>\r\n"), std::string::npos);
    EXPECT_NE(vars.find("<Klix_socket_port>5123</Klix_socket_port>\r\n"), std::string::npos);
    // Also fixes the order, as the closing root tag must follow Klix_doc_dir directly.
    EXPECT_NE(vars.find("<Klix_doc_dir></Klix_doc_dir>\r\n</KLIX_VAR_ENV>\r\n"), std::string::npos);
    EXPECT_EQ(vars.find("Klix_catalog_dir"), std::string::npos);
    EXPECT_TRUE(rq3test::fileExists(install.varValue("Klix_files_dir")));
    EXPECT_TRUE(rq3test::fileExists(install.tempDir()));
    for (const char* f : {"catia_env", "characters_list", "client_env", "References.CATProduct",
                          "seedpart_CAA.CATPart", "seedproduct_CAA.CATProduct"})
      EXPECT_TRUE(rq3test::fileExists(install.path(std::string("env/") + f))) << f;
    EXPECT_NE(rq3test::readFile(install.path("env/catia_env")).find("<ENV>\r\n28\r\n"), std::string::npos);
    std::string errors = rq3test::readFile(install.path("messages\\syslog\\error_codes_catia.csv"));
    // The row is the three arguments of errorCode joined by semicolons, with one more at the end;
    // the CRLF on both sides shows it is a complete line.
    EXPECT_NE(errors.find("\r\n4501;ER;Missing %1;\r\n"), std::string::npos);

    // The message catalogues are the host's: BuildMessage finds them.
    EXPECT_EQ(CATMsgCatalog::BuildMessage("RQ3CAAIHMMessageDialog", "11102").ConvertToUTF8(),
              "Say \"no\"\\now");
    // Neither text was set above, so both lines test the catalogues the installation brings along.
    EXPECT_EQ(CATMsgCatalog::BuildMessage("RQ3CAAIHMMessageDialog", "11312"), "Title 11312");
    EXPECT_EQ(CATMsgCatalog::BuildMessage("RQ3CAAIHMNoLocalization", "11401"), "en");
  }
  // The environment is the test's own again.
  EXPECT_EQ(std::getenv("TEMP"), dir());
  const char* after = std::getenv("KLIXV5_DIR");
  EXPECT_EQ(after ? after : "(unset)", klixBefore);
}

TEST_F(RQ3InstallationTest, FilesAndFoldersCanBeLeftOutOrWrittenAsGiven) {
  rq3test::Installation install(dir());
  // omit takes a path with a backslash, while the check below uses a slash for the same file.
  install.omit("env\\characters_list").noFolder("Klix_files_dir").varFile("<?xml?>\n<ROOT>\n</ROOT>\n");
  install.hostedWebClient("https://quill.example/").errorCatalog("1;IF;raw;").build();
  EXPECT_FALSE(rq3test::fileExists(install.path("env/characters_list")));
  EXPECT_FALSE(rq3test::fileExists(install.varValue("Klix_files_dir")));
  // The bare line feeds must survive: a file given as a whole is not converted to CRLF.
  EXPECT_EQ(rq3test::readFile(install.path("env/klix_var_env.xml")), "<?xml?>\n<ROOT>\n</ROOT>\n");
  EXPECT_EQ(rq3test::readFile(install.path("env/client_env")),
            "<client>\r\nQuill View\r\nhttps://quill.example/\r\nClient_0\r\n");
  EXPECT_EQ(rq3test::readFile(install.path("messages/syslog/error_codes_catia.csv")), "1;IF;raw;");
}

}  // namespace
