// The loops of the host string over 8-bit (Windows-1252) text, run sixteen or
// thirty-two bytes at a time where the processor allows: what the string does
// most is compare, search and copy texts that are ASCII.
#pragma once

#include <cstddef>

namespace catstring {

typedef unsigned char Byte;

// The code page's characters and the folding of each byte (folding a
// character that the code page holds gives one that it holds too).
struct Tables {
  char16_t toChar[256];
  Byte lower[256];
  Byte upper[256];
};
const Tables& tables();

// Index of the first position where the texts differ; n when they do not.
size_t firstDifference(const Byte* a, const Byte* b, size_t n);

// 2 identical, 1 equal but for letter case (the tables' folding), 0 different.
int foldCompare(const Byte* a, const Byte* b, size_t n);

// Folds in place to upper (or lower) case.
void foldBytes(Byte* p, size_t n, bool toUpper);

// kHigh when the text holds a byte of 0x80 or more (it is not ASCII), else
// kZero when it holds a zero byte, else 0.
enum { kHigh = 1, kZero = 2 };
unsigned classifyAscii(const Byte* p, size_t n);

}  // namespace catstring
