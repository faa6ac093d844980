// The installation's ignore-node prefix file "IgnoreNodesIdentifiers.txt" (one
// prefix a line, taken as written), read when the classifier is made, and the
// classification of an instance by its part number, file name and instance name.
//
// Input: one byte choosing the kind of node, the file name tested up to a line
// feed, then the prefix file.
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "FuzzCoreWorld.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsWorkModeServices.h"

namespace {

const char kPartNumber[] = "P_123";
const char kInstanceName[] = "Bolt.1";

CATIProduct* bolt() {
  static CATIProduct* product = nullptr;
  if (!product) {
    catmodel::SessionBuilder b(rq3fuzz::path("cad"));
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Bolt.CATPart").partNumber(kPartNumber), kInstanceName);
    b.open(top).build();
    product = catmodel::findProduct(b.document(top), kInstanceName);
  }
  return product;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The prefixes of a file that the line reader takes as plain lines: no carriage
// return, no end-of-file byte, no zero byte, no line longer than a read.
bool plainLines(const std::string& file, std::vector<std::string>& prefixes) {
  if (file.find_first_of(std::string("\r\x1a\0", 3)) != std::string::npos) return false;
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    if (end == std::string::npos) end = file.size();
    if (end - start > 500) return false;
    if (end > start) prefixes.push_back(file.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
  CATIProduct* product = bolt();
  RQ3_FUZZ_CHECK(product != nullptr, "no product");
  rq3fuzz::Input in(data, size);
  const int kind = in.pick(4);
  const std::string fileName = rq3fuzz::cString(in.until('\n'));
  const std::string file = in.rest();
  rq3fuzz::writeFile(rq3fuzz::installation().envDir() + "/IgnoreNodesIdentifiers.txt", file);
  ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_IGNORENODE_INSTANCE_DESCRIPTION.CastToCharPtr(), "FALSE");

  RQ3CAAToolsIgnoreNodes nodes;
  unsigned char ignored = 9;
  const long rc = nodes.isAnIgnoreNode(product, fileName.c_str(), kind, ignored);
  RQ3_FUZZ_CHECK(ignored <= 1, std::to_string(ignored));
  std::vector<std::string> prefixes;
  if (kind == 0 && SUCCEEDED(rc) && plainLines(file, prefixes)) {
    // An instance is an ignore node exactly when a prefix begins one of its names.
    bool expected = false;
    for (const std::string& p : prefixes)
      expected =
          expected || startsWith(kPartNumber, p) || startsWith(fileName, p) || startsWith(kInstanceName, p);
    RQ3_FUZZ_CHECK((ignored == 1) == expected, fileName + " | " + file);
  }
  unsigned char found = 0;
  nodes.hasAnIgnoreNode(product, found);
  return 0;
}
