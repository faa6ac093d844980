#include "RQ3CAACmdTable.h"

#include <cstring>

#include "CATCommandHeader.h"

namespace {

bool same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

const RQ3CAACmdTableRow* RQ3CAACmdTable::findCreation(const char* creationName) const {
  for (int i = 0; i < _count; ++i)
    if (same(_rows[i].creationName, creationName)) return &_rows[i];
  return nullptr;
}

const RQ3CAACmdTableRow* RQ3CAACmdTable::findHeader(const char* headerId) const {
  for (int i = 0; i < _count; ++i)
    if (*_rows[i].headerId && same(_rows[i].headerId, headerId)) return &_rows[i];
  return nullptr;
}

void RQ3CAACmdTable::install() const { CATRegisterLibrary(_library, _registration); }

void RQ3CAACmdTable::registerCreations() const {
  for (int i = 0; i < _count; ++i) CATDictionaryAddCreation(_rows[i].creationName, _rows[i].create);
}

std::vector<CATCommandHeader*> RQ3CAACmdTable::makeHeaders() const {
  std::vector<CATCommandHeader*> headers;
  for (int i = 0; i < _count; ++i)
    if (*_rows[i].headerId)
      headers.push_back(new CATCommandHeader(_rows[i].headerId, _library, _rows[i].creationName));
  return headers;
}
