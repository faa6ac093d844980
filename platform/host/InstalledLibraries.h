#pragma once

namespace rq3host {

// Registers the libraries the host can load by name.
void installLibraries();

}  // namespace rq3host
