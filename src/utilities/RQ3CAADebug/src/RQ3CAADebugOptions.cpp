/*
 * Keeps seven switches as static bytes and fills them from a text of NAME=value tokens. The
 * getters read the statics directly, so they need no instance. Parsing a text and creating the
 * singleton share one reset of six switches, so a text parsed before the first createInstance or
 * getInstance call loses those six values. _CteQV_HOSTED_DEBUG_APP is outside that reset and
 * changes only when a token reaches its setter.
 */
#include "RQ3CAADebugOptions.h"

#include <string>

CATImplementClass(RQ3CAADebugOptions, Implementation, CATBaseUnknown, CATNull);

RQ3CAADebugOptions* RQ3CAADebugOptions::_p_instance = nullptr;

unsigned char RQ3CAADebugOptions::_CteDEBUG_MODE = 0;
unsigned char RQ3CAADebugOptions::_CtePRESERVE_EXPORT_TMP = 0;
unsigned char RQ3CAADebugOptions::_CteCATIA_PROCESS_OUTPUT = 0;
unsigned char RQ3CAADebugOptions::_CtePRESERVE_COM_FILES = 0;
unsigned char RQ3CAADebugOptions::_CteCATIA_INDEPENDENT_OUTPUT = 0;
unsigned char RQ3CAADebugOptions::_CteCATIA_MEMORY_OUTPUT = 0;
unsigned char RQ3CAADebugOptions::_CteQV_HOSTED_DEBUG_APP = 0;

RQ3CAADebugOptions::RQ3CAADebugOptions() { initDebugSettingsvalues(); }

RQ3CAADebugOptions::~RQ3CAADebugOptions() = default;

RQ3CAADebugOptions* RQ3CAADebugOptions::createInstance() {
  // The constructor's reset runs only while the pointer is null, so later calls leave the switches
  // as they are.
  if (!_p_instance) _p_instance = new RQ3CAADebugOptions();
  return _p_instance;
}

RQ3CAADebugOptions* RQ3CAADebugOptions::getInstance() { return createInstance(); }

int RQ3CAADebugOptions::removeInstance() {
  if (_p_instance) {
    RQ3CAADebugOptions* p = _p_instance;
    // Cleared before the delete, so the static pointer never refers to a destroyed object; the
    // next getInstance builds a new one and resets the six switches again.
    _p_instance = nullptr;
    delete p;
  }
  return 0;
}

unsigned char RQ3CAADebugOptions::getDebugModeValue() { return _CteDEBUG_MODE; }
unsigned char RQ3CAADebugOptions::getDebugPreverseExportTmpValue() { return _CtePRESERVE_EXPORT_TMP; }
unsigned char RQ3CAADebugOptions::getDebugCatiaProcessOutputValue() { return _CteCATIA_PROCESS_OUTPUT; }
unsigned char RQ3CAADebugOptions::getDebugPreserveComFilesValue() { return _CtePRESERVE_COM_FILES; }
unsigned char RQ3CAADebugOptions::getDebugCatiaIndependentOutputValue() {
  return _CteCATIA_INDEPENDENT_OUTPUT;
}
unsigned char RQ3CAADebugOptions::getDebugCatiaMemoryOutputValue() { return _CteCATIA_MEMORY_OUTPUT; }
unsigned char RQ3CAADebugOptions::getDebugQVHostedCtxMenuValue() { return _CteQV_HOSTED_DEBUG_APP; }

// Each setter stores any nonzero value as 1, so the getters return only 0 or 1.
void RQ3CAADebugOptions::setDebugModeValue(unsigned char v) { _CteDEBUG_MODE = v ? 1 : 0; }
void RQ3CAADebugOptions::setDebugPreverseExportTmpValue(unsigned char v) {
  _CtePRESERVE_EXPORT_TMP = v ? 1 : 0;
}
void RQ3CAADebugOptions::setDebugCatiaProcessOutputValue(unsigned char v) {
  _CteCATIA_PROCESS_OUTPUT = v ? 1 : 0;
}
void RQ3CAADebugOptions::setDebugPreserveComFilesValue(unsigned char v) {
  _CtePRESERVE_COM_FILES = v ? 1 : 0;
}
void RQ3CAADebugOptions::setDebugCatiaIndependentOutputValue(unsigned char v) {
  _CteCATIA_INDEPENDENT_OUTPUT = v ? 1 : 0;
}
void RQ3CAADebugOptions::setDebugCatiaMemoryOutputValue(unsigned char v) {
  _CteCATIA_MEMORY_OUTPUT = v ? 1 : 0;
}
void RQ3CAADebugOptions::setDebugQVHostedCtxMenuValue(unsigned char v) {
  _CteQV_HOSTED_DEBUG_APP = v ? 1 : 0;
}

// The web-client switch is left alone: the companion turns it off explicitly.
int RQ3CAADebugOptions::initDebugSettingsvalues() {
  setDebugModeValue(0);
  setDebugPreverseExportTmpValue(0);
  setDebugCatiaProcessOutputValue(0);
  setDebugPreserveComFilesValue(0);
  setDebugCatiaIndependentOutputValue(0);
  setDebugCatiaMemoryOutputValue(0);
  return 0;
}

int RQ3CAADebugOptions::setDebugSettingsValue(CATString text) {
  // Resetting first makes each text replace the previous one: after "DEBUG_MODE=true", the text
  // "CATIA_MEMORY_OUTPUT=true" leaves debug mode off.
  initDebugSettingsvalues();
  std::string rest = text.str();
  bool stopped = false;
  // Each pass shortens or clears rest before any continue, so skipped tokens cannot stall the
  // loop.
  while (!rest.empty() && !stopped) {
    std::string token;
    size_t blank = rest.find(' ');
    if (blank == std::string::npos) {
      token = rest;
      rest.clear();
    } else {
      token = rest.substr(0, blank);
      // The blank goes with its token, so a trailing blank leaves rest empty and ends the loop,
      // while a doubled blank yields an empty token next.
      rest.erase(0, blank + 1);
    }
    if (token.empty()) continue;
    // Only the first "=" splits: "DEBUG_MODE=true=x" gives the value "true=x", which counts as
    // off.
    size_t eq = token.find('=');
    if (eq == std::string::npos) continue;
    std::string name = token.substr(0, eq);
    std::string value = token.substr(eq + 1);

    // "DEBUG_MODE=false" ends the message and turns the web-client menus off;
    // what earlier tokens set stands, an earlier DEBUG_MODE=true included.
    if (name == "DEBUG_MODE" && value == "false") {
      setDebugQVHostedCtxMenuValue(0);
      stopped = true;
      continue;
    }
    // Any other spelling gives 0, so "DEBUG_MODE=False" clears the switch but does not stop the
    // parse as "false" does.
    unsigned char on = value == "true" ? 1 : 0;
    if (name == "DEBUG_MODE")
      setDebugModeValue(on);
    else if (name == "PRESERVE_EXPORT_TMP")
      setDebugPreverseExportTmpValue(on);
    else if (name == "CATIA_PROCESS_OUTPUT")
      setDebugCatiaProcessOutputValue(on);
    else if (name == "PRESERVE_COM_FILES")
      setDebugPreserveComFilesValue(on);
    else if (name == "CATIA_INDEPENDENT_OUTPUT")
      setDebugCatiaIndependentOutputValue(on);
    else if (name == "CATIA_MEMORY_OUTPUT")
      setDebugCatiaMemoryOutputValue(on);
    else if (name == "QV_HOSTED_DEBUG_APP")
      setDebugQVHostedCtxMenuValue(on);
  }
  return 0;
}
