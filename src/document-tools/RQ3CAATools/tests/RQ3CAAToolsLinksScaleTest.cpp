// The link scanner's time grows with the size of the file only: documents of
// 256 KiB built to repeat what a scan looks for, each read by every scan.
// A scan takes some milliseconds on them; the bound leaves a wide margin for
// a heavily loaded machine and the sanitizers, and a scan that searches to the
// end of the file for each thing it finds, or that looks through its list for
// each thing it adds, took 4 to 38 s.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "LinksTestWorld.h"

namespace {

const size_t kSize = 256u << 10;
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
const double kBoundSeconds = 20.0;
#else
const double kBoundSeconds = 5.0;
#endif

class RQ3CAAToolsLinksScaleTest : public LinksTestWorld {};

double seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST_F(RQ3CAAToolsLinksScaleTest, EveryScanOfAFileThatRepeatsWhatItLooksForEndsSoon) {
  for (const docbytes::NamedDocument& d : docbytes::repetitiveDocuments(kSize)) {
    SCOPED_TRACE(d.name);
    const std::string bytes = d.document.bytes();
    ASSERT_GE(bytes.size(), kSize * 9 / 10);
    ASSERT_LE(bytes.size(), kSize * 11 / 10);
    rq3test::writeFile(cad() + "/scanned.CATPart", bytes);
    const CATUnicodeString path(win("scanned.CATPart").c_str());
    for (const char* type : {"MMLAssy", "MML", "MMLDrawing"}) {
      double count = 0;
      CATListValCATUnicodeString files, types, references, reserved1, reserved2;
      RQ3CAAToolsVector<unsigned char> tags;
      unsigned char incomplete = 0;
      const double took = seconds([&] {
        RQ3CAAToolsLinks::searchLinks(path, type, filesDirectory(), count, files, types, references,
                                      reserved1, reserved2, tags, incomplete);
      });
      EXPECT_LT(took, kBoundSeconds) << type;
    }
    RQ3CAAToolsString data(bytes.data(), static_cast<int>(bytes.size()));
    RQ3CAAToolsString documentPath = pathBytes("scanned.CATPart");
    EXPECT_LT(seconds([&] { RQ3CAAToolsLinks::getAllLinks(&data, &documentPath, filesDirectory()); }),
              kBoundSeconds)
        << "older releases";
  }
}
