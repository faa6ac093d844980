// The side files the model's tests give their documents: written by the PDM
// side when it delivered them, and the document changed since or not.
#pragma once

#include <string>

namespace vektest {

// 2024-03-05 10:42:07 UTC: when the PDM side delivered the documents.
constexpr long long kDelivered = 1709635327;

// A side file that says the document was delivered at that date, with more
// tagged values ("<Tag>\nvalue\n") after it.
inline std::string deliveredAt(long long date, const std::string& more = "") {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<LocalLastModDate>\n" + std::to_string(date) + "\n" + more;
}

// The same with the item revision "IR", of a document unchanged since it was
// delivered unless `modified`.
inline std::string deliveredRevision(bool modified, const std::string& more = "") {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR\n<LocalLastModDate>\n" +
         std::to_string(modified ? kDelivered - 60 : kDelivered) + "\n" + more;
}

}  // namespace vektest
