// Tables whose rows carry a number, written once as an X-macro list and checked
// by the compiler: the scripting object's methods, numbered 1 to N in the order
// of its interface, and the description file's element orders, where each
// field has a position per element kind.
//
// A numbered table of names, one row X(number, name) per entry in the order of
// the numbers (a row may add columns of its own: X(number, name, ...)):
//
//   #define RQ3_SCRIPT_METHODS(X) X(1, getLinkInfo) X(2, DocumentSaveAs) ...
//   UTIL_NUMBERED_TABLE(ScriptMethods, RQ3_SCRIPT_METHODS, 137);
//   ScriptMethods::nameOf(2);                  // "DocumentSaveAs"
//   ScriptMethods::numberOf("getLinkInfo");    // 1
//
// The table fails to compile when its numbers do not run 1, 2, ... in order, or
// when it does not have the count of rows given. Compile-time data only.
#pragma once

#include <cstddef>
#include <cstring>

class UTILNumbering {
 public:
  // The numbers are 1, 2, ..., N, in this order.
  template <size_t N>
  static constexpr bool runsFromOne(const int (&numbers)[N]) {
    for (size_t i = 0; i < N; ++i)
      if (numbers[i] != static_cast<int>(i) + 1) return false;
    return true;
  }
  // The positive numbers are all different; zero and below mean "none" and may repeat.
  template <size_t N>
  static constexpr bool distinct(const int (&numbers)[N]) {
    for (size_t i = 0; i < N; ++i)
      for (size_t j = i + 1; j < N; ++j)
        if (numbers[i] > 0 && numbers[i] == numbers[j]) return false;
    return true;
  }
};

// A row may carry further columns after its number and name (the scripting
// object's rows carry their parameters): the table reads the first two.
#define UTIL_NUMBERED_TABLE_FIRST_(number, ...) number,
#define UTIL_NUMBERED_TABLE_SECOND_(number, name, ...) #name,
#define UTIL_NUMBERED_TABLE_NUMBER_(...) UTIL_NUMBERED_TABLE_FIRST_(__VA_ARGS__, )
#define UTIL_NUMBERED_TABLE_NAME_(...) UTIL_NUMBERED_TABLE_SECOND_(__VA_ARGS__, )

// Defines the struct Name over the TABLE's rows and checks them (see above).
#define UTIL_NUMBERED_TABLE(Name, TABLE, COUNT)                                             \
  struct Name {                                                                             \
    static constexpr int kNumbers[] = {TABLE(UTIL_NUMBERED_TABLE_NUMBER_)};                 \
    static constexpr const char* kNames[] = {TABLE(UTIL_NUMBERED_TABLE_NAME_)};             \
    static constexpr int kCount = static_cast<int>(sizeof(kNumbers) / sizeof(kNumbers[0])); \
    /* The name of the number; null outside 1 to kCount. */                                 \
    static const char* nameOf(int number) {                                                 \
      return number >= 1 && number <= kCount ? kNames[number - 1] : nullptr;                \
    }                                                                                       \
    /* The number of the name (case counts); 0 when no row has it. */                       \
    static int numberOf(const char* name) {                                                 \
      for (int i = 0; name && i < kCount; ++i)                                              \
        if (std::strcmp(kNames[i], name) == 0) return i + 1;                                \
      return 0;                                                                             \
    }                                                                                       \
  };                                                                                        \
  static_assert(UTILNumbering::runsFromOne(Name::kNumbers), #TABLE                          \
                ": the numbers must run 1, 2, ... "                                         \
                "in the order of the rows");                                                \
  static_assert(Name::kCount == (COUNT), #TABLE ": the table must have " #COUNT " rows")
