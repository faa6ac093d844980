// The companion's selection files of the temporary directory:
// "highlight_v01.txt" (its optional context, then blocks of part numbers and
// file names, one of each a block for a cross-highlight, three for an item
// revision) and "documentsOfStatusWindow.xml" (a context, then blocks). Both
// readers give aligned lists; the highlight reader keeps only whole blocks.
//
// Input: one byte choosing the reader and the command, then the file.
#include "CATListOfCATUnicodeString.h"
#include "FuzzCoreWorld.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  rq3fuzz::Input in(data, size);
  const int choice = in.pick(4);
  const std::string bytes = in.rest();
  RQ3CAAToolsCommon tools;
  CATListValCATUnicodeString contexts, parts, files;
  if (choice == 3) {
    PROCManager::getInstance()->setCommand(52);
    rq3fuzz::writeFile(rq3fuzz::tempFile("documentsOfStatusWindow.xml"), bytes);
    CATUnicodeString context;
    tools.readListOfElements(context, parts, files);
    RQ3_FUZZ_CHECK(parts.Size() == files.Size(), "the lists of the status window are aligned");
    return 0;
  }
  // A save's cross-highlight, the item-revision and the web-client highlights.
  const int commands[] = {5, 108, 90};
  PROCManager::getInstance()->setCommand(commands[choice]);
  rq3fuzz::writeFile(rq3fuzz::tempFile("highlight_v01.txt"), bytes);
  tools.readHighlightFile(true, contexts, parts, files);
  const int taken = choice == 0 ? 1 : 3;
  RQ3_FUZZ_CHECK(parts.Size() == files.Size(), "the highlight lists are aligned");
  RQ3_FUZZ_CHECK(parts.Size() % taken == 0, "whole blocks only");
  RQ3_FUZZ_CHECK(contexts.Size() <= 1, "one context at most");
  return 0;
}
