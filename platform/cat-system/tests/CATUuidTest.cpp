#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <vector>

#include "CATUuid.h"

namespace {

typedef std::array<unsigned char, 16> Bytes;

Bytes next() {
  Bytes b;
  CATUuid().get_uuid(b.data());
  return b;
}

int differingBits(const Bytes& a, const Bytes& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += static_cast<int>(std::bitset<8>(a[i] ^ b[i]).count());
  return n;
}

}  // namespace

// A million identifiers of one process are all distinct, none is null, and
// one after the other they differ in about half their bits, as random ones do.
TEST(CATUuidTest, AMillionIdentifiersAreDistinctAndRandomLooking) {
  std::vector<Bytes> all(1000000);
  long long bits = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    all[i] = next();
    if (i) bits += differingBits(all[i], all[i - 1]);
  }
  EXPECT_EQ(0,
            std::count_if(all.begin(), all.end(), [](const Bytes& b) { return CATUuid(b.data()).IsNull(); }));
  const double mean = static_cast<double>(bits) / static_cast<double>(all.size() - 1);
  EXPECT_NEAR(64.0, mean, 1.0);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
}

// A forked child does not go on with its parent's identifiers.
TEST(CATUuidTest, AForkedChildMakesIdentifiersOfItsOwn) {
  next();  // the generator is seeded before the fork
  int pipeEnds[2];
  ASSERT_EQ(0, pipe(pipeEnds));
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    const Bytes made = next();
    const ssize_t written = write(pipeEnds[1], made.data(), made.size());
    _exit(written == static_cast<ssize_t>(made.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  Bytes childs;
  EXPECT_EQ(static_cast<ssize_t>(childs.size()), read(pipeEnds[0], childs.data(), childs.size()));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(next(), childs);
}
