/*
 * Tracks live objects for the memory log while the debug memory output option is on. Both
 * constructors number the new object and put it in a shared hash table, the destructor takes it
 * out again, and printExistingInstancesInfo lists what is left. The table is created on first use,
 * and its hash and comparison both work on the number held as text in _identifier.
 */
#include "TYPBaseUnknown.h"

#include "CATHashTabTYPBaseUnknown.h"
#include "ErrorTypeDebugLogFile.h"
#include "MemoryTypeDebugLogFile.h"
#include "RQ3CAADebugOptions.h"
#include "TYPHash.h"

CATImplementClass(TYPBaseUnknown, Implementation, CATBaseUnknown, CATnull);

uint32_t TYPBaseUnknown::_nb_typbaseunknown_instances_created = 0;
CATHashTabTYPBaseUnknown* TYPBaseUnknown::_typbaseunknown_instances = nullptr;

CATHashTabTYPBaseUnknown& TYPBaseUnknown::registry() {
  if (!_typbaseunknown_instances)
    _typbaseunknown_instances = new CATHashTabTYPBaseUnknown(10, getHashKey, compareInstances);
  return *_typbaseunknown_instances;
}

TYPBaseUnknown::TYPBaseUnknown() { registerInstance(); }

TYPBaseUnknown::TYPBaseUnknown(const TYPBaseUnknown& other) : CATBaseUnknown(other) { registerInstance(); }

void TYPBaseUnknown::registerInstance() {
  if (!RQ3CAADebugOptions::getDebugCatiaMemoryOutputValue()) return;
  ++_nb_typbaseunknown_instances_created;
  // The identifier must be set before the insert, because the table hashes it: the first object
  // gets "1", whose hash is 5381 * 33 + 49 = 177622. With the option off it stays empty, which the
  // destructor takes as not registered.
  _identifier.BuildFromNum(static_cast<int>(_nb_typbaseunknown_instances_created), "%d");
  if (!registry().Insert(this))
    ErrorTypeDebugLogFile::getInstance()->writeMsg("%s :  : %s", "TYPBaseUnknown::TYPBaseUnknown",
                                                   "Error - Insert failed");
}

TYPBaseUnknown::~TYPBaseUnknown() {
  // Whatever the option says now: an instance registered while it was on must go.
  if (!_identifier.IsNull() && _typbaseunknown_instances && _typbaseunknown_instances->Locate(this) == this)
    _typbaseunknown_instances->Remove(this);
  // Emptied only after the removal, since the table finds the object by the hash of this text.
  _identifier = CATUnicodeString();
}

uint32_t TYPBaseUnknown::getHashKey(TYPBaseUnknown* object) {
  if (!object) return 0xFFFFFFFFu;
  return TYPHashText(object->_identifier);
}

int TYPBaseUnknown::compareInstances(TYPBaseUnknown* a, TYPBaseUnknown* b) {
  if (!a || !b) return -2;
  if (a == b) return 0;
  // Compare answers 2 for equal texts, which becomes the 0 that stands for equality here.
  return a->_identifier.Compare(b->_identifier) == 2 ? 0 : -1;
}

HRESULT TYPBaseUnknown::printExistingInstancesInfo() {
  if (!RQ3CAADebugOptions::getDebugCatiaMemoryOutputValue()) return 0;
  static const char context[] = "TYPBaseUnknown::printExistingInstancesInfo";
  MemoryTypeDebugLogFile* log = MemoryTypeDebugLogFile::getInstance();
  CATHashTabTYPBaseUnknown& instances = registry();
  log->writeMsg("%s : EXISTING : %d / FROM : %u", context, instances.Size(),
                static_cast<unsigned int>(_nb_typbaseunknown_instances_created));
  log->writeMsg("%s : BEGIN INSTANCES", context);
  // The walk starts at bucket 1, position 0, and Next moves both on until it answers null.
  int bucket = 1, position = 0, index = 0;
  while (TYPBaseUnknown* instance = instances.Next(&bucket, &position)) {
    log->writeMsg("%s : [%d] address -> %p", context, ++index, static_cast<void*>(instance));
    instance->printDebugInfo();
  }
  log->writeMsg("%s : END INSTANCES", context);
  return 0;
}
