// What the stand-in host sees of CATIA before a road's command and after it,
// and what changed between the two, in the user's words: the documents opened
// and closed, the instances added or removed, their masks, active shapes and
// part numbers, the parameters, the multi-model links, the selection, the window in front, the web
// client's pages, the catalog browser and the files of the staging folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "WinTypes.h"

namespace rq3host {

struct InstanceState {
  int mask = 0;
  int workMode = -1;  // the host's (CATPrsWorkModeServices.h); -1 unknown
  std::string activeShape, partNumber;
  std::string reference;   // the file name of the reference's document
  std::string properties;  // the instance properties, "name=value" joined by ", "
};

struct CatiaState {
  // Storage names of the documents in session, in order (the installation's seed part left out).
  std::vector<std::string> documents;
  // By document file name, each instance path below its root ("" the root): what it shows.
  std::map<std::string, std::map<std::string, InstanceState>> instances;
  // By document file name, each published parameter ("publisher\name") with its value.
  std::map<std::string, std::map<std::string, std::string>> parameters;
  // By document file name, the documents its multi-model links name, in order.
  std::map<std::string, std::vector<std::string>> multiModelLinks;
  // The current selection: the document's file name and the instance paths.
  std::string selectionDocument;
  std::vector<std::string> selection;
  HWND foreground = nullptr;
  bool catiaInFront = false;
  // The catalog browser's catalog and component path (CATFrameStandIn.h).
  std::vector<std::string> catalogBrowser;
  // Whether each web-client browser made so far is closed.
  std::vector<bool> browsersClosed;
  // The files of the staging folder with their sizes and times.
  std::map<std::string, std::pair<uintmax_t, int64_t>> staging;
};

// CATIA as it is now; the staging folder's files when one is given.
CatiaState observeCatia(const std::string& staging);
// The staging folder's files alone (taken when the PDM side starts the road,
// after what it delivered itself).
void observeStaging(CatiaState& state, const std::string& staging);
// What changed from `before` to `after`, one phrase each, in a fixed order.
std::vector<std::string> changesOf(const CatiaState& before, const CatiaState& after);

}  // namespace rq3host
