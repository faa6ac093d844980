// The roads of the catalogs (samples/roads/catalog.roads), each run end to end.
#include "HostProcessWorld.h"

namespace {

class CatalogRoadTest : public hostprocess::RoadTest {};

TEST_P(CatalogRoadTest, DoesItsWork) { expectItsWork(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Catalogs, CatalogRoadTest, testing::ValuesIn(hostprocess::roadsOf("catalog")),
                         hostprocess::roadName);

}  // namespace
