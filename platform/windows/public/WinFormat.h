// Formatting that differs between the Windows runtime and glibc.
#pragma once

#include <string>

namespace win {

// "%p" as the Windows runtime prints it on 64 bits: 16 upper-case hexadecimal
// digits, zero-padded, without prefix.
std::string pointerText(const void* p);

}  // namespace win
