// The process-wide web-client root object: obtained by the web-client
// manager's constructor, released by its destructor, read by the editor.
#pragma once

class CATBaseUnknown;

namespace qvroot {

// Borrowed; null when there is none.
CATBaseUnknown* get();
// Takes over the caller's reference (the previous one is released).
void set(CATBaseUnknown* object);
void release();

}  // namespace qvroot
