// What the cross-highlight tests share: the workers run by hand inside a
// save's run, over a session whose assembly Top.CATProduct holds Bracket.1.
#pragma once

#include <gtest/gtest.h>

#include "CATModelStandIn.h"
#include "ENVManager.h"
#include "RQ3CommandTest.h"

class HighlightTestWorld : public rq3test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The workers run by hand, without the command that would end the model session.
    mayLeave(kModelSession);
    answerBusyAndLock();
  }
  // The assembly, for the test to add to; session() adds the other documents.
  catmodel::DocumentSpec& topWithBracket() {
    catmodel::SessionBuilder& b = session();
    catmodel::DocumentSpec& top = b.product("Top.CATProduct");
    top.instance(b.part("Bracket.CATPart"), "Bracket.1");
    return top;
  }
  // The session built, then the save's run: its configuration manager holds the companion's lock.
  void startSaveRun(long lock) {
    buildSession();
    ENVManager* manager = startServices(5);
    ASSERT_EQ(manager->load(5, lock, 0), S_OK);
  }
};
