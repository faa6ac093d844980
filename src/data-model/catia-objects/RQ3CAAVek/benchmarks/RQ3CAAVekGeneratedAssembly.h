// The generated assembly of the work-space benchmarks: Top holds N / 100
// group products, each holding 99 part instances taken in turn from the part
// documents (one document for ten instances, the top and the groups
// included); every document has a side file that says when it was delivered.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CATModelStandIn.h"

namespace vekbench {

// 2024-03-05 10:42:07 UTC: when the PDM side delivered the documents.
const long long kDelivered = 1709635327;
const int kPerGroup = 99;

// A side file as delivered; modified: the document changed since.
inline std::string sideFile(bool modified = false) {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<LocalLastModDate>\n" +
         std::to_string(modified ? kDelivered - 60 : kDelivered) + "\n";
}

inline int groupsOf(int n) { return n / (kPerGroup + 1) > 0 ? n / (kPerGroup + 1) : 1; }
inline int partsOf(int n) { return n / 10 - groupsOf(n) - 1 > 0 ? n / 10 - groupsOf(n) - 1 : 1; }

// Top and its groups over the parts, for n instances; the top and the groups
// changed since delivered when productsModified. The top.
inline catmodel::DocumentSpec& groupedAssembly(catmodel::SessionBuilder& b, int n,
                                               const std::vector<catmodel::DocumentSpec*>& parts,
                                               bool productsModified) {
  auto& top = b.product("Top.CATProduct").lastWritten(kDelivered).sideFile(sideFile(productsModified));
  int next = 0;
  for (int g = 0; g < groupsOf(n); ++g) {
    auto& group = b.product("Group" + std::to_string(g) + ".CATProduct")
                      .lastWritten(kDelivered)
                      .sideFile(sideFile(productsModified));
    for (int i = 0; i < kPerGroup; ++i) {
      catmodel::DocumentSpec& part = *parts[static_cast<size_t>(next++) % parts.size()];
      group.instance(part, "Inst." + std::to_string(i + 1)).translated(i, g, 0);
    }
    top.instance(group, "Group." + std::to_string(g + 1));
  }
  return top;
}

// The one world of that key, made at its first use; the world of another key
// goes first (one host session at a time).
template <class World, class... Args>
World& onlyWorld(int key, Args... args) {
  static std::map<int, std::unique_ptr<World>> made;
  auto found = made.find(key);
  if (found != made.end()) return *found->second;
  made.clear();
  return *(made[key] = std::make_unique<World>(args...));
}

}  // namespace vekbench
