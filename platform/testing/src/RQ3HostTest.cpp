#include "RQ3HostTest.h"

#include "CATDialogStandIn.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATSettingsStandIn.h"
#include "WinDesktop.h"

namespace rq3test {

namespace {

void clearHost() {
  cathost::removeHost();
  catmodel::reset();
  catdialog::reset();
  catsettings::reset();
  win::desktop::reset();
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
