// The roads of the headers whose work is only an installation script
// (samples/roads/scripting.roads), each run end to end.
#include "HostProcessWorld.h"

namespace {

class ScriptingRoadTest : public hostprocess::RoadTest {};

TEST_P(ScriptingRoadTest, DoesItsWork) { expectItsWork(GetParam()); }

INSTANTIATE_TEST_SUITE_P(ScriptingOnly, ScriptingRoadTest,
                         testing::ValuesIn(hostprocess::roadsOf("scripting")), hostprocess::roadName);

}  // namespace
