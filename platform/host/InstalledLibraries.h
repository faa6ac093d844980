#pragma once

namespace rq3host {

// Registers the libraries the host can load by name, and the sample
// installation's scripts with the host's script engine.
void installLibraries();

}  // namespace rq3host
