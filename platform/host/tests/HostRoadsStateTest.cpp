// The roads of the PDM states and the life cycle (samples/roads/state.roads), each run end to end.
#include "HostProcessWorld.h"

namespace {

class StateRoadTest : public hostprocess::RoadTest {};

TEST_P(StateRoadTest, DoesItsWork) { expectItsWork(GetParam()); }

INSTANTIATE_TEST_SUITE_P(StatesAndLifeCycle, StateRoadTest, testing::ValuesIn(hostprocess::roadsOf("state")),
                         hostprocess::roadName);

}  // namespace
