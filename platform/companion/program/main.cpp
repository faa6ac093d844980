// The stand-in companion as a program, for an installation's gateway start
// script: it listens on the port of the installation's configuration and
// answers as its script says, until a "CloseKPRLessServer" request or its time
// limit ends it.
//
//   rq3-companion [--script FILE] [-e LINE]... [--config VARFILE] [--port N]
//                 [--directory DIR] [--record FILE] [--pidfile FILE]
//                 [--limit SECONDS] [--start-delay MS] [--handlers FILE]
//
// Script lines (CompanionStandIn.h) come from the file, then from each -e; the
// options after them override. Without a port anywhere the configuration is
// "%KLIXV5_DIR%/env/klix_var_env.xml". With a "save-manager" part it plays the
// Save Manager (CompanionSaveManager.h): the user's acts of the script each
// time the Save Manager is shown, sent to the add-in's inbound field; it says
// on its standard output what it read and did: the Save Manager shown, the
// save answered, the files the check-in found in the staging folder. A description it cannot read
// (a folder in its place, a read error) stops it with exit code 1. It tells
// the stand-in host, when asked, whether its scenario is over (its Save
// Manager's user still to play holds it), so that a road ends without waiting
// for quiet.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "CompanionStandIn.h"

namespace {

int usage(const std::string& why) {
  std::fprintf(stderr, "rq3-companion: %s\n", why.c_str());
  return 2;
}

void say(const std::string& line) {
  std::printf("rq3-companion: %s\n", line.c_str());
  std::fflush(stdout);
}

// Tells what the Save Manager read and did and plays its user each time it is
// shown, until the gateway is asked to close or the time limit: the exit code.
int serve(companion::Companion& server, companion::SaveManager* manager, const companion::Script& script,
          const std::string& directory, std::chrono::steady_clock::time_point end,
          std::atomic<size_t>& played) {
  size_t checked = 0;
  bool answered = false;
  auto names = [](const std::vector<std::string>& files) {
    std::string out;
    for (const std::string& f : files) out += (out.empty() ? "" : ", ") + f;
    return out.empty() ? std::string("none") : out;
  };
  while (server.listening() && std::chrono::steady_clock::now() < end) {
    if (manager && !answered && manager->waitForSaveAnswer(0)) {
      answered = true;
      say("the PDM side answered the save in desc.xml; the files to save: " + names(manager->namedFiles()));
    }
    if (manager && manager->checkIns().size() > checked) {
      const companion::CheckIn found = manager->checkIns()[checked++];
      say("the check-in found in the staging folder: " + names(found.present) +
          (found.missing.empty() ? std::string() : "; missing: " + names(found.missing)));
    }
    if (manager && manager->timesShown() > played) {
      const std::string description = manager->description();
      const std::string unreadable = manager->descriptionError();
      if (!unreadable.empty()) {
        // The PDM side cannot go on without the description: it stops, as an error.
        say("error: the Save Manager cannot be shown: desc.xml in " + directory + " cannot be read (" +
            unreadable + ")");
        return 1;
      }
      if (description.empty())
        say("the Save Manager is shown, but there is no description file desc.xml in " + directory);
      else
        say("the Save Manager is shown with desc.xml of " + std::to_string(description.size()) + " bytes");
      manager->play(script.saveManager.steps);
      ++played;
      continue;
    }
    // A look once the server has acted (a Save Manager shown, the gateway asked to close), 10 ms at most.
    server.waitForRound(10);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string text;
  std::string overrides;
  bool portGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--script") {
      if (!value(v)) return usage("--script needs a file");
      std::string bytes, why;
      if (!companion::readWholeFile(v, bytes, &why)) return usage("cannot read " + v + ": " + why);
      text += bytes + "\n";
    } else if (a == "-e") {
      if (!value(v)) return usage("-e needs a line");
      text += v + "\n";
    } else if (a == "--config" || a == "--port" || a == "--directory" || a == "--record" ||
               a == "--pidfile" || a == "--limit" || a == "--start-delay" || a == "--handlers") {
      if (!value(v)) return usage(a + " needs a value");
      if (a == "--port") portGiven = true;
      overrides += a.substr(2) + " " + companion::escapeText(v) + "\n";
    } else {
      return usage("unknown argument " + a);
    }
  }

  companion::Script script;
  std::string error;
  if (!companion::parseScript(text, script, error)) return usage("script " + error);
  if (!companion::parseScript(overrides, script, error)) return usage(error);
  if (script.settings.port == 0 && !portGiven) {
    const char* install = std::getenv("KLIXV5_DIR");
    if (install) {
      companion::Script fromConfig;
      std::string line =
          std::string("config ") + companion::escapeText(std::string(install) + "/env/klix_var_env.xml");
      if (companion::parseScript(line, fromConfig, error)) {
        script.settings.port = fromConfig.settings.port;
        if (script.settings.directory.empty()) script.settings.directory = fromConfig.settings.directory;
        if (script.settings.filesFolder.empty())
          script.settings.filesFolder = fromConfig.settings.filesFolder;
        std::string& staging = script.saveManager.options.saveAnswer.stagingFolder;
        if (staging.empty()) staging = fromConfig.saveManager.options.saveAnswer.stagingFolder;
      }
    }
  }
  const companion::ProgramSettings& s = script.settings;
  if (s.port <= 0) return usage("no port");

  // Asking the gateway to close ends the program.
  bool closeRule = false;
  for (companion::ScriptRule& r : script.rules)
    if (!r.fallback && r.word == "CloseKPRLessServer") {
      r.stop = true;
      closeRule = true;
    }
  if (!closeRule) {
    companion::ScriptRule r;
    r.word = "CloseKPRLessServer";
    r.close = true;
    r.stop = true;
    script.rules.push_back(r);
  }

  if (!s.pidFile.empty()) {
    std::ofstream pid(s.pidFile, std::ios::trunc);
    pid << ::getpid() << "\n";
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(s.limitSeconds);
  if (s.startDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(s.startDelayMs));

  std::string directory = s.directory;
  if (directory.empty()) {
    const char* temp = std::getenv("TEMP");
    if (temp) directory = temp;
  }
  // The whole script is in place before the first connection is taken.
  companion::Companion server(directory, s.port, false);
  server.setIdleLimit(s.idleLimitMs);
  if (!s.record.empty()) server.recordTo(s.record);
  companion::applyRules(server, script, [](const std::string& line) { say(line); });
  std::string handlers = s.handlers;
  if (handlers.empty()) {
    const char* profile = std::getenv("USERPROFILE");
    const char* install = std::getenv("KLIXV5_DIR");
    if (profile && install) handlers = companion::handlerFilePath(profile, install);
  }
  if (!handlers.empty()) server.setHandlerFile(handlers);
  // After the script's rules: the script may answer a word of the Save Manager its own way.
  std::unique_ptr<companion::SaveManager> manager;
  if (script.saveManager.enabled) {
    manager = std::make_unique<companion::SaveManager>(server, script.saveManager.options);
    manager->setInbound([&server](const std::string& text) {
      if (server.sendInbound(text))
        say("set on CATIA's inbound field: " + text);
      else
        say("could not set on CATIA's inbound field (no field recorded, or it is gone): " + text);
    });
  }
  // The Save Manager's user still to play holds the scenario from its end.
  std::atomic<size_t> played{0};
  if (manager)
    server.holdScenarioWhile([&manager, &played] { return manager->timesShown() > played.load(); });
  if (!server.listen()) return usage("cannot listen on port " + std::to_string(s.port));
  // The stand-in host asks it whether the scenario is over, to end a road without waiting.
  if (!server.answerScenarioQuestions())
    say("cannot answer whether the scenario is over: the host waits for quiet");

  const int code = serve(server, manager.get(), script, directory, end, played);
  server.stop();
  return code;
}
