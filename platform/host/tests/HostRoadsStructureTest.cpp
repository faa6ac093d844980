// The roads of the commands on the product structure and the import's
// preparations (samples/roads/structure.roads), each run end to end.
#include "HostProcessWorld.h"

namespace {

class StructureRoadTest : public hostprocess::RoadTest {};

TEST_P(StructureRoadTest, DoesItsWork) { expectItsWork(GetParam()); }

INSTANTIATE_TEST_SUITE_P(StructureCommands, StructureRoadTest,
                         testing::ValuesIn(hostprocess::roadsOf("structure")), hostprocess::roadName);

}  // namespace
