// The roads of the saves (samples/roads/save.roads), each run end to end.
#include "HostProcessWorld.h"

namespace {

class SaveRoadTest : public hostprocess::RoadTest {};

TEST_P(SaveRoadTest, DoesItsWork) { expectItsWork(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Saves, SaveRoadTest, testing::ValuesIn(hostprocess::roadsOf("save")),
                         hostprocess::roadName);

}  // namespace
