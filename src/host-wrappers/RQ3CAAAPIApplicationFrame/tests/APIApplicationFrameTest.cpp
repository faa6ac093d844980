/*
 * Exercises the application-frame helpers against a simulated host that HostBuilder sets up with
 * or without a frame, application object or level information. The release and batch-mode tests
 * vary one missing piece at a time, while the activation and highlighted-set tests share
 * openAssembly(), which builds a small product tree and opens it in an editor.
 */
#include <gtest/gtest.h>

#include "APIApplicationFrame.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATHSO.h"
#include "CATHostStandIn.h"
#include "CATIIniInteractiveSession.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CATSession.h"
#include "RQ3HostTest.h"

namespace {

class APIApplicationFrameTest : public rq3test::HostTest {};

// The two sources hold different releases, 28 and 31, so the text shows which one answered, and
// the call counter confirms that the application object was left alone.
TEST_F(APIApplicationFrameTest, ReleaseFromLevelInfoNeverAsksTheApplicationObject) {
  cathost::HostBuilder().levelInfo(5, 28, 2).systemConfiguration(5, 31, 0, "win_b64").build();
  CATUnicodeString release = "stale";
  EXPECT_EQ(APIApplicationFrame::getCATIARelease(release), S_OK);
  EXPECT_EQ(release, "28");
  EXPECT_EQ(cathost::applicationObjectCalls(), 0);
}

TEST_F(APIApplicationFrameTest, ReleaseFallsBackToTheSystemConfiguration) {
  cathost::HostBuilder().withoutLevelInfo().systemConfiguration(5, 31, 0, "win_b64").build();
  CATUnicodeString release;
  EXPECT_EQ(APIApplicationFrame::getCATIARelease(release), S_OK);
  EXPECT_EQ(release, "31");
}

// The stale text proves that the output is emptied on failure, both without a host and with one
// that offers neither source.
TEST_F(APIApplicationFrameTest, NoReleaseAnywhereGivesAnEmptyTextAndFailure) {
  CATUnicodeString release = "stale";
  EXPECT_EQ(APIApplicationFrame::getCATIARelease(release), E_FAIL);  // no host at all
  EXPECT_EQ(release, "");
  cathost::HostBuilder().withoutLevelInfo().withoutApplicationObject().build();
  release = "stale";
  EXPECT_EQ(APIApplicationFrame::getCATIARelease(release), E_FAIL);
  EXPECT_EQ(release, "");
}

// Only a reachable application that reports itself invisible counts as batch mode. Without a frame
// or an application object the answer is false, even though the host was built invisible.
TEST_F(APIApplicationFrameTest, BatchModeIsAnInvisibleApplication) {
  EXPECT_FALSE(APIApplicationFrame::isInBatchMode());  // no frame
  cathost::HostBuilder().build();
  EXPECT_FALSE(APIApplicationFrame::isInBatchMode());
  cathost::HostBuilder().visible(false).build();
  EXPECT_TRUE(APIApplicationFrame::isInBatchMode());
  cathost::HostBuilder().visible(false).withoutApplicationObject().build();
  EXPECT_FALSE(APIApplicationFrame::isInBatchMode());
  cathost::HostBuilder().visible(false).withoutFrame().build();
  EXPECT_FALSE(APIApplicationFrame::isInBatchMode());
}

// An assembly Top > Sub.1 > Bolt.1 opened in an editor of the host.
CATFrmEditor* openAssembly(const std::string& folder) {
  cathost::HostBuilder().build();
  catmodel::SessionBuilder builder(folder);
  // Children are declared before their parents, because instance() takes the already built child.
  auto& sub = builder.product("Sub.CATProduct");
  sub.instance(builder.part("Bolt.CATPart"));
  auto& top = builder.product("Top.CATProduct");
  top.instance(sub);
  CATSession* session = builder.build();
  CATIIniInteractiveSession* interactive = nullptr;
  if (FAILED(session->QueryInterface(IID_CATIIniInteractiveSession, reinterpret_cast<void**>(&interactive))))
    return nullptr;
  CATFrmEditor* editor = nullptr;
  // Opening through the interactive session is what yields an editor; the pointer stays null, and
  // the tests stop at their assertion, if none is handed back.
  interactive->Open(top.storageName().c_str(), FALSE, &editor);
  interactive->Release();
  return editor;
}

TEST_F(APIApplicationFrameTest, ActivatingAnInstanceMakesItsPathUIActive) {
  CATFrmEditor* editor = openAssembly(dir());
  ASSERT_NE(editor, nullptr);
  CATDocument* document = editor->GetDocument();
  CATIProduct* bolt = catmodel::findProduct(document, "Sub.1/Bolt.1");
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(APIApplicationFrame::activateInstance(document, bolt), S_OK);
  CATPathElement* active = editor->GetUIActiveObject();
  ASSERT_NE(active, nullptr);
  // The description reads from the root down, although activateInstance adds the fathers from the
  // instance upwards.
  EXPECT_EQ(catmodel::describe(active), "Top/Sub.1/Bolt.1");

  // With the interface refused, activateInstance returns at its first query, before it creates a
  // path.
  catmodel::refuseInterface(bolt, "CATIUIActivate");
  EXPECT_TRUE(FAILED(APIApplicationFrame::activateInstance(document, bolt)));
  EXPECT_EQ(APIApplicationFrame::activateInstance(document, nullptr), E_INVALIDARG);
}

TEST_F(APIApplicationFrameTest, HighlightedSetOfTheCurrentEditor) {
  CATHSO* hso = nullptr;
  EXPECT_EQ(APIApplicationFrame::getHSO(hso), E_FAIL);
  EXPECT_EQ(hso, nullptr);
  CATFrmEditor* editor = openAssembly(dir());
  ASSERT_NE(editor, nullptr);
  // Makes the opened editor the current one explicitly, since getHSO looks only at the current
  // editor.
  CATFrmEditor::SetCurrentEditor(editor);
  EXPECT_EQ(APIApplicationFrame::getHSO(hso), S_OK);
  EXPECT_EQ(hso, editor->GetHSO());
}

}  // namespace
