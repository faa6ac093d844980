// The side file "<document>.dat" the PDM side writes beside a document, read
// line by line (with the identity check of the debug mode for version "2"),
// then parsed by the side-file cache into its tags, lists and design-table maps
// when it is in one of the two layouts, and left unread otherwise.
//
// Input: one byte choosing the debug mode and the document's type, then the file.
#include "CATListOfCATUnicodeString.h"
#include "FuzzCoreWorld.h"
#include "RQ3CAACache.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  rq3fuzz::Input in(data, size);
  const int choice = in.pick(4);
  const char* const documents[] = {"bracket.CATPart", "bracket.txt"};
  const std::string document = rq3fuzz::path(std::string("cad/") + documents[choice % 2]);
  rq3fuzz::writeFile(document + ".dat", in.rest());
  RQ3CAADebugOptions::setDebugSettingsValue(choice >= 2 ? "DEBUG_MODE=true" : "DEBUG_MODE=false");

  RQ3CAAToolsCommon tools;
  CATListValCATUnicodeString lines;
  const HRESULT rc = tools.readDatTools(document.c_str(), "1_2_3_4", lines);
  RQ3_FUZZ_CHECK(SUCCEEDED(rc), "the side file is there");
  // Every list has a version, if need be the one appended.
  RQ3_FUZZ_CHECK(lines.Locate("<DatFileVersion>") > 0, "no version");
  for (int i = 1; i <= lines.Size(); ++i) RQ3_FUZZ_CHECK(lines[i].SearchSubString("\n") < 0, "one line each");

  // The cache reads it again for its tags.
  RQ3CAACache cache;
  const CATUnicodeString name(document.c_str());
  cache.addDocument(name, nullptr);
  RQ3_FUZZ_CHECK(cache.isInCache(name), "an entry is made whatever the file holds");
  CATUnicodeString value;
  CATListValCATUnicodeString values;
  cache.getItemRevUID(name, value);
  cache.getDatasetUID(name, value);
  cache.getCacheLastModifiedDate(name, value);
  cache.getBVRDate(name, value);
  cache.getDataAtLine(name, "<LoadType>", value);
  cache.getConfiguration(name, values);
  cache.getSkippedOccList(name, values);
  cache.getDesignTableSheets(name, values);
  cache.getDesignTableConfigs(name, values);
  cache.getDesignTableCksums(name, values);
  cache.getDesignTableMaps(name, values);
  cache.getDesignTableFiles(name, rq3fuzz::path("cad").c_str(), values);
  cache.getLinkedDoc(name, rq3fuzz::path("cad").c_str(), values);
  cache.getLinkedMMLAssyDoc(name, rq3fuzz::path("cad").c_str(), values);
  cache.getLinkedMMLDoc(name, rq3fuzz::path("cad").c_str(), values);
  cache.getLinkedUnresolvedDoc(name, values);
  cache.getExistingMMLAssyContextDocName(name, value);
  cache.isCatalogComp(name);
  cache.isDesignTable(name);
  values.RemoveAll();
  cache.getAttributeList(name, values);
  EnumModifiedFlag status;
  cache.getModifiedStatus(name, status);
  // Read in one of the two layouts, or not at all: then nothing of it counts.
  CATUnicodeString version;
  cache.getDataAtLine(name, "<DatFileVersion>", version);
  RQ3_FUZZ_CHECK(version.IsNull() || version == "0" || version == "1" || version == "2", "a known layout");
  if (version.IsNull()) {
    cache.getItemRevUID(name, value);
    RQ3_FUZZ_CHECK(value.IsNull() && status == MODIFIED_FLAG_NEW, "an unreadable side file names nothing");
  }
  RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
  return 0;
}
