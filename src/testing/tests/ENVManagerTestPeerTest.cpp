/*
 * Stores a text, a flag and a list through ENVManagerTestPeer and checks that each reads back
 * under its key, with keys passed as std::string, CATUnicodeString and plain literals. The
 * services must start first, so a null result there ends the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ENVManagerTestPeer.h"
#include "RQ3CoreServicesTest.h"

namespace {

class ENVManagerTestPeerTest : public rq3test::CoreServicesTest {};

TEST_F(ENVManagerTestPeerTest, ValuesGoIntoTheMapUnderEveryKindOfKey) {
  ASSERT_NE(startServices(), nullptr);
  const std::string key = "Klix_tmp_dir";
  EXPECT_EQ(ENVManagerTestPeer::text(key, "C:\\temp\\"), S_OK);
  EXPECT_EQ(ENVManagerTestPeer::get("Klix_tmp_dir"), "C:\\temp\\");
  EXPECT_EQ(ENVManagerTestPeer::flag(CATUnicodeString("CATIA_cache_managed_on_save"), true), S_OK);
  EXPECT_TRUE(ENVManagerTestPeer::flagValue("CATIA_cache_managed_on_save"));
  EXPECT_TRUE(ENVManagerTestPeer::hasFlag("CATIA_cache_managed_on_save"));
  // This key holds a text, so hasFlag has to be false even though the key is in use.
  EXPECT_FALSE(ENVManagerTestPeer::hasFlag(key));
  EXPECT_EQ(ENVManagerTestPeer::list("CATIA_deactivate_update_structure", {"PART", "catalog_comp"}), S_OK);
  EXPECT_EQ(ENVManagerTestPeer::listValue("CATIA_deactivate_update_structure"),
            (std::vector<std::string>{"PART", "catalog_comp"}));
  EXPECT_TRUE(ENVManagerTestPeer::hasKey("CATIA_deactivate_update_structure"));
  EXPECT_FALSE(ENVManagerTestPeer::hasKey("No_such_key"));
}

}  // namespace
