// The web client's libraries for the tests that open its window: registered
// and loaded as the host loads them at its start.
#pragma once

namespace rq3test {

// RQ3CAAQuillView, then RQ3CAAQVWorkshopImpl; true when both loaded.
bool loadWebClientLibraries();

}  // namespace rq3test
