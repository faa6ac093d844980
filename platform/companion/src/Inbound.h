#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace companion {
namespace detail {

// The complete lines of the handler file (without their line ends).
std::vector<std::string> handlerLines(const std::string& path);
// The field's handle of a handler line; 0 when it names none.
uintptr_t fieldOf(const std::string& line);
// Sets the text on the field through the window layer.
bool setFieldText(uintptr_t field, const std::string& text);

}  // namespace detail
}  // namespace companion
