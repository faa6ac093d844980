// Linked file names resolved to the files that exist now.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "LinksTestWorld.h"
#include "PROCManager.h"

using docbytes::Document;
using docbytes::linkTag;

namespace {

class RQ3CAAToolsLinkPathsTest : public LinksTestWorld {
 protected:
  static RQ3CAAToolsString bytes(const std::string& s) {
    return RQ3CAAToolsString(s.data(), static_cast<int>(s.size()));
  }
  static std::string owned(RQ3CAAToolsString* s) {
    std::string out = bytesText(*s);
    delete s;
    return out;
  }
  // Both resolutions: from the stored path given (the general scan's records)
  // and from the stored path of the scanned file's own bytes (the drawing scan).
  std::vector<std::string> resolve(const std::string& stored, const std::string& document,
                                   const std::string& name, const std::string& directory = "") {
    RQ3CAAToolsString storedPath = bytes(stored), documentPath = bytes(document), linked = bytes(name);
    const std::string file = Document::part(19).storedAs(stored).bytes();
    RQ3CAAToolsString data = bytes(file);
    const CATUnicodeString folder(directory.c_str());
    return {owned(RQ3CAAToolsLinks::realLinkedDocPath_2(&storedPath, &documentPath, &linked, folder)),
            owned(RQ3CAAToolsLinks::realLinkedDocPath(&data, &documentPath, &linked, folder))};
  }
  static std::vector<std::string> both(const std::string& path) { return {path, path}; }

  void touch(const std::string& name) { rq3test::writeFile(cad() + "/" + name, "x"); }
};

}  // namespace

TEST_F(RQ3CAAToolsLinkPathsTest, BareNamesAreLookedForInTheFilesDirectory) {
  const std::string files = docbytes::windowsPath(cad()) + "\\";
  touch("part1.CATPart");
  EXPECT_EQ(resolve("D:\\a\\p.CATPart", "D:\\a\\p.CATPart", "part1.CATPart", files),
            both(win("part1.CATPart")));
  EXPECT_EQ(resolve("D:\\a\\p.CATPart", "D:\\a\\p.CATPart", "part9.CATPart", files), both("part9.CATPart"));

  EXPECT_EQ(RQ3CAAToolsLinks::isAFilename(bytes("a.CATPart")), 1);
  EXPECT_EQ(RQ3CAAToolsLinks::isAFilename(bytes("")), 1);
  EXPECT_EQ(RQ3CAAToolsLinks::isAFilename(bytes("x\\a.CATPart")), 0);
  EXPECT_EQ(RQ3CAAToolsLinks::isAFilename(bytes("x/a.CATPart")), 0);
}

TEST_F(RQ3CAAToolsLinkPathsTest, StoredPathsRelocatedAfterAFolderMove) {
  // The linked file and the scanned one shared D:\data\projects\ when they were
  // saved; the scanned file now lies below <cad>\copy\projects.
  const std::string stored = "D:\\data\\projects\\a\\part2.CATPart";
  const std::string linked = "D:\\data\\projects\\b\\part1.CATPart";
  const std::string document = win("copy/projects/a/part2.CATPart");
  touch("copy/projects/a/part2.CATPart");

  EXPECT_EQ(resolve(stored, document, linked), both(linked));
  touch("copy/projects/c/d/part1.CATPart");
  EXPECT_EQ(resolve(stored, document, linked), both(win("copy/projects/c/d/part1.CATPart")));
  touch("copy/projects/b/part1.CATPart");
  EXPECT_EQ(resolve(stored, document, linked), both(win("copy/projects/b/part1.CATPart")));

  // A path that still exists stays as it is, without a search.
  touch("old/projects/b/part1.CATPart");
  EXPECT_EQ(resolve(stored, document, win("old/projects/b/part1.CATPart")),
            both(win("old/projects/b/part1.CATPart")));

  // No leading bytes in common (another drive): searched below the scanned file's own folder.
  touch("copy/projects/a/sub/part3.CATPart");
  EXPECT_EQ(resolve(stored, document, "E:\\elsewhere\\part3.CATPart"),
            both(win("copy/projects/a/sub/part3.CATPart")));

  // Folders whose names begin with a dot are never entered.
  touch("copy/projects/.cache/part4.CATPart");
  EXPECT_EQ(resolve(stored, document, "D:\\data\\projects\\b\\part4.CATPart"),
            both("D:\\data\\projects\\b\\part4.CATPart"));
}

TEST_F(RQ3CAAToolsLinkPathsTest, TheFolderSearchStopsAfter260Steps) {
  // Each empty folder read costs five steps (its entry, ".", "..", the end, leaving it).
  const std::string stored = "D:\\data\\a\\part2.CATPart", linked = "D:\\data\\b\\part1.CATPart";
  for (int folders : {10, 60}) {
    const std::string root = "tree" + std::to_string(folders);
    touch(root + "/a/part2.CATPart");
    for (int i = 0; i < folders; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "/e%03d", i);
      mkdir((cad() + "/" + root + name).c_str(), 0755);
    }
    touch(root + "/z/part1.CATPart");
    const std::vector<std::string> found = resolve(stored, win(root + "/a/part2.CATPart"), linked);
    EXPECT_EQ(found, both(folders == 10 ? win(root + "/z/part1.CATPart") : linked)) << folders;
  }
}

TEST_F(RQ3CAAToolsLinkPathsTest, ImportLooksBesideTheScannedFileFirst) {
  // The relocation would search below <cad>\import and meet 0first\part1.CATPart first.
  touch("import/a/p1.CATPart");
  touch("import/a/part1.CATPart");
  touch("import/0first/part1.CATPart");
  const std::string stored = "D:\\x\\a\\p1.CATPart", document = win("import/a/p1.CATPart");
  const std::string linked = "D:\\x\\b\\part1.CATPart";
  PROCManager::getInstance()->setCommand(9);
  EXPECT_EQ(resolve(stored, document, linked)[0], win("import/a/part1.CATPart"));
  PROCManager::getInstance()->setCommand(12);
  EXPECT_EQ(resolve(stored, document, linked)[0], win("import/a/part1.CATPart"));
  PROCManager::getInstance()->setCommand(5);
  EXPECT_EQ(resolve(stored, document, linked), both(win("import/0first/part1.CATPart")));
}

TEST_F(RQ3CAAToolsLinkPathsTest, NetworkAndDeviceNamesAreNeverTestedOrRead) {
  // "\\" before a Linux path names that path here: a name the layer would find, were it tested.
  const std::string share = "\\" + win("share/projects/b/part1.CATPart");
  touch("share/projects/b/part1.CATPart");
  for (const std::string& name :
       {share, std::string("\\\\host\\share\\part1.CATPart"), std::string("\\\\?\\C:\\data\\part1.CATPart"),
        std::string("\\\\.\\pipe\\part1"), std::string("//host/share/part1.CATPart"),
        std::string("\\??\\C:\\part1.CATPart")})
    EXPECT_EQ(resolve("\\\\host\\share\\projects\\a\\p1.CATPart", win("local/a/p1.CATPart"), name),
              both(name))
        << name;

  // A copy below the scanned file's own folder still stands for it.
  touch("local/projects/a/p1.CATPart");
  touch("local/projects/b/part1.CATPart");
  EXPECT_EQ(resolve("\\" + win("share/projects/a/p1.CATPart"), win("local/projects/a/p1.CATPart"), share),
            both(win("local/projects/b/part1.CATPart")));

  // Nor is a linked part of such a name read: its tag stays unmatched.
  write("there/p2.CATPart", Document::part(19).holdsTag(linkTag(1)));
  const std::string remote = "\\" + win("there/p2.CATPart");
  write("here/p1.CATPart", Document::part(19).multiModelLink(remote, "Pub1", linkTag(1)));
  EXPECT_EQ(scan("here/p1.CATPart", "MML"), (std::vector<LinkRow>{{remote, "MML", "", 0}}));
}

TEST_F(RQ3CAAToolsLinkPathsTest, TheScansResolveWhatTheyReport) {
  // A part and a drawing copied with their folder: the stored paths name the old place.
  write("moved/projects/a/p2.CATPart", Document::part(19).holdsTag(linkTag(1)));
  write("moved/projects/b/p1.CATPart",
        Document::part(19)
            .storedAs("D:\\data\\projects\\b\\p1.CATPart")
            .multiModelLink("D:\\data\\projects\\a\\p2.CATPart", "Pub1", linkTag(1)));
  EXPECT_EQ(scan("moved/projects/b/p1.CATPart", "MML"),
            (std::vector<LinkRow>{{win("moved/projects/a/p2.CATPart"), "MML", "Pub1", 1}}));

  write("moved/projects/b/sheet.CATDrawing",
        Document::drawing(19)
            .storedAs("D:\\data\\projects\\b\\sheet.CATDrawing")
            .catiaPart("D:\\data\\projects\\a\\p2.CATPart", docbytes::partTag(1)));
  EXPECT_EQ(scan("moved/projects/b/sheet.CATDrawing", "MMLDrawing"),
            (std::vector<LinkRow>{{win("moved/projects/a/p2.CATPart"), "MMLDrawing", "", 0}}));
}
