// Golden files of the description file ("desc.xml"): the comparison of a
// written file with a file of a test's data folder, byte for byte, once the
// handles that change from run to run are replaced, and the blocks of such a
// file for a closer look.
//
// With RQ3_WRITE_GOLDEN=1 in the environment the comparison writes the golden
// file instead (to review before committing).
#pragma once

#include <functional>
#include <string>

namespace rq3test {

// The bytes of a file ("" when it cannot be read).
std::string fileBytes(const std::string& path);

// The text with the value line of every "<POINTER_ADDRESS>" block replaced
// by "@" + name + "@", the name being what nameOf gives for the handle; a
// handle it gives no name for fails the test and reads "@?@".
std::string withHandleNames(const std::string& text,
                            const std::function<std::string(const std::string& handle)>& nameOf);

// Compares the text with the golden file at the path (or writes it, see above).
void expectGolden(const std::string& text, const std::string& path);

// The lines of the text (CR LF ends) from the open tag of the block to its
// close tag, joined by "|"; empty when there is none. occurrence: the n-th
// block of that tag (from 1).
std::string block(const std::string& text, const std::string& tag, int occurrence = 1);

}  // namespace rq3test
