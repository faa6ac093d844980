// The world of the save's benchmarks: a generated assembly of N instances
// over N / 10 documents on disk, loaded and shown in the host, with a save's
// configuration loaded (the companion locked) against the stand-in companion
// on loopback, which plays the Save Manager and the PDM side's answer.
//
// The assembly: Top holds N / 100 group products, each holding 99 part
// instances taken in turn from the part documents; every document has a side
// file that says it was delivered and not changed since. The save is a Save
// As, so the Save Manager is shown whatever changed.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATISpecAttrAccess.h"
#include "CATModelStandIn.h"
#include "CATSettingsStandIn.h"
#include "CompanionSaveManager.h"
#include "CompanionStandIn.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "MSKEMaskManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3ECAAEntryPoints.h"
#include "RQ3Installation.h"
#include "VekSession.h"
#include "WinPath.h"

namespace savebench {

const long long kDelivered = 1709635327;
const int kPerGroup = 99;

inline std::string sideFile(int n) {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-" + std::to_string(n) +
         "\n<LocalLastModDate>\n" + std::to_string(kDelivered) + "\n";
}
inline int groupsOf(int n) { return n / (kPerGroup + 1) > 0 ? n / (kPerGroup + 1) : 1; }
inline int partsOf(int n) { return n / 10 - groupsOf(n) - 1 > 0 ? n / 10 - groupsOf(n) - 1 : 1; }

// The Save Manager's side with the installation's journal level ("YES", "NO").
inline companion::SaveManagerOptions journalLevel(const std::string& level) {
  companion::SaveManagerOptions options;
  options.preferences =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n<CATIA_journal_catia>" +
      level + "</CATIA_journal_catia>\r\n</KLIX_PREFERENCES>\r\n";
  return options;
}

// The bytes a step gives the journal's files, cut where the journal must write
// them to the disk at the least: the XML journal after each message, syslog
// copy and debug block, the system log after every line. Replayed with one
// write each, they are what no journal can save.
class JournalBytes {
 public:
  // Runs the step into journal files of its own, at the level of the journal
  // open, and opens the journal again after it.
  template <class Step>
  static JournalBytes of(Step step) {
    JournalBytes bytes;
    JNLManager* journal = JNLManager::getInstance();
    const std::string level = levelText(journal->get_journal_level());
    journal->close();
    journal = reopen(level);
    const std::string xml = win::hostPath(journal->get_xml_file_path().CastToCharPtr());
    const std::string syslog = win::hostPath(journal->get_syslog_file_path().CastToCharPtr());
    const size_t xmlStart = sizeOf(xml), syslogStart = sizeOf(syslog);
    step();
    journal->close();
    if (!xml.empty() && xmlStart) bytes.cutXml(read(xml).substr(xmlStart));
    bytes.cutSyslog(read(syslog).substr(syslogStart));
    reopen(level);
    return bytes;
  }
  size_t writes() const { return _xml.size() + _syslog.size(); }
  size_t size() const {
    size_t n = 0;
    for (const auto* pieces : {&_xml, &_syslog})
      for (const std::string& piece : *pieces) n += piece.size();
    return n;
  }
  // Each piece with one write, into files of the folder that stay open.
  void replay(int xml, int syslog) const {
    for (const std::string& piece : _xml) put(xml, piece);
    for (const std::string& piece : _syslog) put(syslog, piece);
  }

 private:
  static std::string levelText(int level) {
    static const char* const texts[] = {"NO", "YES", "PERF", "PERF_CSV"};
    return level >= 0 && level < 4 ? texts[level] : "NO";
  }
  static JNLManager* reopen(const std::string& level) {
    JNLManager* journal = JNLManager::getInstance();
    journal->open(6, level.c_str(), "win_b64", "bench", "V5R28SP2", false);
    return journal;
  }
  static size_t sizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<size_t>(size);
  }
  static std::string read(const std::string& path) {
    std::string out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return out;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) out.append(buffer, n);
    std::fclose(file);
    return out;
  }
  static void put(int fd, const std::string& piece) {
    if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) std::abort();
  }
  static bool endsWith(const std::string& text, size_t end, const char* tail) {
    const size_t n = std::strlen(tail);
    return end >= n && text.compare(end - n, n, tail) == 0;
  }
  // The records up to the root element's end, a piece after each flush.
  void cutXml(const std::string& records) {
    const size_t root = records.rfind("</", records.size() >= 2 ? records.size() - 2 : 0);
    const std::string body = records.substr(0, root == std::string::npos ? records.size() : root);
    size_t start = 0;
    for (size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", at + 2)) {
      if (endsWith(body, at, " </msg>") || endsWith(body, at, " </syslog>") ||
          endsWith(body, at, "\n</dbg>")) {
        _xml.push_back(body.substr(start, at + 2 - start));
        start = at + 2;
      }
    }
    if (start < body.size()) _xml.push_back(body.substr(start));
  }
  void cutSyslog(const std::string& lines) {
    size_t start = 0;
    for (size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at + 2)) {
      _syslog.push_back(lines.substr(start, at + 2 - start));
      start = at + 2;
    }
    if (start < lines.size()) _syslog.push_back(lines.substr(start));
  }

  std::vector<std::string> _xml, _syslog;
};

// Files in a folder of their own for a replay, open while it lives.
class ReplayFiles {
 public:
  explicit ReplayFiles(const std::string& folder) {
    std::filesystem::create_directories(folder);
    _xml = ::open((folder + "/replay.xml").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    _syslog = ::open((folder + "/replay.syslog").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  ~ReplayFiles() {
    ::close(_xml);
    ::close(_syslog);
  }
  void replay(const JournalBytes& bytes) const { bytes.replay(_xml, _syslog); }

 private:
  int _xml, _syslog;
};

// One generated assembly on disk, loaded and shown in the host, with a save's
// configuration loaded (the companion locked), made once per size.
class World {
 public:
  explicit World(int instances, companion::SaveManagerOptions options = companion::SaveManagerOptions()) {
    char root[] = "/tmp/rq3-save-benchmark-XXXXXX";
    _root = mkdtemp(root);
    mkdir((_root + "/tmp").c_str(), 0755);
    setenv("TEMP", (_root + "/tmp").c_str(), 1);
    setenv("TMP", (_root + "/tmp").c_str(), 1);
    _install = std::make_unique<rq3test::Installation>(_root);
    _companion = std::make_unique<companion::Companion>(_install->tempDir());
    // The check-in looks for the files in the installation's files folder.
    options.saveAnswer.stagingFolder = _install->filesDir();
    _manager = std::make_unique<companion::SaveManager>(*_companion, options);
    _install->var("Klix_socket_port", std::to_string(_companion->port()))
        .var("CATIA_cache_managed_on_save", "FALSE")
        .build();
    RQ3CAAEnvConfig::getInstance()->init();
    catsettings::setFolder(_root + "/settings");
    catsettings::Builder("DocEnv")
        .text("CurrentDocEnv", "CATFmuFolderDocEnv")
        .shortValue("CATFmuDLNameDocEnv", 0)
        .build();
    cathost::HostBuilder().build();
    RQ3CAAMaskImplRegistration();
    // The customer's entry points, which every document write goes through.
    RQ3CAAEntryPointsImplRegistration();
    catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});

    const int groups = groupsOf(instances), parts = partsOf(instances);
    catmodel::SessionBuilder b(_root + "/cad");
    std::vector<catmodel::DocumentSpec*> partSpecs;
    int id = 0;
    for (int p = 0; p < parts; ++p)
      partSpecs.push_back(
          &b.part("Part" + std::to_string(p) + ".CATPart").lastWritten(kDelivered).sideFile(sideFile(++id)));
    auto& top = b.product("Top.CATProduct").lastWritten(kDelivered).sideFile(sideFile(++id));
    int next = 0;
    for (int g = 0; g < groups; ++g) {
      auto& group = b.product("Group" + std::to_string(g) + ".CATProduct")
                        .lastWritten(kDelivered)
                        .sideFile(sideFile(++id));
      for (int i = 0; i < kPerGroup; ++i)
        group.instance(*partSpecs[static_cast<size_t>(next++ % parts)], "Inst." + std::to_string(i + 1))
            .translated(i, g, 0);
      top.instance(group, "Group." + std::to_string(g + 1));
    }
    b.build();
    catframe::openDocumentWindow(_root + "/cad/Top.CATProduct");
    catloop::runUntilIdle();

    // The start of a Save As: a run, its configuration and the companion's lock.
    RQ3CAACmdBaseCommand::init();
    PROCManager::getInstance()->setCommand(6);
    ENVManager::getInstance()->load(6, 1700000002, 0);
  }
  ~World() {
    RQ3CAACmdSaveUtility::kill();
    VekSession::removeInstance();
    RQ3CAAToolsDummyPart::kill();
    RQ3CAACmdBaseCommand::release(0);
    cathost::removeHost();
    catloop::runUntilIdle();
    catmodel::reset();
    _manager.reset();
    _companion.reset();
    _install.reset();
    // The journal ends with the session, as a command's run ends it: left open,
    // every later world would write on into this world's file, removed below.
    JNLManager::getInstance()->close();
    std::system(("rm -rf '" + _root + "'").c_str());
  }
  std::string descPath() const { return _install->tempDir() + "/desc_reference.xml"; }
  std::string cad() const { return _root + "/cad"; }
  std::string root() const { return _root; }
  std::string staging() const { return _install->filesDir(); }
  companion::SaveManager& manager() const { return *_manager; }
  size_t saveManagersShown() const {
    size_t n = 0;
    for (const std::string& w : _manager->requestWords()) n += w == "SaveManagerCommand";
    return n;
  }

 private:
  std::string _root;
  std::unique_ptr<rq3test::Installation> _install;
  std::unique_ptr<companion::Companion> _companion;
  std::unique_ptr<companion::SaveManager> _manager;
};

}  // namespace savebench
