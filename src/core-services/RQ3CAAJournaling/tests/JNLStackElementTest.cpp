#include <gtest/gtest.h>

#include "JNLStackElement.h"

namespace {

// A parent that ran 10 s, of which a child took 4 s and the PDM side 1 s of the child's.
TEST(JNLStackElementTest, OwnTimeLeavesOutChildrenAndPdmWaits) {
  JNLStackElement parent("P::run", "");
  JNLStackElement child("C::step", "");
  JNLStackElement wait("CORVANE_TIME", "");
  wait.set_as_corvane_time();

  parent.enter(100.0, 1000);
  child.enter(102.0, 1100);
  wait.enter(103.0, 1150);
  wait.exit(104.0, 1150);
  child.updateFromChild(wait);
  child.exit(106.0, 1300);
  parent.updateFromChild(child);
  parent.exit(110.0, 1500);

  EXPECT_DOUBLE_EQ(1.0, child.get_corvane_time());
  EXPECT_DOUBLE_EQ(3.0, child.get_duration());  // 4 s less the wait
  EXPECT_EQ(200, child.get_memory());
  EXPECT_DOUBLE_EQ(3.0, parent.get_children_time());
  EXPECT_EQ(200, parent.get_children_memory());
  EXPECT_DOUBLE_EQ(1.0, parent.get_corvane_time());  // taken over from the child
  EXPECT_DOUBLE_EQ(9.0, parent.get_time_total());
  EXPECT_DOUBLE_EQ(6.0, parent.get_own_time_total());
  EXPECT_EQ(500, parent.get_memory_total());
  EXPECT_EQ(300, parent.get_own_memory_total());

  // A second call of the child merged into its row.
  JNLStackElement again("C::step", "");
  again.enter(200.0, 0);
  again.exit(205.0, 50);
  child.update(again);
  EXPECT_EQ(2, child.get_hit_count());
  EXPECT_DOUBLE_EQ(8.0, child.get_time_total());
  EXPECT_DOUBLE_EQ(5.0, child.get_time_max());
  EXPECT_DOUBLE_EQ(3.0, child.get_time_min());
  EXPECT_EQ(250, child.get_memory_total());
}

}  // namespace
