/*
 * Checks that rq3test::Installation writes the files, folders and environment variables it is told
 * to, and that its gateway script can be launched and spoken to over a loopback socket. Each test
 * chains its settings, closes them with build() and reads the outcome back through path() and
 * varValue(). The gateway tests launch the script with startGateway, which finds it through
 * KLIXV5_DIR, so the installation must be built first. askWhenListening then repeats ask until a
 * connection succeeds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "CATMsgCatalog.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "winsock2.h"

namespace {

class RQ3InstallationTest : public rq3test::TempDirTest {};

TEST_F(RQ3InstallationTest, BuildsTheInstallationAndPointsTheEnvironmentAtIt) {
  const char* before = std::getenv("KLIXV5_DIR");
  // Copied, because the installation changes the variable in between; "(unset)" makes a missing
  // variable comparable as text.
  const std::string klixBefore = before ? before : "(unset)";
  {
    // The block ends the installation's life before the last checks, which look at what is left of
    // the environment afterwards.
    rq3test::Installation install(dir());
    // Three cases in one line: a value set, a variable taken out altogether, and one kept with an
    // empty value. The checks below expect the last as an empty element and the second not at all.
    install.var("Klix_socket_port", "5123").removeVar("Klix_catalog_dir").var("Klix_doc_dir", "");
    install.errorCode(4501, "ER", "Missing %1").message("RQ3CAAIHMMessageDialog", "11102", "Say \"no\"\\now");
    install.build();

    EXPECT_EQ(std::getenv("KLIXV5_DIR"), install.dir());
    EXPECT_EQ(std::getenv("TEMP"), install.tempDir());
    EXPECT_EQ(std::getenv("TMP"), install.tempDir());
    std::string vars = rq3test::readFile(install.path("env/klix_var_env.xml"));
    // Position 0 and not merely found: an XML declaration has to be the first thing in the file.
    EXPECT_EQ(vars.find("<?xml"), 0u);
    EXPECT_NE(vars.find("\r\n<KLIX_VAR_ENV>\r\n"), std::string::npos);
    EXPECT_NE(vars.find("<Klix_socket_port>5123</Klix_socket_port>\r\n"), std::string::npos);
    // The match runs on into the closing root tag, so it also pins Klix_doc_dir as the last
    // element and the CRLF line ends.
    EXPECT_NE(vars.find("<Klix_doc_dir></Klix_doc_dir>\r\n</KLIX_VAR_ENV>\r\n"), std::string::npos);
    EXPECT_EQ(vars.find("Klix_catalog_dir"), std::string::npos);
    EXPECT_TRUE(rq3test::fileExists(install.varValue("Klix_files_dir")));
    EXPECT_TRUE(rq3test::fileExists(install.tempDir()));
    for (const char* f : {"catia_env", "characters_list", "client_env", "References.CATProduct",
                          "seedpart_CAA.CATPart", "seedproduct_CAA.CATProduct"})
      EXPECT_TRUE(rq3test::fileExists(install.path(std::string("env/") + f))) << f;
    EXPECT_NE(rq3test::readFile(install.path("env/catia_env")).find("<ENV>\r\n28\r\n"), std::string::npos);
    // Written with backslashes on purpose different from the paths above: path() has to accept
    // both forms, and the next test reads the same file with forward slashes.
    std::string errors = rq3test::readFile(install.path("messages\\syslog\\error_codes_catia.csv"));
    EXPECT_NE(errors.find("\r\n4501;ER;Missing %1;\r\n"), std::string::npos);

    // The message catalogues are the host's: BuildMessage finds them.
    EXPECT_EQ(CATMsgCatalog::BuildMessage("RQ3CAAIHMMessageDialog", "11102").ConvertToUTF8(),
              "Say \"no\"\\now");
    // The test gave a text to 11102 only, so these two must come from what the installation
    // supplies by itself.
    EXPECT_EQ(CATMsgCatalog::BuildMessage("RQ3CAAIHMMessageDialog", "11312"), "Title 11312");
    EXPECT_EQ(CATMsgCatalog::BuildMessage("RQ3CAAIHMNoLocalization", "11401"), "en");
  }
  // The environment is the test's own again.
  EXPECT_EQ(std::getenv("TEMP"), dir());
  const char* after = std::getenv("KLIXV5_DIR");
  // Holds whether the variable was set or not: the same "(unset)" stands in on both sides.
  EXPECT_EQ(after ? after : "(unset)", klixBefore);
}

TEST_F(RQ3InstallationTest, FilesAndFoldersCanBeLeftOutOrWrittenAsGiven) {
  rq3test::Installation install(dir());
  // The given text has bare line feeds, unlike the CRLF of the generated file, so the equality
  // below shows that it is written byte for byte.
  install.omit("env\\characters_list").noFolder("Klix_files_dir").varFile("<?xml?>\n<ROOT>\n</ROOT>\n");
  install.hostedWebClient("https://quill.example/").errorCatalog("1;IF;raw;").build();
  EXPECT_FALSE(rq3test::fileExists(install.path("env/characters_list")));
  // varValue still names the folder; only its creation was left out.
  EXPECT_FALSE(rq3test::fileExists(install.varValue("Klix_files_dir")));
  EXPECT_EQ(rq3test::readFile(install.path("env/klix_var_env.xml")), "<?xml?>\n<ROOT>\n</ROOT>\n");
  EXPECT_EQ(rq3test::readFile(install.path("env/client_env")),
            "<client>\r\nQuill View\r\nhttps://quill.example/\r\nClient_0\r\n");
  // Equality, not a search: the raw catalogue replaces the generated rows instead of joining them.
  EXPECT_EQ(rq3test::readFile(install.path("messages/syslog/error_codes_catia.csv")), "1;IF;raw;");
}

TEST_F(RQ3InstallationTest, ASecondConfigurationFolderWithItsOwnFiles) {
  rq3test::Installation install(dir());
  const std::string second = dir() + "/site";
  install.secondEnvDir(second)
      .secondVar("Klix_socket_port", "6000")
      .secondEnvFile("catia_env", "site\r\n")
      .build();
  // The second folder is tied to the first through Klix_env_dir, which the main variable file must
  // carry as well.
  EXPECT_EQ(install.varValue("Klix_env_dir"), second);
  EXPECT_NE(rq3test::readFile(install.path("env/klix_var_env.xml"))
                .find("<Klix_env_dir>" + second + "</Klix_env_dir>"),
            std::string::npos);
  // The whole file is compared, so a variable leaking over from the main configuration would fail
  // here; only the port given with secondVar may appear.
  EXPECT_EQ(rq3test::readFile(second + "/klix_var_env.xml"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_VAR_ENV>\r\n"
            "<Klix_socket_port>6000</Klix_socket_port>\r\n</KLIX_VAR_ENV>\r\n");
  EXPECT_EQ(rq3test::readFile(second + "/catia_env"), "site\r\n");

  // Named but not made.
  rq3test::Installation missing(dir() + "/other");
  // noFolder wins over secondVar: although a variable is given for the second folder, nothing may
  // be created to hold it.
  missing.secondEnvDir(dir() + "/absent").noFolder("Klix_env_dir").secondVar("a", "b").build();
  EXPECT_FALSE(rq3test::fileExists(dir() + "/absent"));
}

}  // namespace

// ---- The gateway start script ---------------------------------------------------------

namespace {

// Starts the gateway script as the start-up sequence does: its quoted Windows
// path, detached, nobody waiting.
bool startGateway() {
  // The quotes keep a path with spaces together as one program name, since CreateProcessW gets no
  // separate application name.
  std::string line = std::string("\"") + std::getenv("KLIXV5_DIR") + "\\kprless\\StartKprlessServer.bat\"";
  // Kept in a string of its own because CreateProcessW takes a writable command line.
  std::u16string wide = win::utf8ToUtf16(line);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &si, &pi))
    return false;
  // Closing the handles does not end the process; it only gives up this side's hold on it.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

// One request on a new connection: the reply, "<closed>", or "<refused>" when nothing listens.
std::string ask(int port, const std::string& request) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 0), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string out = "<refused>";
  if (connect(s, reinterpret_cast<SOCKADDR*>(&a), sizeof a) == 0) {
    send(s, request.c_str(), static_cast<int>(request.size()), 0);
    char buffer[1024];
    // One recv of at most 1024 bytes, enough for the short replies here. Zero (the peer closed)
    // and an error both count as "<closed>"; "<refused>" is left for a connection that was not
    // made.
    int n = recv(s, buffer, sizeof buffer, 0);
    out = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "<closed>";
  }
  closesocket(s);
  WSACleanup();
  return out;
}

// Asks every 50 ms until something listens (the start-up sequence waits the same way, by seconds).
std::string askWhenListening(int port, const std::string& request, int* refusals = nullptr) {
  // 400 rounds with a pause of 50 ms give up after 20 seconds at the earliest. A "<closed>" answer
  // ends the wait too, because something did accept the connection.
  for (int i = 0; i < 400; ++i) {
    std::string reply = ask(port, request);
    if (reply != "<refused>") return reply;
    if (refusals) ++*refusals;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "<refused>";
}

bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Asks once more after the last pause, so a condition met during it still counts; the limit is
  // about 5 seconds.
  return done();
}

TEST_F(RQ3InstallationTest, GatewayScriptStartsTheCompanionOnTheConfiguredPort) {
  rq3test::Installation install(dir());
  install.gatewayCompanion("on LockSocketServerCommand\nfile results :ok\\r\\n\nreply :ok\n").build();
  // Read after build(), which picks the port when the test gives none.
  const int port = std::atoi(install.varValue("Klix_socket_port").c_str());
  ASSERT_GT(port, 0);  // chosen by build()
  EXPECT_NE(rq3test::readFile(install.path("env/klix_var_env.xml"))
                .find("<Klix_socket_port>" + std::to_string(port) + "<"),
            std::string::npos);
  // Building alone must not launch the gateway.
  EXPECT_EQ(install.gatewayStarts(), 0);

  ASSERT_TRUE(startGateway());
  // The word before "__param__" selects the "on" block of the companion's script, and process_id=9
  // is recorded for the check further down.
  EXPECT_EQ(askWhenListening(port, "LockSocketServerCommand__param__process_id=9"), ":ok");
  EXPECT_EQ(install.gatewayStarts(), 1);
  EXPECT_TRUE(install.gatewayRunning());
  // Its files go into the installation's temporary folder.
  EXPECT_EQ(rq3test::readFile(install.tempDir() + "/results"), ":ok\r\n");

  EXPECT_EQ(ask(port, "CloseKPRLessServer__param__CATIA_UUID=CATIA"), "<closed>");
  // The connection can close shortly before the process is gone, hence the polling.
  EXPECT_TRUE(waitUntil([&] { return !install.gatewayRunning(); }));
  EXPECT_EQ(ask(port, "IsCorEngFreeCommand"), "<refused>");
  // Two, not three: the last request was refused and so never reached the gateway.
  ASSERT_TRUE(install.waitForGatewayRequests(2));
  std::vector<companion::Request> seen = install.gatewayRequests();
  EXPECT_EQ(seen[0].param("process_id"), "9");
  EXPECT_EQ(seen[1].word, "CloseKPRLessServer");
}

TEST_F(RQ3InstallationTest, GatewayThatListensLateAndOneLeftRunningAtTheEnd) {
  // Declared outside the block, since the port is needed once more after the installation is gone.
  int port = 0;
  int refusals = 0;
  {
    rq3test::Installation install(dir());
    install.gatewayCompanion("on IsCorEngFreeCommand\nreply FREE\n", 400).build();
    port = std::atoi(install.varValue("Klix_socket_port").c_str());
    ASSERT_TRUE(startGateway());
    EXPECT_EQ(askWhenListening(port, "IsCorEngFreeCommand", &refusals), "FREE");
    EXPECT_TRUE(install.gatewayRunning());
  }
  // At least one refusal proves that the late start really took place and that the retry loop was
  // exercised.
  EXPECT_GT(refusals, 0);  // it was not there at first
  // The installation ended it with itself.
  EXPECT_EQ(ask(port, "IsCorEngFreeCommand"), "<refused>");
}

TEST_F(RQ3InstallationTest, AGatewayScriptOfTheTestsOwn) {
  rq3test::Installation install(dir());
  install.gatewayScript("#!/bin/sh\necho ran > \"$KLIXV5_DIR/kprless/ran\"\n").build();
  ASSERT_TRUE(startGateway());
  // startGateway returns without waiting for the script, so its file may appear a little later.
  EXPECT_TRUE(waitUntil([&] { return rq3test::fileExists(install.path("kprless/ran")); }));
  // With the test's own script build() picks no port, in contrast to the companion tests.
  EXPECT_EQ(install.varValue("Klix_socket_port"), "0");  // left as it was
  EXPECT_FALSE(install.gatewayRunning());
}

}  // namespace
