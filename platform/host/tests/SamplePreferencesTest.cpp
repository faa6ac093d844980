// The sample installation is what a real one holds: the PDM side's preference
// file (the lock answer of the sample scenario) defines every preference the
// configuration manager names, and the error catalogue ends with its last entry
// (a line break after it reads as an empty line, which the message handler
// warns of at each start).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "RQ3TestSupport.h"

namespace {

const std::string kSamples = std::string(RQ3_SOURCE_DIR) + "/samples/installation";

TEST(SamplePreferencesTest, ThePreferenceFileDefinesEveryPreferenceTheAddInReads) {
  // The preference keys of the configuration manager: "CATIA_" and a name in
  // mixed case (the host's own keys, such as "CATIA_RELEASE", are upper case).
  const std::string manager = rq3test::readFile(std::string(RQ3_SOURCE_DIR) +
                                                "/src/core-services/RQ3CAAEnvironment/src/ENVManager.cpp");
  std::set<std::string> keys;
  const std::regex key(R"re(\(\s*"(CATIA_[A-Za-z0-9_]*[a-z][A-Za-z0-9_]*)"\))re");
  for (std::sregex_iterator it(manager.begin(), manager.end(), key), end; it != end; ++it)
    keys.insert((*it)[1].str());
  ASSERT_GT(keys.size(), 60u) << "the configuration manager's keys were not found";

  const std::string scenario = rq3test::readFile(kSamples + "/kprless/companion-scenario");
  const size_t at = scenario.find("\n  preferences ");
  ASSERT_NE(at, std::string::npos);
  const std::string preferences = scenario.substr(at, scenario.find('\n', at + 1) - at);
  EXPECT_NE(preferences.find("<KLIX_PREFERENCES>\\r\\n"), std::string::npos);
  EXPECT_NE(preferences.find("\\r\\n</KLIX_PREFERENCES>\\r\\n"), std::string::npos);
  std::string missing;
  for (const std::string& k : keys)
    if (preferences.find("\\r\\n<" + k + ">") == std::string::npos ||
        preferences.find("</" + k + ">\\r\\n") == std::string::npos)
      missing += " " + k;
  EXPECT_EQ(missing, "") << "preferences the sample's PDM side does not give";
}

TEST(SamplePreferencesTest, TheErrorCatalogueEndsWithItsLastEntry) {
  const std::string errors = rq3test::readFile(kSamples + "/messages/syslog/error_codes_catia.csv");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), ';') << "a line break after the last entry reads as an empty line";
  EXPECT_EQ(errors.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(errors.find("\n\n"), std::string::npos);
}

}  // namespace
