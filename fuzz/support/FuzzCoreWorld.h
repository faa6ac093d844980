// The core services as a command finds them, for the targets whose parser
// runs inside them: the installation's configuration read, the error handler,
// the configuration manager with the working folders of the variable file, the
// process state. No host and no journal file: boxes answer at once and journal
// records go nowhere, so that a long run stays flat. Made once per process.
//
// The configuration manager is reached as the tests reach it, through the one
// ENVManagerTestPeer (src/testing, linked by the targets of the core services).
#pragma once

#include <cstdio>
#include <string>

#include "EMHManager.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "FuzzWorld.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAEnvConfig.h"
#include "WinPath.h"

namespace rq3fuzz {

// A new configuration manager holding the working folders (the one before is
// destroyed with everything an input put into it).
inline void freshConfiguration() {
  ENVManager::destroyInstance();
  ENVManager::createInstance();
  for (const char* key : {"Klix_tmp_dir", "Klix_files_dir", "Klix_import_dir", "Klix_export_dir",
                          "Klix_reference_dir", "Klix_config_dir", "Klix_catalog_dir"})
    ENVManagerTestPeer::text(key, installation().varValue(key));
  ENVManagerTestPeer::flag("CATIA_IS_USING_DLNAME", false);
}

// The journal the error handler opens when it is made: closed and its files
// deleted, so that records of later inputs go nowhere.
inline void dropJournal() {
  JNLManager* journal = JNLManager::getInstance();
  const CATUnicodeString files[] = {journal->get_syslog_file_path(), journal->get_xml_file_path()};
  JNLManager::removeInstance();
  for (const CATUnicodeString& file : files)
    if (!file.IsNull()) std::remove(win::hostPath(file.CastToCharPtr()).c_str());
}

inline void coreServices() {
  static bool made = false;
  if (made) return;
  made = true;
  installation();
  RQ3CAAEnvConfig::getInstance()->init();
  EMHManager::getInstance();
  dropJournal();
  PROCManager::createInstance();
  freshConfiguration();
}

// The host path of a file of the configured temporary directory.
inline std::string tempFile(const char* name) { return installation().tempDir() + "/" + name; }

}  // namespace rq3fuzz
