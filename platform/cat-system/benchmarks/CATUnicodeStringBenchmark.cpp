// Every common operation of the host string on a short (20 characters) and a
// long (10 KB) 8-bit text, each against std::string doing the same work in the
// same program: BM_<operation>_CAT is to be read as a ratio of BM_<operation>_std.
#include <benchmark/benchmark.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CATUnicodeString.h"

namespace {

// Part names of a structure: ASCII, as most of what the system handles.
std::string text(size_t size) {
  // Whole pieces are added until the size is reached, then the excess is cut. A piece has 21
  // characters with its closing space, so size 20 gives exactly "Bracket-1000.CATPart". The modulo
  // keeps the number at four digits.
  std::string out;
  for (int i = 0; out.size() < size; ++i) out += "Bracket-" + std::to_string(1000 + i % 9000) + ".CATPart ";
  out.resize(size);
  return out;
}

// The same text with a different word at its end: searches cross the whole text.
std::string withTail(size_t size) {
  std::string out = text(size);
  // The size must be at least the 11 characters of the tail, or the unsigned subtraction wraps and
  // replace throws. Size 20 gives "Bracket-1.CATProduct".
  const std::string tail = ".CATProduct";
  out.replace(out.size() - tail.size(), tail.size(), tail);
  return out;
}

// The word at the start instead: backward searches cross the whole text.
std::string withHead(size_t size) {
  std::string out = text(size);
  const std::string head = ".CATProduct";
  // Overwrites 11 characters, so the length stays as asked: size 20 gives ".CATProduct0.CATPart".
  out.replace(0, head.size(), head);
  return out;
}

std::string upper(std::string s) {
  // Only ASCII letters change, whatever the locale; 32 is the distance from 'a' to 'A'.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

size_t sizeOf(const benchmark::State& state) { return static_cast<size_t>(state.range(0)); }

// Called after the loop, when the iteration count is final. Counts the size argument once per
// iteration, whatever the operation really reads or writes, so both sides of a pair share one
// scale.
void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// ---- Construction from 8-bit text

void BM_Construct_CAT(benchmark::State& state) {
  const std::string source = text(sizeOf(state));
  for (auto _ : state) {
    CATUnicodeString s(source.c_str());
    // Passing the address on keeps the compiler from dropping a string nobody reads. Its
    // destruction falls inside the timed loop as well.
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}
void BM_Construct_std(benchmark::State& state) {
  const std::string source = text(sizeOf(state));
  for (auto _ : state) {
    // Built from c_str() and not from the string itself, so that the length has to be found from
    // the terminator here too.
    std::string s(source.c_str());
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}

// ---- Copy

void BM_Copy_CAT(benchmark::State& state) {
  const CATUnicodeString source(text(sizeOf(state)).c_str());
  for (auto _ : state) {
    CATUnicodeString s(source);
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}
void BM_Copy_std(benchmark::State& state) {
  const std::string source = text(sizeOf(state));
  for (auto _ : state) {
    std::string s(source);
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}

// ---- Identical compare (two texts built apart)

void BM_Equal_CAT(benchmark::State& state) {
  const CATUnicodeString a(text(sizeOf(state)).c_str()), b(text(sizeOf(state)).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
  setBytes(state);
}
void BM_Equal_std(benchmark::State& state) {
  const std::string a = text(sizeOf(state)), b = text(sizeOf(state));
  // Equal texts are the costly case: the sizes agree, so the characters must be compared to the
  // end.
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
  setBytes(state);
}

void BM_CompareIdentical_CAT(benchmark::State& state) {
  const CATUnicodeString a(text(sizeOf(state)).c_str()), b(text(sizeOf(state)).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(a.Compare(b));
  setBytes(state);
}
void BM_CompareIdentical_std(benchmark::State& state) {
  const std::string a = text(sizeOf(state)), b = text(sizeOf(state));
  for (auto _ : state) benchmark::DoNotOptimize(a.compare(b));
  setBytes(state);
}

// ---- Case-blind compare (equal but for letter case)

void BM_CompareCaseBlind_CAT(benchmark::State& state) {
  // The call is the one of BM_CompareIdentical_CAT; only the second operand differs, so the two
  // results show what differing case costs.
  const CATUnicodeString a(text(sizeOf(state)).c_str()), b(upper(text(sizeOf(state))).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(a.Compare(b));
  setBytes(state);
}
void BM_CompareCaseBlind_std(benchmark::State& state) {
  const std::string a = text(sizeOf(state)), b = upper(text(sizeOf(state)));
  // The sizes are compared first because strncasecmp, limited to a.size(), would also accept a
  // longer b that starts with a.
  for (auto _ : state)
    benchmark::DoNotOptimize(a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0);
  setBytes(state);
}

// ---- Search, forward and backward, of a word found only at the far end

void BM_Search_CAT(benchmark::State& state) {
  // Each ".CATPart" on the way shares its first five characters, ".CATP", with the word, so the
  // search meets many false starts before the match at size - 11.
  const CATUnicodeString s(withTail(sizeOf(state)).c_str()), word(".CATProduct");
  for (auto _ : state) benchmark::DoNotOptimize(s.SearchSubString(word));
  setBytes(state);
}
void BM_Search_std(benchmark::State& state) {
  const std::string s = withTail(sizeOf(state)), word(".CATProduct");
  for (auto _ : state) benchmark::DoNotOptimize(s.find(word));
  setBytes(state);
}

void BM_SearchBackward_CAT(benchmark::State& state) {
  const CATUnicodeString s(withHead(sizeOf(state)).c_str()), word(".CATProduct");
  for (auto _ : state)
    benchmark::DoNotOptimize(s.SearchSubString(word, -1, CATUnicodeString::CATSearchModeBackward));
  setBytes(state);
}
void BM_SearchBackward_std(benchmark::State& state) {
  const std::string s = withHead(sizeOf(state)), word(".CATProduct");
  // rfind starts from the end and finds its match at position 0, the last place it tries.
  for (auto _ : state) benchmark::DoNotOptimize(s.rfind(word));
  setBytes(state);
}

// ---- Conversion to 8-bit text of a new string value (a copy, then its text)

void BM_ToChar_CAT(benchmark::State& state) {
  const CATUnicodeString source(text(sizeOf(state)).c_str());
  for (auto _ : state) {
    // The copy is made in the loop so that every conversion starts from a new value, not from one
    // already converted. BM_Copy_CAT shows how much of the time is the copy.
    CATUnicodeString s(source);
    benchmark::DoNotOptimize(s.CastToCharPtr());
  }
  setBytes(state);
}
void BM_ToChar_std(benchmark::State& state) {
  const std::string source = text(sizeOf(state));
  for (auto _ : state) {
    std::string s(source);
    // c_str() converts nothing, so this side is in effect the cost of the copy.
    benchmark::DoNotOptimize(s.c_str());
  }
  setBytes(state);
}

// Into the caller's buffer.
void BM_ConvertToChar_CAT(benchmark::State& state) {
  const CATUnicodeString s(text(sizeOf(state)).c_str());
  // One more than the text for the terminator: 21 or 10241 bytes. Allocated once, outside the
  // timed loop.
  std::vector<char> out(sizeOf(state) + 1);
  for (auto _ : state) {
    s.ConvertToChar(out.data());
    benchmark::DoNotOptimize(out.data());
  }
  setBytes(state);
}
void BM_ConvertToChar_std(benchmark::State& state) {
  const std::string s = text(sizeOf(state));
  std::vector<char> out(sizeOf(state) + 1);
  for (auto _ : state) {
    std::memcpy(out.data(), s.c_str(), s.size() + 1);
    benchmark::DoNotOptimize(out.data());
  }
  setBytes(state);
}

void BM_ToUTF8_CAT(benchmark::State& state) {
  const CATUnicodeString s(text(sizeOf(state)).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(s.ConvertToUTF8());
  setBytes(state);
}
void BM_ToUTF8_std(benchmark::State& state) {
  const std::string s = text(sizeOf(state));
  // The explicit copy stands against the new string that a conversion has to produce.
  for (auto _ : state) benchmark::DoNotOptimize(std::string(s));
  setBytes(state);
}

void BM_FromUTF8_CAT(benchmark::State& state) {
  const std::string source = text(sizeOf(state));
  for (auto _ : state) {
    // A new string each time, so no buffer grown in an earlier iteration is reused.
    CATUnicodeString s;
    s.BuildFromUTF8(source);
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}
void BM_FromUTF8_std(benchmark::State& state) {
  const std::string source = text(sizeOf(state));
  for (auto _ : state) {
    std::string s;
    s.assign(source);
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}

// ---- Building texts

void BM_Concatenate_CAT(benchmark::State& state) {
  const CATUnicodeString a(text(sizeOf(state)).c_str());
  for (auto _ : state) {
    // The result has twice the size plus 3 characters, 43 for size 20, while setBytes counts the
    // size once.
    CATUnicodeString s = a + " : " + a;
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}
void BM_Concatenate_std(benchmark::State& state) {
  const std::string a = text(sizeOf(state));
  for (auto _ : state) {
    std::string s = a + " : " + a;
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}

// A text grown by 512 appends of a 20-character piece to 10 KB, from empty;
// the piece a text of the type or an 8-bit text.
template <class Text, class Piece>
void appendLoop(benchmark::State& state, const Piece& piece) {
  const int appends = 512;
  for (auto _ : state) {
    // Starting from empty in each iteration puts the regrowth of the buffer into the measured
    // time.
    Text s;
    for (int i = 0; i < appends; ++i) s += piece;
    benchmark::DoNotOptimize(&s);
  }
  // Counted here because these benchmarks are registered without an argument, which setBytes would
  // read. The 20 must match the length of the piece the callers pass.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * appends * 20);
}
void BM_AppendLoop_CAT(benchmark::State& state) {
  appendLoop<CATUnicodeString>(state, CATUnicodeString(text(20).c_str()));
}
void BM_AppendLoop_std(benchmark::State& state) { appendLoop<std::string>(state, text(20)); }
void BM_AppendLoopChars_CAT(benchmark::State& state) {
  const std::string piece = text(20);
  // Piece is deduced as const char*, so the length of the piece is not handed over with it.
  appendLoop<CATUnicodeString>(state, piece.c_str());
}
void BM_AppendLoopChars_std(benchmark::State& state) {
  const std::string piece = text(20);
  appendLoop<std::string>(state, piece.c_str());
}

void BM_SubString_CAT(benchmark::State& state) {
  const CATUnicodeString s(text(sizeOf(state)).c_str());
  const int half = s.GetLengthInChar() / 2;
  for (auto _ : state) {
    CATUnicodeString part = s.SubString(half / 2, half);
    benchmark::DoNotOptimize(&part);
  }
  setBytes(state);
}
void BM_SubString_std(benchmark::State& state) {
  const std::string s = text(sizeOf(state));
  const size_t half = s.size() / 2;
  for (auto _ : state) {
    // Takes the middle half, touching neither end: for size 20, ten characters from position 5,
    // "et-1000.CA".
    std::string part = s.substr(half / 2, half);
    benchmark::DoNotOptimize(&part);
  }
  setBytes(state);
}

void BM_ReplaceAll_CAT(benchmark::State& state) {
  const CATUnicodeString source(text(sizeOf(state)).c_str()), from("."), to("_");
  for (auto _ : state) {
    // Replacing changes the string, so each iteration needs a fresh copy; a second pass over the
    // same one would find no dot left.
    CATUnicodeString s(source);
    benchmark::DoNotOptimize(s.ReplaceAll(from, to));
  }
  setBytes(state);
}
void BM_ReplaceAll_std(benchmark::State& state) {
  const std::string source = text(sizeOf(state)), from("."), to("_");
  for (auto _ : state) {
    std::string s(source);
    int count = 0;
    // Stepping by to.size() resumes after the inserted text, so a replacement is never searched
    // again. There is one dot per piece: 1 replacement for size 20 and 488 for size 10240.
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size(), ++count)
      s.replace(pos, from.size(), to);
    benchmark::DoNotOptimize(count);
  }
  setBytes(state);
}

void BM_ToUpper_CAT(benchmark::State& state) {
  const CATUnicodeString source(text(sizeOf(state)).c_str());
  for (auto _ : state) {
    // Copied anew because an already raised string would leave no letters to change.
    CATUnicodeString s(source);
    s.ToUpper();
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}
void BM_ToUpper_std(benchmark::State& state) {
  const std::string source = text(sizeOf(state));
  for (auto _ : state) {
    std::string s(source);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    benchmark::DoNotOptimize(&s);
  }
  setBytes(state);
}

void BM_Less_CAT(benchmark::State& state) {
  // The texts agree up to the last 11 characters, so the order is decided only near the end. For
  // size 20 the first difference is at position 9, '0' against '.'.
  const CATUnicodeString a(text(sizeOf(state)).c_str()), b(withTail(sizeOf(state)).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(a < b);
  setBytes(state);
}
void BM_Less_std(benchmark::State& state) {
  const std::string a = text(sizeOf(state)), b = withTail(sizeOf(state));
  for (auto _ : state) benchmark::DoNotOptimize(a < b);
  setBytes(state);
}

}  // namespace

// Registers both sides of a pair with the same two sizes, so BM_<op>_CAT and BM_<op>_std must both
// exist. The last line has no semicolon; the use supplies it.
#define RQ3_STRING_BENCHMARK(op)                 \
  BENCHMARK(BM_##op##_CAT)->Arg(20)->Arg(10240); \
  BENCHMARK(BM_##op##_std)->Arg(20)->Arg(10240)

RQ3_STRING_BENCHMARK(Construct);
RQ3_STRING_BENCHMARK(Copy);
RQ3_STRING_BENCHMARK(Equal);
RQ3_STRING_BENCHMARK(CompareIdentical);
RQ3_STRING_BENCHMARK(CompareCaseBlind);
RQ3_STRING_BENCHMARK(Search);
RQ3_STRING_BENCHMARK(SearchBackward);
RQ3_STRING_BENCHMARK(ToChar);
RQ3_STRING_BENCHMARK(ConvertToChar);
RQ3_STRING_BENCHMARK(ToUTF8);
RQ3_STRING_BENCHMARK(FromUTF8);
RQ3_STRING_BENCHMARK(Concatenate);
RQ3_STRING_BENCHMARK(SubString);
RQ3_STRING_BENCHMARK(ReplaceAll);
RQ3_STRING_BENCHMARK(ToUpper);
RQ3_STRING_BENCHMARK(Less);
// Registered without the macro, since the append loops fix their own size and take no argument.
BENCHMARK(BM_AppendLoop_CAT);
BENCHMARK(BM_AppendLoop_std);
BENCHMARK(BM_AppendLoopChars_CAT);
BENCHMARK(BM_AppendLoopChars_std);

BENCHMARK_MAIN();
