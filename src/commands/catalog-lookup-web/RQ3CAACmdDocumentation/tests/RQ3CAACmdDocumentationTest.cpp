// The documentation command: the index found through the configuration key,
// through the folder remembered for the installation, or chosen by the user
// in the file dialog (then remembered); and the address it is opened at,
// handed to the shell's open of a document as one argument, never to a
// command interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDlgFile.h"
#include "CATEventLoop.h"
#include "RQ3CAACmdDocumentation.h"
#include "RQ3CAACmdDocumentationFactory.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "WinProcessRecord.h"

namespace {

// The process works in the folder for the object's life.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) : _before(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(_before); }

 private:
  std::filesystem::path _before;
};

class RQ3CAACmdDocumentationTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdDocumentationTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message("RQ3CAAIHMMessageDialog", "11183", "The documentation folder cannot be remembered.")
        .message("RQ3CAAIHMMessageDialog", "11184", "Choose the documentation's index.html.")
        .message("RQ3CAAIHMDocumenationFileBrowser", "RQ3CAAIHMDocumenationFileBrowser.Title",
                 "Where is the documentation?");
  }
  void SetUp() override {
    CommandTest::SetUp();
    win::processes::reset();
  }
  void TearDown() override {
    win::processes::reset();
    CommandTest::TearDown();
  }

  // The installation written anew, and read anew as a new session reads it.
  static void rebuilt(rq3test::Installation& installation) {
    installation.build();
    RQ3CAAEnvConfig::removeInstance();
    ASSERT_EQ(RQ3CAAEnvConfig::getInstance()->init(), S_OK);
  }
  // A documentation folder with its index.
  std::string documentation(const std::string& name) {
    const std::string folder = path(name);
    std::filesystem::create_directories(folder);
    rq3test::writeFile(folder + "/index.html", "<html></html>\n");
    return folder;
  }
  // The file the installation's documentation folder is remembered in.
  static std::string remembered(const rq3test::Installation& installation) {
    std::string name = installation.envDir().substr(0, installation.envDir().size() - 4);
    std::replace(name.begin(), name.end(), '/', '_');
    return installation.varValue("Klix_config_dir") + "/.Klix/" + name + "/documentation";
  }
  // The documents the shell was asked to open, each as its arguments.
  static std::vector<std::vector<std::string>> opened() {
    std::vector<std::vector<std::string>> out;
    for (const win::processes::Opened& o : win::processes::opened()) {
      EXPECT_EQ(o.operation, "open");
      EXPECT_TRUE(o.opened) << o.arguments.front();
      out.push_back(o.arguments);
    }
    return out;
  }
  static std::vector<std::string> address(const std::string& indexPath) { return {"file:///" + indexPath}; }
};

TEST_F(RQ3CAACmdDocumentationTest, TheKeyFindsTheDocumentationWithoutDialogOrMemory) {
  const std::string folder = documentation("doc");
  rebuilt(install().var("Klix_doc_dir", folder));
  ASSERT_TRUE(start("Mav2Documentation"));
  EXPECT_EQ(opened(), (std::vector<std::vector<std::string>>{address(folder + "\\index.html")}));
  EXPECT_TRUE(catdialog::shownFileDialogs().empty());
  EXPECT_FALSE(rq3test::fileExists(remembered(install())));
  EXPECT_TRUE(win::processes::started().empty());
  EXPECT_TRUE(companion().requests().empty());
}

TEST_F(RQ3CAACmdDocumentationTest, TheRememberedFolderFindsItWhileItHoldsTheIndex) {
  const std::string folder = documentation("doc");
  std::filesystem::create_directories(std::filesystem::path(remembered(install())).parent_path());
  rq3test::writeFile(remembered(install()), folder + "\r\n");
  ASSERT_TRUE(start("Mav2Documentation"));
  EXPECT_EQ(opened(), (std::vector<std::vector<std::string>>{address(folder + "\\index.html")}));
  EXPECT_TRUE(catdialog::shownFileDialogs().empty());

  // A folder that lost its index: the user is asked.
  std::filesystem::remove(folder + "/index.html");
  win::processes::reset();
  ASSERT_TRUE(start("Mav2Documentation"));
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(catdialog::shownFileDialogs().size(), 1u);
}

// The user is asked; another file than the index is refused and the dialog
// stays; the index is remembered and opened, and the next run opens it at once.
TEST_F(RQ3CAACmdDocumentationTest, TheDialogAsksForTheIndexAndRemembersItsFolder) {
  const std::string folder = documentation("chosen");
  rq3test::writeFile(folder + "/other.html", "<html></html>\n");
  ASSERT_TRUE(start("Mav2Documentation"));
  ASSERT_EQ(catdialog::shownFileDialogs().size(), 1u);
  CATDlgFile* dialog = catdialog::shownFileDialogs().front();
  EXPECT_EQ(dialog->GetTitle(), "Where is the documentation?");
  EXPECT_EQ(dialog->GetDirectory().ConvertToUTF8(),
            install().envDir().substr(0, install().envDir().size() - 4) + "\\");
  ASSERT_EQ(dialog->GetFilterPatterns().size(), 1u);
  EXPECT_EQ(dialog->GetFilterDescriptions().front(), "HTML File (index.html)");
  EXPECT_EQ(dialog->GetFilterPatterns().front(), "index.html");

  for (const std::string& wrong : {folder + "/other.html", folder + "/missing/index.html", folder}) {
    SCOPED_TRACE(wrong);
    const size_t boxes = shown().size();
    ASSERT_TRUE(catdialog::userChoosesFile(wrong));
    catloop::runUntilIdle();
    ASSERT_EQ(shown().size(), boxes + 1);
    EXPECT_EQ(shown().back(), "Choose the documentation's index.html.");
    EXPECT_EQ(catdialog::shownFileDialogs().size(), 1u);
  }
  EXPECT_TRUE(opened().empty());

  ASSERT_TRUE(catdialog::userChoosesFile(folder + "\\index.html"));
  catloop::runUntilIdle();
  EXPECT_TRUE(catdialog::shownFileDialogs().empty());
  EXPECT_EQ(opened(), (std::vector<std::vector<std::string>>{address(folder + "\\index.html")}));
  EXPECT_EQ(rq3test::readFile(remembered(install())), folder + "\r\n");
  EXPECT_TRUE(win::processes::started().empty());

  win::processes::reset();
  ASSERT_TRUE(start("Mav2Documentation"));
  EXPECT_TRUE(catdialog::shownFileDialogs().empty());
  EXPECT_EQ(opened(), (std::vector<std::vector<std::string>>{address(folder + "\\index.html")}));
}

// Two installations with one configuration folder remember one folder each.
TEST_F(RQ3CAACmdDocumentationTest, TwoInstallationsRememberTheirOwnFolders) {
  const std::string first = documentation("first");
  const std::string second = documentation("second");
  ASSERT_TRUE(start("Mav2Documentation"));
  ASSERT_TRUE(catdialog::userChoosesFile(first + "\\index.html"));
  catloop::runUntilIdle();
  {
    rq3test::Installation other(path("other"));
    rebuilt(other.var("Klix_config_dir", install().varValue("Klix_config_dir")));
    win::processes::reset();
    ASSERT_TRUE(start("Mav2Documentation"));
    ASSERT_TRUE(catdialog::userChoosesFile(second + "\\index.html"));
    catloop::runUntilIdle();
    EXPECT_EQ(opened(), (std::vector<std::vector<std::string>>{address(second + "\\index.html")}));
    EXPECT_EQ(rq3test::readFile(remembered(other)), second + "\r\n");
  }
  rebuilt(install());
  EXPECT_EQ(rq3test::readFile(remembered(install())), first + "\r\n");
  win::processes::reset();
  ASSERT_TRUE(start("Mav2Documentation"));
  EXPECT_EQ(opened(), (std::vector<std::vector<std::string>>{address(first + "\\index.html")}));
}

// A path is one argument of the shell's open: blanks, "#", "^" and "%"
// escaped, and what a command interpreter would read ("&", "|", quotes) left
// as it is and read by no one, whichever way the path came. (The
// configuration refuses such characters in its values: they come from the
// remembered folder or the dialog.)
TEST_F(RQ3CAACmdDocumentationTest, TheAddressIsTheEscapedPathAndNothingElse) {
  enum Way { kKey, kRemembered, kDialog };
  struct Case {
    const char* folder;
    Way way;
    const char* address;
  };
  const Case cases[] = {
      {"C:\\My Docs\\#1^x", kKey, "file:///C:\\My%20Docs\\%231%5Ex\\index.html"},
      {"C:\\R&D\\a|b \"q\"\\100%20", kRemembered, "file:///C:\\R&D\\a|b%20\"q\"\\100%2520\\index.html"},
      {"C:\\doc & calc.exe", kDialog, "file:///C:\\doc%20&%20calc.exe\\index.html"},
  };
  // The drive letters are folders of the test's own working folder.
  std::filesystem::create_directories(path("work"));
  const WorkingFolder work(path("work"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::string folder = c.folder;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::filesystem::create_directories(folder);
    rq3test::writeFile(folder + "/index.html", "<html></html>\n");
    const std::string index = std::string(c.folder) + "\\index.html";
    EXPECT_EQ(RQ3CAACmdDocumentationFactory::documentationAddress(index.c_str()), c.address);
    if (c.way == kKey) rebuilt(install().var("Klix_doc_dir", c.folder));
    if (c.way == kRemembered) {
      rebuilt(install().removeVar("Klix_doc_dir"));
      std::filesystem::create_directories(std::filesystem::path(remembered(install())).parent_path());
      rq3test::writeFile(remembered(install()), std::string(c.folder) + "\r\n");
    }
    if (c.way == kDialog) std::filesystem::remove(remembered(install()));
    win::processes::reset();
    ASSERT_TRUE(start("Mav2Documentation"));
    if (c.way == kDialog) {
      ASSERT_TRUE(catdialog::userChoosesFile(index));
      catloop::runUntilIdle();
    }
    EXPECT_EQ(opened(), (std::vector<std::vector<std::string>>{{c.address}}));
    EXPECT_TRUE(win::processes::started().empty());
  }
}

}  // namespace
