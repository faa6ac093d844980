#include "RQ3HostTest.h"

#include "CATDialogStandIn.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATSettingsStandIn.h"
#include "WebView2StandIn.h"
#include "WinDesktop.h"
#include "WinProcessRecord.h"
#include "afxwin.h"

namespace rq3test {

namespace {

void clearHost() {
  cathost::removeHost();
  webview::reset();
  catmodel::reset();
  catdialog::reset();
  catsettings::reset();
  AfxDeleteTempMap();
  win::desktop::reset();
  win::processes::reset();
}

}  // namespace

void HostTest::SetUp() {
  TempDirTest::SetUp();
  clearHost();
}

void HostTest::TearDown() {
  clearHost();
  TempDirTest::TearDown();
}

}  // namespace rq3test
