// The roads of the PDM lookups, the companion's own windows, the web client and
// the documentation (samples/roads/lookup-web.roads), each run end to end.
#include "HostProcessWorld.h"

namespace {

class LookupWebRoadTest : public hostprocess::RoadTest {};

TEST_P(LookupWebRoadTest, DoesItsWork) { expectItsWork(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Roads, LookupWebRoadTest, testing::ValuesIn(hostprocess::roadsOf("lookup-web")),
                         hostprocess::roadName);

}  // namespace
