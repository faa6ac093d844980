// The toolbar environment (TLBENVManager) reads the installation once per
// process, as the host does once per session. A test that wants another
// installation read, or the run-time flags back off, makes it forget.
#pragma once

namespace rq3test {

// As at the process start: nothing read, every answer unknown, both flags off.
void forgetToolbarEnvironment();

}  // namespace rq3test
