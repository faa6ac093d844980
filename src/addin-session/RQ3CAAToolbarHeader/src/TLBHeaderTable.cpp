/*
 * Expands the command vocabulary into a constant array and makes headers from its rows, either all
 * rows of one owner or the row with a given identifier. A header that cannot be allocated is not
 * counted, or gives false.
 */
#include "TLBHeaderTable.h"

#include <cstring>
#include <new>

#include "RQ3CAAToolbarHeader.h"

namespace {

struct Row {
  TLBHeaderOwner owner;
  const char* id;
  const char* library;
  const char* className;
  int shown;
};

#define TLB_HEADER_ROW(owner, id, library, className, shown) \
  {TLBHeaderOwner::owner, id, library, className, shown},
const Row kRows[] = {TLB_COMMAND_HEADERS(TLB_HEADER_ROW)};
#undef TLB_HEADER_ROW

bool makeHeader(const Row& row) {
  // The host keeps the header (it is registered under its identifier).
  auto* header = new (std::nothrow) RQ3CAAToolbarHeader(row.id, row.library, row.className, nullptr);
  if (!header) return false;
  if (!row.shown) header->SetVisibility(0);
  return true;
}

}  // namespace

int TLBCreateHeaders(TLBHeaderOwner owner) {
  int made = 0;
  for (const Row& row : kRows)
    if (row.owner == owner && makeHeader(row)) ++made;
  return made;
}

bool TLBCreateHeader(const char* id) {
  // A null identifier matches no row; strcmp must not receive it.
  for (const Row& row : kRows)
    if (id && std::strcmp(row.id, id) == 0) return makeHeader(row);
  return false;
}
