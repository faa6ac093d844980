#include "TYPVectorCATUnicodeString.h"

#include "TYPErrorLog.h"
#include "TYPVectorCore.h"

const CATUnicodeString TYPVectorCATUnicodeString::_CteCLASS_NAME("TYPVectorCATUnicodeString::");

TYPVectorCATUnicodeString::TYPVectorCATUnicodeString() : _p_list(new CATListValCATUnicodeString) {}

TYPVectorCATUnicodeString::~TYPVectorCATUnicodeString() {
  clear();
  delete _p_list;
  _p_list = nullptr;
}

TYPVectorCATUnicodeString& TYPVectorCATUnicodeString::operator=(const TYPVectorCATUnicodeString& source) {
  if (&source != this) TYPVectorCore::append(*_p_list, *source._p_list);
  return *this;
}

CATUnicodeString& TYPVectorCATUnicodeString::operator[](int i) {
  return TYPVectorCore::at(*_p_list, i, _CteCLASS_NAME, "operator[]");
}

CATUnicodeString TYPVectorCATUnicodeString::operator[](int i) const {
  return TYPVectorCore::at(*_p_list, i, _CteCLASS_NAME, "operator[]");
}

void TYPVectorCATUnicodeString::clear() { _p_list->RemoveAll(); }

void TYPVectorCATUnicodeString::erase(int i) { TYPVectorCore::erase(*_p_list, i, _CteCLASS_NAME); }

void TYPVectorCATUnicodeString::erase(int first, int last) {
  TYPVectorCore::erase(*_p_list, first, last, _CteCLASS_NAME);
}

void TYPVectorCATUnicodeString::push_back(CATUnicodeString text) { _p_list->Append(text); }

void TYPVectorCATUnicodeString::push_front(CATUnicodeString text) { _p_list->InsertAt(1, text); }

void TYPVectorCATUnicodeString::resize(int n) { _p_list->Size(n); }

int TYPVectorCATUnicodeString::size() const { return _p_list->Size(); }

int TYPVectorCATUnicodeString::find(CATUnicodeString text) { return _p_list->Locate(text); }

HRESULT TYPVectorCATUnicodeString::replaceFirstOccurrence(CATUnicodeString oldText,
                                                          CATUnicodeString newText) {
  int position = _p_list->Locate(oldText);
  if (position < 1) return -1;
  _p_list->Replace(position, newText);
  return 0;
}
