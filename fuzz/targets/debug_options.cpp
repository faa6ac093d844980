// The companion's debug-option text ("DEBUG_MODE=true CATIA_MEMORY_OUTPUT=false ...").
#include "FuzzWorld.h"
#include "RQ3CAADebugOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const std::string text = rq3fuzz::cString(in.rest());
  RQ3CAADebugOptions::setDebugSettingsValue(CATString(text.c_str()));
  const unsigned char switches[] = {
      RQ3CAADebugOptions::getDebugModeValue(),
      RQ3CAADebugOptions::getDebugPreverseExportTmpValue(),
      RQ3CAADebugOptions::getDebugCatiaProcessOutputValue(),
      RQ3CAADebugOptions::getDebugPreserveComFilesValue(),
      RQ3CAADebugOptions::getDebugCatiaIndependentOutputValue(),
      RQ3CAADebugOptions::getDebugCatiaMemoryOutputValue(),
      RQ3CAADebugOptions::getDebugQVHostedCtxMenuValue(),
  };
  for (unsigned char value : switches) RQ3_FUZZ_CHECK(value <= 1, text);
  // A switch is on only when the text names it with exactly "true".
  if (text.find("=true") == std::string::npos)
    for (int i = 0; i < 6; ++i) RQ3_FUZZ_CHECK(switches[i] == 0, text);
  // The next input starts from no switch at all.
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
  return 0;
}
