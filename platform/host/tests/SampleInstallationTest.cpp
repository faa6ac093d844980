// The sample installation holds a text for every message the add-in can
// show: a number missing from its catalogues would reach the user as
// "default message". The numbers are those the add-in's sources name (the
// message ranges 11100-11999 and 20000-20299; a number of the error catalogue,
// such as 11001, is an error code instead), the status-bar keys those of the
// save's phases.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "RQ3TestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kSamples = std::string(RQ3_SOURCE_DIR) + "/samples/installation";

// Every match of the pattern's first group in the add-in's sources (not its tests).
std::set<std::string> usedInSources(const std::regex& pattern) {
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(std::string(RQ3_SOURCE_DIR) + "/src")) {
    const std::string path = entry.path().string();
    if (!entry.is_regular_file() || path.find("/tests/") != std::string::npos ||
        path.find("/benchmarks/") != std::string::npos || path.find("/testing/") != std::string::npos)
      continue;
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    const std::string text = rq3test::readFile(path);
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
      found.insert((*it)[1].str());
  }
  return found;
}

// The keys of a catalogue ("key = "text";" lines).
std::set<std::string> keysOf(const std::string& catalogue) {
  std::set<std::string> keys;
  const std::string text = rq3test::readFile(kSamples + "/resources/msgcatalog/" + catalogue + ".CATNls");
  const std::regex line(R"(^\s*([A-Za-z0-9_]+)\s*=\s*"[^"]+";)", std::regex::multiline);
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it)
    keys.insert((*it)[1].str());
  return keys;
}

TEST(SampleInstallationTest, EveryMessageTheAddInShowsHasATextInTheCatalogues) {
  std::set<std::string> known = keysOf("RQ3CAAIHMMessageDialog");
  for (const std::string& key : keysOf("RQ3CAAIHMNoLocalization")) known.insert(key);
  const std::string errors = rq3test::readFile(kSamples + "/messages/syslog/error_codes_catia.csv");
  const std::regex code(R"(^(\d+);)", std::regex::multiline);
  for (std::sregex_iterator it(errors.begin(), errors.end(), code), end; it != end; ++it)
    known.insert((*it)[1].str());

  const std::set<std::string> used = usedInSources(std::regex(R"(\b(11[1-9]\d\d|20[0-2]\d\d)\b)"));
  ASSERT_GT(used.size(), 50u) << "the sources were not found";
  std::string missing;
  for (const std::string& number : used)
    if (!known.count(number)) missing += " " + number;
  EXPECT_EQ(missing, "") << "messages without a text in the sample installation";

  const std::set<std::string> status = keysOf("RQ3CAAIHMMessageStatus");
  missing.clear();
  for (const std::string& key : usedInSources(std::regex(R"re("(phase\d+_[a-z_]+)")re")))
    if (!status.count(key)) missing += " " + key;
  EXPECT_EQ(missing, "") << "status-bar messages without a text";
}

// A box's title names the command that shows it, never a stand-in for a text
// ("Title 11315"): every title of a command and of the gateway's wait is a
// word of the user's.
TEST(SampleInstallationTest, EveryBoxTitleNamesItsCommand) {
  const std::string text =
      rq3test::readFile(kSamples + "/resources/msgcatalog/RQ3CAAIHMMessageDialog.CATNls");
  const std::regex title(R"re(^(113\d\d) = "([^"]*)";)re", std::regex::multiline);
  int titles = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), title), end; it != end; ++it, ++titles) {
    SCOPED_TRACE((*it)[1].str());
    EXPECT_FALSE(std::regex_search((*it)[2].str(), std::regex(R"(^Title|\d)"))) << (*it)[2].str();
  }
  EXPECT_GT(titles, 0) << "the catalogue holds no title";
}

// A stop the user did not ask for never tells that the user asked for it:
// the message that every stop shows says only that the process stopped.
TEST(SampleInstallationTest, TheStopMessageBlamesNobody) {
  const std::string text =
      rq3test::readFile(kSamples + "/resources/msgcatalog/RQ3CAAIHMMessageDialog.CATNls");
  const size_t at = text.find("11102 = \"");
  ASSERT_NE(at, std::string::npos);
  const std::string line = text.substr(at, text.find('\n', at) - at);
  EXPECT_EQ(line.find("user"), std::string::npos) << line;
}

}  // namespace
