// The roads of the loads (samples/roads/loads.roads), each run end to end.
#include "HostProcessWorld.h"

namespace {

class LoadRoadTest : public hostprocess::RoadTest {};

TEST_P(LoadRoadTest, DoesItsWork) { expectItsWork(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Loads, LoadRoadTest, testing::ValuesIn(hostprocess::roadsOf("loads")),
                         hostprocess::roadName);

}  // namespace
