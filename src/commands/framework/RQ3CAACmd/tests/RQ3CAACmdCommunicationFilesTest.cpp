// The files the worker writes for the companion: "catia_options.txt",
// "OpenCatProducts", and which of them a command manages.
#include <cstdio>
#include <string>
#include <vector>

#include "CATModelStandIn.h"
#include "CATSettingsStandIn.h"
#include "CMDTestWorld.h"
#include "RQ3CAACmdFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekSession.h"

namespace {

class FilesWorker : public RQ3CAACmdFactory {
 public:
  using RQ3CAACmdFactory::initCatiaOptions;
  using RQ3CAACmdFactory::writeCatiaOptionsFile;
  using RQ3CAACmdFactory::writeOpenCatProductsFile;
  RQ3CAAVekSession* session() const { return _p_session; }
};

// Lines as the files hold them: each ended by CR LF.
std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::vector<std::string> optionsFile(const std::string& batch, const std::vector<std::string>& cache,
                                     const std::string& upperCase, const std::string& manualInput) {
  std::vector<std::string> lines{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>",
                                 "<Options>",
                                 "<BatchMode>",
                                 batch,
                                 "</BatchMode>",
                                 "<CATIACacheOption>"};
  lines.insert(lines.end(), cache.begin(), cache.end());
  for (const std::string& l :
       {std::string("</CATIACacheOption>"), std::string("<CATIAEnvironment>"), std::string("28"),
        std::string("</CATIAEnvironment>"), std::string("<UpperCaseValue>"), upperCase,
        std::string("</UpperCaseValue>"), std::string("<PNManualInput>"), manualInput,
        std::string("</PNManualInput>"), std::string("<ExportSheetsDxf>"), std::string("1"),
        std::string("</ExportSheetsDxf>"), std::string("</Options>")})
    lines.push_back(l);
  return lines;
}

class RQ3CAACmdCommunicationFilesTest : public CMDTestWorld {
 protected:
  void SetUp() override {
    CMDTestWorld::SetUp();
    // The workers run by hand, without the command that would end their run and its model session.
    mayLeave(kModelSession | kCommandRun);
    catsettings::setFolder(dir() + "/settings");
  }
  void beginWithPreference(int command, bool openProducts) { beginRun(command, openProducts); }
  std::string optionsText() const { return rq3test::readFile(temp("catia_options.txt")); }
  std::string productsText() const { return rq3test::readFile(temp("OpenCatProducts")); }
};

TEST_F(RQ3CAACmdCommunicationFilesTest, TheOptionsFileWithoutTheHostCacheHasTwoCacheLines) {
  catsettings::Builder("CATIAV5Cache")
      .intValue("CacheActivation", 0)
      .text("LocalCacheDir", "C:\\cache")
      .build();
  beginRun(5);
  FilesWorker worker;
  worker.initCatiaOptions();
  EXPECT_EQ(worker.writeCatiaOptionsFile(), S_OK);
  EXPECT_EQ(optionsText(), crlf(optionsFile("Faux", {"0", "C:\\cache"}, "0", "0")));
}

TEST_F(RQ3CAACmdCommunicationFilesTest, TheOptionsFileWithTheHostCacheListsItsDirectories) {
  catsettings::Builder("CATIAV5Cache")
      .intValue("CacheActivation", 1)
      .intValue("TimeStamp", 1)
      .intValue("TSFMT", 0)
      .text("LocalCacheDir", "C:\\cache")
      .unsignedInts("NbReleaseDir", {2})
      .texts("ReleaseCachePath", {"D:\\r1", "D:\\r2"})
      .build();
  catsettings::Builder("DocEnv").intValue("La_case_de_kip", 2).build();
  catsettings::Builder("ProductStructure").intValue("IdentType", 1).build();
  // The BRR save runs silently: the batch mode line says so.
  beginRun(13);
  FilesWorker worker;
  worker.initCatiaOptions();
  EXPECT_EQ(worker.writeCatiaOptionsFile(), S_OK);
  EXPECT_EQ(optionsText(),
            crlf(optionsFile("Vrai", {"1", "1", "0", "C:\\cache", "D:\\r1", "D:\\r2"}, "1", "1")));

  // The file says what the session holds, whoever set it last.
  worker.session()->setCheckTimeStamp(0);
  worker.session()->setGMTTimeStamp(1);
  worker.session()->setCATIAUpperCaseValue(0);
  EXPECT_EQ(worker.writeCatiaOptionsFile(), S_OK);
  EXPECT_EQ(optionsText(),
            crlf(optionsFile("Vrai", {"1", "0", "1", "C:\\cache", "D:\\r1", "D:\\r2"}, "0", "1")));
  worker.session()->setCacheActivated(0);
  EXPECT_EQ(worker.writeCatiaOptionsFile(), S_OK);
  EXPECT_EQ(optionsText(), crlf(optionsFile("Vrai", {"0", "C:\\cache"}, "0", "1")));

  // Once the process has ended there are no options to write.
  worker.releaseProcess();
  std::remove(temp("catia_options.txt").c_str());
  EXPECT_EQ(worker.writeCatiaOptionsFile(), E_FAIL);
  EXPECT_FALSE(rq3test::fileExists(temp("catia_options.txt")));
}

TEST_F(RQ3CAACmdCommunicationFilesTest, AnOptionsFileThatCannotBeMadeFails) {
  beginRun(5);
  // A folder stands where the file should be.
  rq3test::writeFile(temp("catia_options.txt/inside"), "");
  FilesWorker worker;
  EXPECT_EQ(worker.writeCatiaOptionsFile(), E_FAIL);
  EXPECT_NE(xmlJournal().find("catia_options.txt cannot be written whole (MoveFileExA)"), std::string::npos);
  EXPECT_TRUE(rq3test::fileExists(temp("catia_options.txt/inside")));

  // A disk that fills up: the options are not reported as written, and the
  // companion finds the last whole file, not a cut one.
  std::remove(temp("catia_options.txt/inside").c_str());
  std::remove(temp("catia_options.txt").c_str());
  rq3test::writeFile(temp("catia_options.txt"), "the last options\r\n");
  rq3test::writeFile(temp("OpenCatProducts"), "the last list\r\n");
  {
    rq3test::ScopedFileSizeLimit full(16);
    EXPECT_EQ(worker.writeCatiaOptionsFile(), E_FAIL);
    EXPECT_EQ(worker.writeOpenCatProductsFile(), E_FAIL);
  }
  EXPECT_EQ(optionsText(), "the last options\r\n");
  EXPECT_EQ(productsText(), "the last list\r\n");
  EXPECT_FALSE(rq3test::fileExists(temp("catia_options.txt.partial")));
}

TEST_F(RQ3CAACmdCommunicationFilesTest, OpenProductsAreListedByTheirPdmIdentity) {
  catmodel::SessionBuilder b(dir() + "/docs");
  // Both forms: the item revision's identifier counts first.
  b.product("Both.CATProduct")
      .sideFile(
          "<DatFileVersion>\n2\n</DatFileVersion>\n<ItemRevUID>\nuid-both\n</ItemRevUID>\n<ItemId>\n"
          "I-1\n</ItemId>\n<ItemRevId>\nA\n</ItemRevId>\n");
  b.product("Ids.CATProduct").sideFile("<ItemId>\nI-2\n</ItemId>\n<ItemRevId>\nB\n</ItemRevId>\n");
  b.product("NoRevision.CATProduct").sideFile("<ItemId>\nI-3\n</ItemId>\n<ItemRevId>\n\n</ItemRevId>\n");
  b.part("Bolt.CATPart")
      .sideFile("<DatFileVersion>\n2\n</DatFileVersion>\n<ItemRevUID>\nuid-part\n</ItemRevUID>\n");
  b.product("Unmanaged.CATProduct");  // no side file, listed last
  b.build();

  beginWithPreference(5, true);
  FilesWorker worker;
  EXPECT_EQ(worker.writeOpenCatProductsFile(), S_OK);
  EXPECT_EQ(productsText(), crlf({"end_of_selected_lines", "", "", "uid-both", "", "I-2", "B"}));
  EXPECT_NE(xmlJournal().find("readDatTools returns failed for :  " + b.folder() + "/Unmanaged.CATProduct"),
            std::string::npos);
}

TEST_F(RQ3CAACmdCommunicationFilesTest, WithoutTheOpenProductsPreferenceTheFileHasOneLine) {
  catmodel::SessionBuilder b(dir() + "/docs");
  b.product("Both.CATProduct").sideFile("<ItemRevUID>\nuid-both\n</ItemRevUID>\n");
  b.build();
  beginWithPreference(5, false);
  EXPECT_EQ(FilesWorker().writeOpenCatProductsFile(), S_OK);
  EXPECT_EQ(productsText(), crlf({"end_of_selected_lines"}));
}

TEST_F(RQ3CAACmdCommunicationFilesTest, ACommandThatManagesNoFileWritesNoneAndSaysSo) {
  beginRun(36);  // state details
  EXPECT_EQ(FilesWorker().writeCommunicationFilesForCorvane(), S_OK);
  EXPECT_FALSE(rq3test::fileExists(temp("catia_options.txt")));
  EXPECT_FALSE(rq3test::fileExists(temp("CADFilesInSession.txt")));
  EXPECT_FALSE(rq3test::fileExists(temp("OpenCatProducts")));
  const std::string journal = xmlJournal();
  for (const char* line : {"catia_options.txt file is not managed in current command",
                           "CADFilesInSession.txt file is not managed in current command",
                           "OpenCatProducts file is not managed in current command"})
    EXPECT_NE(journal.find(line), std::string::npos) << line;
}

TEST_F(RQ3CAACmdCommunicationFilesTest, ACommandWritesTheFilesItManages) {
  catmodel::SessionBuilder b(dir() + "/docs");
  b.product("Top.CATProduct").sideFile("<ItemRevUID>\nuid-top\n</ItemRevUID>\n");
  b.build();
  struct Case {
    int command;
    bool options, cadFiles, openProducts;
  };
  for (const Case& c : {Case{5, true, false, false}, Case{1, true, true, true}}) {
    SCOPED_TRACE(c.command);
    beginWithPreference(c.command, true);
    for (const char* f : {"catia_options.txt", "CADFilesInSession.txt", "OpenCatProducts"})
      std::remove(temp(f).c_str());
    EXPECT_EQ(FilesWorker().writeCommunicationFilesForCorvane(), S_OK);
    EXPECT_EQ(rq3test::fileExists(temp("catia_options.txt")), c.options);
    EXPECT_EQ(rq3test::fileExists(temp("CADFilesInSession.txt")), c.cadFiles);
    EXPECT_EQ(rq3test::fileExists(temp("OpenCatProducts")), c.openProducts);
    if (c.cadFiles) {
      EXPECT_NE(rq3test::readFile(temp("CADFilesInSession.txt")).find("Top.CATProduct"), std::string::npos);
    }
    if (c.openProducts) {
      EXPECT_EQ(productsText(), crlf({"end_of_selected_lines", "", "", "uid-top"}));
    }
    endRun();
  }
}

TEST_F(RQ3CAACmdCommunicationFilesTest, AFileThatCannotBeWrittenStopsTheOthers) {
  beginRun(1);
  rq3test::writeFile(temp("catia_options.txt/inside"), "");  // a folder in its place
  EXPECT_EQ(FilesWorker().writeCommunicationFilesForCorvane(), E_FAIL);
  EXPECT_FALSE(rq3test::fileExists(temp("CADFilesInSession.txt")));
  EXPECT_FALSE(rq3test::fileExists(temp("OpenCatProducts")));
  EXPECT_NE(xmlJournal().find("writeCatiaOptionsFile"), std::string::npos);
}

}  // namespace
