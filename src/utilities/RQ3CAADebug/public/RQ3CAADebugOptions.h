// The seven debug switches of the whole system. The companion decides them and
// sends them as text ("DEBUG_MODE=true CATIA_MEMORY_OUTPUT=false ..."); every
// library reads them through the static getters, with or without the singleton.
#pragma once

#include "CATBaseUnknown.h"
#include "CATString.h"

class RQ3CAADebugOptions : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // Both return the singleton, creating it on the first call; creating it turns
  // the first six switches off (the web-client switch keeps its value).
  static RQ3CAADebugOptions* createInstance();
  static RQ3CAADebugOptions* getInstance();
  // Deletes the singleton; the switches keep their values. Returns 0.
  static int removeInstance();

  static unsigned char getDebugModeValue();
  static unsigned char getDebugPreverseExportTmpValue();
  static unsigned char getDebugCatiaProcessOutputValue();
  static unsigned char getDebugPreserveComFilesValue();
  static unsigned char getDebugCatiaIndependentOutputValue();
  static unsigned char getDebugCatiaMemoryOutputValue();
  static unsigned char getDebugQVHostedCtxMenuValue();

  // Parses the companion's blank-separated NAME=value pairs; returns 0.
  static int setDebugSettingsValue(CATString text);

  ~RQ3CAADebugOptions() override;

 private:
  RQ3CAADebugOptions();
  RQ3CAADebugOptions(const RQ3CAADebugOptions&) = delete;
  RQ3CAADebugOptions& operator=(const RQ3CAADebugOptions&) = delete;

  static int initDebugSettingsvalues();
  static void setDebugModeValue(unsigned char value);
  static void setDebugPreverseExportTmpValue(unsigned char value);
  static void setDebugCatiaProcessOutputValue(unsigned char value);
  static void setDebugPreserveComFilesValue(unsigned char value);
  static void setDebugCatiaIndependentOutputValue(unsigned char value);
  static void setDebugCatiaMemoryOutputValue(unsigned char value);
  static void setDebugQVHostedCtxMenuValue(unsigned char value);

  static RQ3CAADebugOptions* _p_instance;

  static unsigned char _CteDEBUG_MODE;
  static unsigned char _CtePRESERVE_EXPORT_TMP;
  static unsigned char _CteCATIA_PROCESS_OUTPUT;
  static unsigned char _CtePRESERVE_COM_FILES;
  static unsigned char _CteCATIA_INDEPENDENT_OUTPUT;
  static unsigned char _CteCATIA_MEMORY_OUTPUT;
  static unsigned char _CteQV_HOSTED_DEBUG_APP;
};
