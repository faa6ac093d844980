// What the page does: its messages relayed to the companion, and the local
// pages it asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EdgeBrowserTestWorld.h"
#include "RQ3TestSupport.h"

namespace {

using edgetest::EdgeBrowserTest;

const std::string kTabUrl = "https://qv.example/app/a";

// Prepares a ready WebView2 environment and offers helpers for both halves of these tests: page()
// makes a component and hands back its browser, relayLine() and relayed() give the expected and
// the received companion messages, and localPage() fills the installation folder.
class EdgeViewPageTest : public EdgeBrowserTest {
 protected:
  // The environment must be ready before a test body runs, because a component created earlier
  // would never get a browser.
  void SetUp() override {
    EdgeBrowserTest::SetUp();
    environmentReady();
  }
  // A component whose browser exists.
  webview::Browser page(const char* name, HWND handle, const std::string& url = kTabUrl) {
    // Kept so that a test can reach the component and its view after getting just the browser. A
    // null handle is allowed and gives a page without a relay.
    last = component(name, url, handle);
    catloop::runUntilIdle();
    return browserOf(last);
  }
  // Builds the exact text that the companion should receive: the page kind, two colons, the origin
  // id, a colon, the untouched JSON and the closing end marker. For kind QVHosted and message
  // {"n":2} the part before the id is "Msg@QV2:from=QVHosted::".
  std::string relayLine(const std::string& kind, const std::string& json) const {
    return "Msg@QV2:from=" + kind + "::" + originId() + ":" + json + "<EOF>";
  }
  std::vector<std::string> relayed() const {
    std::vector<std::string> texts;
    // Requests on other channels are skipped, and those kept stay in the order in which the
    // companion lists them.
    for (const companion::Request& r : companion().requests())
      if (r.channel == companion::Channel::Relay) texts.push_back(r.text);
    return texts;
  }
  // The path is taken relative to qv/html in the test installation, the folder from which local
  // pages are served.
  void localPage(const std::string& relative, const std::string& bytes) {
    rq3test::writeFile(install().path("qv/html/" + relative), bytes);
  }
  // Points to the component of the latest page() call and is null until the first one.
  EdgeBrowserWindow* last = nullptr;
};

// ---- The relay ----

TEST_F(EdgeViewPageTest, EachPageKindRelaysItsMessagesFramedForTheCompanion) {
  const struct {
    const char* name;
    const char* kind;
  } cases[] = {
      {"QVFrameTabContent_a", "QVHosted"},
      {"QVFrameToolbar", "QVHosted"},
      {"IWQVComponent", "QVPanels"},
  };
  // Filled in the order of posting, so the comparison below also proves that messages arrive in
  // that order.
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    webview::Browser browser = page(c.name, pit);
    ASSERT_TRUE(browser.valid()) << c.name;
    const std::string json = std::string("{\"op\":\"ready\",\"page\":\"") + c.name + "\"}";
    EXPECT_EQ(browser.postMessage(json), 1);
    expected.push_back(relayLine(c.kind, json));
  }
  // Messages reach the companion asynchronously, so the test waits for the expected number before
  // it reads them. ASSERT stops it there, since comparing an incomplete list would only add noise.
  ASSERT_TRUE(companion().waitForRequests(expected.size()));
  EXPECT_EQ(relayed(), expected);
  // One connection per message.
  EXPECT_EQ(companion().connections().size(), expected.size());
}

TEST_F(EdgeViewPageTest, OnlyPagesOfTheOwnersOriginSpeakToTheCompanion) {
  webview::Browser browser = page("QVFrameTabContent_a", pit);
  ASSERT_TRUE(browser.valid());
  // A local page served on another host is still another host's page.
  const char* foreign[] = {
      "https://evil.example/phish",       "https://qv.example.evil.example/",
      "https://qv.example@evil.example/", "http://qv.example/app/a",
      "https://qv.example:8443/app/a",    "https://evil.example/QVHostedKlix/index.html"};
  for (const char* address : foreign) {
    browser.changeSource(address);
    browser.postMessage(std::string("{\"from\":\"") + address + "\"}");
  }
  browser.changeSource("https://qv.example/QVHostedKlix/index.html");  // a local page
  browser.postMessage("{\"op\":\"local\"}");
  browser.changeSource("https://QV.example:443/app/other");
  browser.postMessage("{\"op\":\"same origin\"}");
  // The foreign messages were posted before these two, so one that got through would show up as an
  // extra entry and break the exact comparison.
  ASSERT_TRUE(companion().waitForRequests(2));
  EXPECT_EQ(relayed(), (std::vector<std::string>{relayLine("QVHosted", "{\"op\":\"local\"}"),
                                                 relayLine("QVHosted", "{\"op\":\"same origin\"}")}));
  EXPECT_NE(qvLog().find("WARNING : message of [https://evil.example/phish] not relayed"), std::string::npos);
}

TEST_F(EdgeViewPageTest, WithoutHandleOrPortMessagesAreDroppedUntilAHandleComes) {
  webview::Browser browser = page("QVFrameTabContent_a", nullptr);
  ASSERT_TRUE(browser.valid());
  EdgeView* view = EdgeBrowserWindowTestAccess::view(last);
  EXPECT_FALSE(view->hasRelaySocket());
  // Without a handle the origin id is an empty string, not a null pointer, so it can be compared
  // directly.
  EXPECT_STREQ(view->getOriginId(), "");
  // This message is lost for good. The list checked further down holds only the second one, so
  // nothing is stored for the time when a handle arrives.
  browser.postMessage("{\"n\":1}");

  // Setting a null handle is accepted and changes nothing; the relay socket appears with the first
  // real handle.
  last->setPITHandle(nullptr);
  EXPECT_FALSE(view->hasRelaySocket());
  last->setPITHandle(pit);
  EXPECT_STREQ(view->getOriginId(), originId().c_str());
  browser.postMessage("{\"n\":2}");
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(relayed(), std::vector<std::string>{relayLine("QVHosted", "{\"n\":2}")});

  // A port that is not a number gives no relay socket.
  install().var("Klix_socket_port", "51x").build();
  // The configuration is a singleton that has already been read, so it must be dropped and
  // initialised again before page() for the new port to be seen.
  RQ3CAAEnvConfig::removeInstance();
  RQ3CAAEnvConfig::getInstance()->init();
  webview::Browser other = page("QVFrameTabContent_b", pit);
  // The two depend on different things: the handle still yields the origin id, while "51x" yields
  // no socket. The digits at its start must not be taken as port 51.
  EXPECT_STREQ(EdgeBrowserWindowTestAccess::view(last)->getOriginId(), originId().c_str());
  EXPECT_FALSE(EdgeBrowserWindowTestAccess::view(last)->hasRelaySocket());
}

// ---- Local pages ----

// Served on any host (the page's origin is not asked), but never a file
// outside the folder, however the address is written.
TEST_F(EdgeViewPageTest, LocalPagesAreServedOnAnyHostFromTheInstallationFolderOnly) {
  localPage("index.html", "<home>");
  localPage("app/main.js", "main();");
  localPage("docs/index.html", "<docs>");
  // Placed one level above the served folder, exactly where ../secret.txt leads. The file exists,
  // so a 404 shows that the path was refused and not that nothing was found.
  rq3test::writeFile(install().path("qv/secret.txt"), "secret");
  webview::Browser browser = page("QVFrameTabContent_a", pit);
  ASSERT_TRUE(browser.valid());

  // Served is a 200 with the file's bytes. NotFound is a 404 given on purpose to a path that is
  // refused. NotAnswered means that the handler saw the request but set no response, so the
  // browser carries on with it as usual. NotDelivered means that the address does not match the
  // registered filter and the handler never runs.
  enum Outcome { Served, NotFound, NotAnswered, NotDelivered };
  // A missing file and a POST are left unanswered, whereas a path leading outside gets a 404: only
  // the refused paths are kept from going on to the network. Escaped dots and separators,
  // backslashes, a doubled slash and a drive letter are refused just like a plain "..".
  const struct {
    const char* uri;
    const char* method;
    Outcome outcome;
    const char* body;
  } cases[] = {
      {"https://qv.example/QVHostedKlix/app/main.js?v=3", "GET", Served, "main();"},
      {"https://qv.example/x/y/QVHostedKlix/app/main.js", "GET", Served, "main();"},
      {"https://qv.example/QVHostedKlix/", "GET", Served, "<home>"},
      {"https://qv.example/QVHostedKlix/docs/", "GET", Served, "<docs>"},
      {"https://qv.example/QVHostedKlix/app/main.js", "POST", NotAnswered, ""},
      {"https://qv.example/QVHostedKlix/app/missing.js", "GET", NotAnswered, ""},
      {"https://qv.example/app/main.js", "GET", NotDelivered, ""},
      {"https://qv.example/QVHostedKlix/../secret.txt", "GET", NotFound, ""},
      {"https://qv.example/QVHostedKlix/app/../../secret.txt", "GET", NotFound, ""},
      {"https://qv.example/QVHostedKlix/%2e%2e/secret.txt", "GET", NotFound, ""},
      {"https://qv.example/QVHostedKlix/..%5Csecret.txt", "GET", NotFound, ""},
      {"https://qv.example/QVHostedKlix//etc/passwd", "GET", NotFound, ""},
      {"https://qv.example/QVHostedKlix/C:/Windows/win.ini", "GET", NotFound, ""},
      // Any host, scheme or port.
      {"https://evil.example/QVHostedKlix/app/main.js?v=3", "GET", Served, "main();"},
      {"https://qv.example:8443/QVHostedKlix/app/main.js", "GET", Served, "main();"},
      {"http://localhost:8080/QVHostedKlix/docs/", "GET", Served, "<docs>"},
      {"http://qv.example/QVHostedKlix/", "GET", Served, "<home>"},
      {"https://evil.example/QVHostedKlix/app/main.js", "POST", NotAnswered, ""},
      {"https://evil.example/QVHostedKlix/../secret.txt", "GET", NotFound, ""},
      {"https://evil.example/QVHostedKlix/app/%2E%2E/%2e%2e/secret.txt", "GET", NotFound, ""},
      {"https://evil.example/QVHostedKlix/app\\..\\..\\secret.txt", "GET", NotFound, ""},
      {"http://localhost/QVHostedKlix/..%2fsecret.txt?v=3", "GET", NotFound, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.uri);
    webview::ResourceRequest r = browser.requestResource(c.uri, c.method);
    EXPECT_EQ(r.delivered(), c.outcome != NotDelivered);
    // A 404 is an answer as well; just the other two outcomes leave the response unset.
    EXPECT_EQ(r.answered(), c.outcome == Served || c.outcome == NotFound);
    if (c.outcome == Served) {
      EXPECT_EQ(r.status(), 200);
      EXPECT_EQ(r.reason(), "OK");
      EXPECT_EQ(r.body(), c.body);
      EXPECT_TRUE(r.completed());
    }
    if (c.outcome == NotFound) {
      EXPECT_EQ(r.status(), 404);
      EXPECT_EQ(r.reason(), "Not Found");
      EXPECT_FALSE(r.hasContent());
    }
  }
  // Each request reads its file anew.
  localPage("app/main.js", "main(2);");
  // The body now differs from the one served above for the same address, so a cached copy would be
  // noticed here.
  EXPECT_EQ(browser.requestResource("https://qv.example/QVHostedKlix/app/main.js").body(), "main(2);");

  const std::string log = qvLog();
  // The address is logged as requested, query included, while the file is logged as the resolved
  // Windows path without it.
  EXPECT_NE(log.find("Request resource url=[https://qv.example/QVHostedKlix/app/main.js?v=3]\r\n"
                     "Resource file [" +
                     install().dir() + "\\qv\\html\\app\\main.js] exists\r\n"),
            std::string::npos)
      << log;
}

TEST_F(EdgeViewPageTest, FailuresWhileServingLeaveTheRequestWithoutAnswerOr404) {
  localPage("index.html", "<home>");
  webview::Browser browser = page("QVFrameTabContent_a", pit);
  ASSERT_TRUE(browser.valid());
  const std::string uri = "https://qv.example/QVHostedKlix/index.html?token=abcdef123456";

  // Each switch is turned off again before the next one goes on, so that every request meets a
  // single failure.
  webview::failFileStreams(true);
  webview::ResourceRequest noFile = browser.requestResource(uri);
  EXPECT_TRUE(noFile.deferred());
  // A deferral holds the request back until it is completed, so it must be completed even when
  // there is no response; otherwise the page would wait for ever.
  EXPECT_TRUE(noFile.completed());
  EXPECT_FALSE(noFile.answered());
  webview::failFileStreams(false);

  webview::failMemoryStreams(true);
  webview::ResourceRequest noMemory = browser.requestResource(uri);
  // By this point the file could be opened, but its content cannot be held in memory. That is
  // reported as a 404 without content, unlike the failed file stream, which gives no answer.
  EXPECT_EQ(noMemory.status(), 404);
  EXPECT_EQ(noMemory.reason(), "Not Found");
  EXPECT_FALSE(noMemory.hasContent());
  webview::failMemoryStreams(false);

  webview::failResponses(true);
  webview::ResourceRequest noResponse = browser.requestResource(uri);
  EXPECT_TRUE(noResponse.completed());
  EXPECT_FALSE(noResponse.answered());
  webview::failResponses(false);

  webview::failDeferrals(true);
  webview::ResourceRequest noDeferral = browser.requestResource(uri);
  // Without a deferral the handler gives up at once, so there is nothing to complete and no answer
  // is set.
  EXPECT_FALSE(noDeferral.deferred());
  EXPECT_FALSE(noDeferral.answered());
  webview::failDeferrals(false);

  const std::string log = qvLog();
  EXPECT_NE(log.find("Function SHCreateStreamOnFile has failed"), std::string::npos);
  EXPECT_NE(log.find("Function CreateWebResourceResponse has failed"), std::string::npos);
  // The page's token is not written in clear.
  EXPECT_EQ(log.find("abcdef123456"), std::string::npos);
  // Of the token's twelve characters the first four stay readable and eight asterisks stand for
  // the rest.
  EXPECT_NE(log.find("index.html?token=abcd********]"), std::string::npos) << log;
}

TEST_F(EdgeViewPageTest, WithoutAnInstallationFolderNothingIsServedLocally) {
  // The page exists on disk, so the missing answer can only come from the unset folder variable.
  localPage("index.html", "<home>");
  rq3test::ScopedEnv noInstallation;
  noInstallation.unset("KLIXV5_DIR");
  webview::Browser browser = page("QVFrameTabContent_a", pit);
  ASSERT_TRUE(browser.valid());
  webview::ResourceRequest r = browser.requestResource("https://qv.example/QVHostedKlix/index.html");
  // The filter is registered even when there is no folder, so the handler runs and leaves the
  // request alone, as it does for a missing file.
  EXPECT_TRUE(r.delivered());
  EXPECT_FALSE(r.answered());
}

}  // namespace
