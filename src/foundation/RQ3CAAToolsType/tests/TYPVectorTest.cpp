/*
 * Checks the vectors of texts, ints and pointers for the behaviour in which they differ from
 * std::vector: assignment appends, find counts from one, a range erase includes both ends, and a
 * bad index is logged as well as thrown. The same steps are run on several element types, because
 * each vector reports errors under its own class name. The pointer vectors are filled with
 * addresses of probes, which are stored and compared but not used as the element type.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TYPLogFixture.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorInt.h"
#include "TYPVectorPJNLStackElement.h"
#include "TYPVectorPVekDocument.h"

namespace {

std::vector<std::string> texts(const TYPVectorCATUnicodeString& v) {
  std::vector<std::string> out;
  for (int i = 0; i < v.size(); ++i) out.push_back(v[i].CastToCharPtr());
  return out;
}

// Appends to what the vector already holds; it does not clear it first.
void fill(TYPVectorCATUnicodeString& v, std::initializer_list<const char*> items) {
  for (const char* item : items) v.push_back(item);
}

// Element types are only declared here; any address stands for an element.
struct Probe {
  bool* deleted;
  ~Probe() {
    if (deleted) *deleted = true;
  }
};
// The result may only be stored, compared or cast back: no T lives at that address, so reading
// through it would be undefined.
template <class T>
T* as(Probe& p) {
  return reinterpret_cast<T*>(&p);
}

using TYPVectorTest = TYPLogTest;

struct OutOfRangeCase {
  const char* name;
  std::function<void()> call;
  const char* line;
};

TEST_F(TYPVectorTest, AnIndexOutsideIsReportedAndThrownWithoutChangingTheVector) {
  openLogs();
  TYPVectorCATUnicodeString t;
  fill(t, {"a", "b", "c"});
  const TYPVectorCATUnicodeString& ct = t;
  TYPVectorInt n;
  n.push_back(1);
  n.push_back(2);
  TYPVectorPVekDocument p;
  Probe probe{nullptr};
  p.push_back(as<VekDocument>(probe));
  const TYPVectorPVekDocument& cp = p;

  // The lambdas hold the vectors by reference and run later, in the loop, so t.size() is taken at
  // the call. The fixed indices 3 and 1 stay just past the end only because no failing call
  // changes a size. The const access of the pointer vector names itself "operator[] const" in its
  // message, while that of the text vector does not.
  const std::vector<OutOfRangeCase> cases = {
      {"text [size]", [&] { t[t.size()]; },
       "TYPVectorCATUnicodeString::operator[] : Error - Index out of range"},
      {"text [-1]", [&] { t[-1]; }, "TYPVectorCATUnicodeString::operator[] : Error - Index out of range"},
      {"text const [size]", [&] { ct[3]; },
       "TYPVectorCATUnicodeString::operator[] : Error - Index out of range"},
      {"text erase(size)", [&] { t.erase(t.size()); },
       "TYPVectorCATUnicodeString::erase : Error - Index out of range"},
      {"text erase(0,size)", [&] { t.erase(0, t.size()); },
       "TYPVectorCATUnicodeString::erase : Error - Index out of range"},
      {"text erase(-1,1)", [&] { t.erase(-1, 1); },
       "TYPVectorCATUnicodeString::erase : Error - Index out of range"},
      {"int [-1]", [&] { n[-1]; }, "TYPVectorInt::operator[] : Error - Index out of range"},
      {"int erase(size)", [&] { n.erase(n.size()); }, "TYPVectorInt::erase : Error - Index out of range"},
      {"int erase(0,size)", [&] { n.erase(0, n.size()); },
       "TYPVectorInt::erase : Error - Index out of range"},
      {"pointer [size]", [&] { p[1]; }, "TYPVectorPVekDocument::operator[] : Error - Index out of range"},
      {"pointer const [-1]", [&] { cp[-1]; },
       "TYPVectorPVekDocument::operator[] const : Error - Index out of range"},
      {"pointer erase(0,size)", [&] { p.erase(0, 1); },
       "TYPVectorPVekDocument::erase : Error - Index out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t before = errorLines().size();
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(c.line), e.what());
    }
    std::vector<std::string> after = errorLines();
    // Exactly one line may be added for each fault, with the same text as the exception carries.
    ASSERT_EQ(before + 1, after.size());
    EXPECT_EQ(c.line, after.back());
  }
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), texts(t));
  EXPECT_EQ(2, n.size());
  EXPECT_EQ(1, p.size());
}

TEST_F(TYPVectorTest, WithoutAnOpenErrorLogTheFaultIsStillThrown) {
  TYPVectorInt n;
  EXPECT_THROW(n[0], std::out_of_range);
  EXPECT_FALSE(rq3test::fileExists(errorLogPath()));
}

// Both bounds are inclusive: erase(1, 2) on a, b, c, d takes out b and c and leaves a, d. A first
// index above the last, as in erase(2, 1), is an empty range and no error.
TEST_F(TYPVectorTest, EraseOfARangeRemovesBothEndsAndNothingWhenReversed) {
  TYPVectorCATUnicodeString t;
  fill(t, {"a", "b", "c", "d"});
  t.erase(2, 1);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), texts(t));
  t.erase(1, 2);
  EXPECT_EQ((std::vector<std::string>{"a", "d"}), texts(t));
  t.erase(0);
  EXPECT_EQ((std::vector<std::string>{"d"}), texts(t));

  TYPVectorInt n;
  for (int i = 0; i < 4; ++i) n.push_back(i * 10);
  n.erase(1, 2);
  ASSERT_EQ(2, n.size());
  EXPECT_EQ(0, n[0]);
  EXPECT_EQ(30, n[1]);
  EXPECT_FALSE(rq3test::fileExists(errorLogPath()));
}

// Positions count from 1 so that 0 can mean not found; subtract 1 before using the answer with
// operator[].
TEST_F(TYPVectorTest, FindAnswersTheOneBasedPositionOrZero) {
  TYPVectorCATUnicodeString t;
  fill(t, {"a", "b", "a"});
  EXPECT_EQ(1, t.find("a"));
  EXPECT_EQ(2, t.find("b"));
  EXPECT_EQ(0, t.find("A"));
  EXPECT_EQ(0, t.find("z"));

  TYPVectorInt n;
  n.push_back(7);
  n.push_back(8);
  EXPECT_EQ(1, n.find(7));
  EXPECT_EQ(2, n.find(8));
  EXPECT_EQ(0, n.find(9));
}

TEST_F(TYPVectorTest, ReplaceFirstOccurrenceReplacesOnlyTheFirst) {
  TYPVectorCATUnicodeString t;
  fill(t, {"x", "a", "a"});
  EXPECT_EQ(-1, t.replaceFirstOccurrence("z", "y"));
  EXPECT_EQ((std::vector<std::string>{"x", "a", "a"}), texts(t));
  // The 0 means that something was replaced and is not a position: the text replaced stands at
  // index 1. A miss answers -1.
  EXPECT_EQ(0, t.replaceFirstOccurrence("a", "b"));
  EXPECT_EQ((std::vector<std::string>{"x", "b", "a"}), texts(t));
}

// operator= keeps the target's elements and adds the source's after them: 3 and 2 elements give 5,
// and an empty source leaves the 5 as they are. Code that wants a replacement has to clear the
// target first.
TEST_F(TYPVectorTest, AssignmentAppendsTheSourceToTheTarget) {
  TYPVectorCATUnicodeString target, source, empty;
  fill(target, {"1", "2", "3"});
  fill(source, {"4", "5"});
  EXPECT_EQ(&target, &(target = source));
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5"}), texts(target));
  EXPECT_EQ((std::vector<std::string>{"4", "5"}), texts(source));
  EXPECT_EQ(&target, &(target = empty));
  EXPECT_EQ(5, target.size());

  TYPVectorInt a, b;
  a.push_back(1);
  b.push_back(2);
  a = b;
  ASSERT_EQ(2, a.size());
  EXPECT_EQ(2, a[1]);

  Probe probe{nullptr};
  TYPVectorPVekDocument pa, pb;
  pb.push_back(as<VekDocument>(probe));
  pa = pb;
  ASSERT_EQ(1, pa.size());
  EXPECT_EQ(as<VekDocument>(probe), pa[0]);
}

// Since assignment appends, assigning a vector to itself could double it; it has to be a case of
// its own that leaves the size alone.
TEST_F(TYPVectorTest, AssigningAVectorToItselfChangesNothing) {
  TYPVectorCATUnicodeString t;
  fill(t, {"a", "b"});
  TYPVectorCATUnicodeString& same = t;
  EXPECT_EQ(&t, &(t = same));
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), texts(t));

  TYPVectorInt n;
  n.push_back(1);
  TYPVectorInt& sameN = n;
  n = sameN;
  EXPECT_EQ(1, n.size());

  TYPVectorPJNLStackElement p;
  p.push_back(nullptr);
  TYPVectorPJNLStackElement& sameP = p;
  p = sameP;
  EXPECT_EQ(1, p.size());
}

TEST_F(TYPVectorTest, ElementsChangeInPlaceAndPushFrontInsertsFirst) {
  TYPVectorCATUnicodeString t;
  fill(t, {"b"});
  t.push_front("a");
  t[1] = "c";
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), texts(t));

  TYPVectorInt n;
  n.push_back(2);
  n.push_front(1);
  n[0] += 10;
  EXPECT_EQ(11, n[0]);
  EXPECT_EQ(2, n[1]);

  Probe first{nullptr}, second{nullptr};
  TYPVectorPVekDocument p;
  p.push_back(as<VekDocument>(second));
  p.push_front(as<VekDocument>(first));
  EXPECT_EQ(as<VekDocument>(first), p[0]);
  p[1] = as<VekDocument>(first);
  EXPECT_EQ(as<VekDocument>(first), p[1]);
}

// Elements added by growing are empty texts, zeros or null pointers, according to the element
// type.
TEST_F(TYPVectorTest, ResizeDropsOrAddsEmptyElements) {
  TYPVectorCATUnicodeString t;
  fill(t, {"a", "b", "c"});
  t.resize(1);
  EXPECT_EQ((std::vector<std::string>{"a"}), texts(t));
  t.resize(3);
  EXPECT_EQ((std::vector<std::string>{"a", "", ""}), texts(t));

  TYPVectorInt n;
  n.resize(2);
  EXPECT_EQ(0, n[1]);

  TYPVectorPVekDocument p;
  p.resize(2);
  EXPECT_EQ(nullptr, p[0]);
  EXPECT_EQ(nullptr, p[1]);
}

// The pointer leaves the vector in three ways: by clear, by erase, and by the vector's destruction
// while it still holds one. The probe remains the test's to delete, and the last check shows that
// its flag does turn then.
TEST_F(TYPVectorTest, PointerVectorsNeverDeleteWhatTheyPointTo) {
  bool deleted = false;
  Probe* probe = new Probe{&deleted};
  {
    TYPVectorPVekDocument p;
    p.push_back(as<VekDocument>(*probe));
    p.clear();
    EXPECT_EQ(0, p.size());
    p.push_back(as<VekDocument>(*probe));
    p.erase(0);
    p.push_back(as<VekDocument>(*probe));
  }
  EXPECT_FALSE(deleted);
  delete probe;
  EXPECT_TRUE(deleted);
}

TEST_F(TYPVectorTest, TheJournalStackVectorTellsWhenItIsEmpty) {
  TYPVectorPJNLStackElement p;
  EXPECT_TRUE(p.empty());
  // A null pointer counts as an element like any other.
  p.push_back(nullptr);
  EXPECT_FALSE(p.empty());
  p.clear();
  EXPECT_TRUE(p.empty());
}

}  // namespace
