// The roads of the highlights (samples/roads/highlights.roads), each run end to end.
#include "HostProcessWorld.h"

namespace {

class HighlightRoadTest : public hostprocess::RoadTest {};

TEST_P(HighlightRoadTest, DoesItsWork) { expectItsWork(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Highlights, HighlightRoadTest, testing::ValuesIn(hostprocess::roadsOf("highlights")),
                         hostprocess::roadName);

}  // namespace
