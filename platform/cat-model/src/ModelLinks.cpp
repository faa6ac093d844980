// The session's index of links: which documents may point to which. A saved
// document asks what points to it, and a large session would otherwise walk
// every instance of every document for each of them. A document is read again
// only when its link version moved since it was last read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "ModelImpl.h"

namespace catmodel {
namespace impl {

// Texts equal as CATUnicodeString compares them cast to the same bytes. The
// names are long paths that differ near their ends: eight bytes are taken at a
// time, each mixed in with a multiply.
size_t LinkIndex::NameHash::operator()(const CATUnicodeString& name) const {
  const uint64_t k = 0x9E3779B97F4A7C15ULL;
  const char* at = name.CastToCharPtr();
  size_t left = std::strlen(at);
  uint64_t h = left * k;
  const auto mix = [&](uint64_t word) { h = ((h << 5 | h >> 59) ^ word) * k; };
  for (; left >= 8; at += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    mix(word);
  }
  if (left > 0) {
    uint64_t word = 0;
    std::memcpy(&word, at, left);
    mix(word);
  }
  return static_cast<size_t>(h ^ (h >> 29));
}

void LinkIndex::RecordTable::clear(size_t records) {
  // At most three slots in four taken, so that a look-up stops soon at a free one.
  size_t capacity = 8;
  while (capacity * 3 < records * 4) capacity *= 2;
  _slots.assign(capacity, Slot());
  _mask = capacity - 1;
  _used = 0;
}

void LinkIndex::RecordTable::grow() {
  std::vector<Slot> old;
  old.swap(_slots);
  clear(old.empty() ? 0 : old.size());
  for (const Slot& slot : old)
    if (slot.record) insert(slot.hash, slot.record);
}

void LinkIndex::RecordTable::insert(size_t hash, InstanceRecord* record) {
  if ((_used + 1) * 4 > _slots.size() * 3) grow();
  size_t at = hash & _mask;
  while (_slots[at].record) at = (at + 1) & _mask;
  _slots[at] = Slot{hash, record};
  ++_used;
}

bool LinkIndex::RecordTable::erase(size_t hash, const InstanceRecord* record) {
  if (_slots.empty()) return false;
  size_t hole = hash & _mask;
  for (; _slots[hole].record != record; hole = (hole + 1) & _mask)
    if (!_slots[hole].record) return false;
  // The slots after it that would no longer be reached from their own slot move back.
  for (size_t next = (hole + 1) & _mask; _slots[next].record; next = (next + 1) & _mask) {
    const size_t home = _slots[next].hash & _mask;
    const bool reached = hole <= next ? home > hole && home <= next : home > hole || home <= next;
    if (reached) continue;
    _slots[hole] = _slots[next];
    hole = next;
  }
  _slots[hole] = Slot();
  --_used;
  return true;
}

namespace {

LinkIndex& linkIndex() { return Access::data(session()).links; }

template <class Map, class Key>
void drop(Map& map, const Key& key, CATDocument* document) {
  const auto found = map.find(key);
  if (found == map.end()) return;
  std::vector<CATDocument*>& documents = found->second;
  documents.erase(std::remove(documents.begin(), documents.end(), document), documents.end());
  if (documents.empty()) map.erase(found);
}

// The document under the key, once; the key kept with what the document was read with.
// Fresh: the document was just unread and is read whole, only it noted
// meanwhile: where a key has it, it is the last one.
template <class Map, class Key>
void note(Map& map, const Key& key, CATDocument* document, std::vector<Key>& keys, bool fresh = false) {
  std::vector<CATDocument*>& documents = map[key];
  // A document's keys come one after the other: mostly it is the last one already.
  if (!documents.empty() && documents.back() == document) return;
  // A file is mostly used by a few documents: room for them at once, not by doubling.
  if (documents.empty()) documents.reserve(4);
  if (!fresh && std::find(documents.begin(), documents.end(), document) != documents.end()) return;
  documents.push_back(document);
  keys.push_back(key);
}

void unread(LinkIndex& index, CATDocument* document, LinkIndex::Read& read) {
  for (const CATUnicodeString& name : read.names) drop(index.byName, name, document);
  for (CATDocument* target : read.targets) drop(index.byTarget, target, document);
  for (CATDocument* bound : read.bound) drop(index.byBound, bound, document);
  read.names.clear();
  read.targets.clear();
  read.bound.clear();
}

// What pointsTo compares of the document: every name of its references'
// representations and records, its records' documents, its linked paths and
// its bound links' documents.
void readLinks(LinkIndex& index, CATDocument* document, LinkIndex::Read& read) {
  const auto name = [&](const CATUnicodeString& n) { note(index.byName, n, document, read.names, true); };
  // Room for every key at once: a product's records are read in one go.
  size_t names = 0, targets = 0;
  for (CATAsmProduct* reference : Access::data(document).references)
    if (ReferenceData* r = reference->ref()) {
      names += 2 * (r->reps.size() + r->instances.size());
      targets += r->instances.size();
    }
  read.names.reserve(names);
  read.targets.reserve(targets);
  for (CATAsmProduct* reference : Access::data(document).references) {
    ReferenceData* r = reference->ref();
    if (!r) continue;
    for (const Rep& rep : r->reps) {
      name(rep.path);
      name(rep.cache);
    }
    for (const auto& record : r->instances) {
      if (!record->isComponent()) {
        name(record->targetPath);
        if (record->target) note(index.byTarget, record->target, document, read.targets, true);
      }
      name(record->cgrPath);
    }
  }
  std::vector<CATUnicodeString> paths;
  std::vector<CATDocument*> bound;
  linkedNames(document, paths, bound);
  for (const CATUnicodeString& path : paths) name(path);
  for (CATDocument* b : bound) note(index.byBound, b, document, read.bound, true);
}

void refresh(LinkIndex& index) {
  std::vector<CATDocument*> changed;
  changed.swap(index.changed);
  for (CATDocument* document : changed) {
    DocumentData& d = Access::data(document);
    d.linksQueued = false;
    LinkIndex::Read& read = index.read[document];
    if (read.version == d.linkVersion) continue;
    unread(index, document, read);
    readLinks(index, document, read);
    read.version = d.linkVersion;
  }
}

}  // namespace

void linksChanged(CATDocument* document) {
  if (!document) return;
  DocumentData& d = Access::data(document);
  ++d.linkVersion;
  if (d.linksQueued || !d.inSession || !session()) return;
  d.linksQueued = true;
  linkIndex().changed.push_back(document);
}

void linkNamed(CATDocument* document, const CATUnicodeString& name) {
  if (!document) return;
  DocumentData& d = Access::data(document);
  if (d.linksQueued || !d.inSession || !session()) {
    linksChanged(document);
    return;
  }
  // Read as it was just before: the name is added to what was read, the rest
  // stays, and the document need not be read again.
  LinkIndex& index = linkIndex();
  const auto found = index.read.find(document);
  if (found == index.read.end() || found->second.version != d.linkVersion) {
    linksChanged(document);
    return;
  }
  ++d.linkVersion;
  note(index.byName, name, document, found->second.names);
  found->second.version = d.linkVersion;
}

namespace {

size_t targetHash(const CATDocument* target) {
  const uint64_t h = (reinterpret_cast<uintptr_t>(target) >> 4) * 0x9E3779B97F4A7C15ULL;
  return static_cast<size_t>(h ^ (h >> 32));
}

size_t pathHash(const CATUnicodeString& path) { return LinkIndex::NameHash()(path); }

void readRecords(CATDocument* document, LinkIndex::Records& kept) {
  size_t records = 0;
  for (CATAsmProduct* reference : Access::data(document).references)
    if (ReferenceData* r = reference->ref()) records += r->instances.size();
  kept.byTarget.clear(records);
  kept.byPath.clear(records);
  for (CATAsmProduct* reference : Access::data(document).references)
    if (ReferenceData* r = reference->ref())
      for (const auto& record : r->instances) {
        if (record->isComponent()) continue;
        if (record->target) kept.byTarget.insert(targetHash(record->target), record.get());
        kept.byPath.insert(pathHash(record->targetPath), record.get());
      }
  kept.built = true;
  kept.version = Access::data(document).linkVersion;
}

// The record filed under its path, filed again under the new one.
void refile(LinkIndex::Records& kept, InstanceRecord* rec, const CATUnicodeString& path) {
  kept.byPath.erase(pathHash(rec->targetPath), rec);
  rec->targetPath = path;
  kept.byPath.insert(pathHash(path), rec);
}

// Every record of the document's references, in order (a document out of the session).
bool repointWalking(CATDocument* document, const CATDocument* target, const CATUnicodeString& old,
                    const CATUnicodeString& path) {
  bool repointed = false;
  for (CATAsmProduct* reference : Access::data(document).references)
    if (ReferenceData* r = reference->ref())
      for (const auto& rec : r->instances)
        if (!rec->isComponent() && (rec->target == target || rec->targetPath == old)) {
          rec->targetPath = path;
          repointed = true;
        }
  return repointed;
}

}  // namespace

Repointing::Repointing(const CATDocument* target, const CATUnicodeString& old, const CATUnicodeString& path)
    : target(target), old(old), path(path), oldHash(impl::pathHash(old)), pathHash(impl::pathHash(path)) {}

bool repointInstances(CATDocument* document, const Repointing& saved) {
  const CATDocument* target = saved.target;
  const CATUnicodeString &old = saved.old, &path = saved.path;
  DocumentData& d = Access::data(document);
  if (!d.inSession || !session()) {
    if (!repointWalking(document, target, old, path)) return false;
    linkNamed(document, path);
    return true;
  }
  LinkIndex::Records& kept = linkIndex().records[document];
  if (!kept.built || kept.version != d.linkVersion) readRecords(document, kept);
  // The records are gathered first and filed again after: the tables do not
  // move under a look-up.
  static std::vector<InstanceRecord*> found;
  found.clear();
  const size_t oldHash = saved.oldHash;
  kept.byPath.each(oldHash, [&](InstanceRecord* rec) {
    if (rec->targetPath == old) found.push_back(rec);
  });
  bool repointed = !found.empty();
  if (old != path && repointed) {
    const size_t newHash = saved.pathHash;
    for (InstanceRecord* rec : found) {
      kept.byPath.erase(oldHash, rec);
      rec->targetPath = path;
      kept.byPath.insert(newHash, rec);
    }
  }
  // Records of the target under another name (by separators, say) move one by one.
  if (target) {
    found.clear();
    kept.byTarget.each(targetHash(target), [&](InstanceRecord* rec) {
      if (rec->target == target) found.push_back(rec);
    });
    for (InstanceRecord* rec : found) {
      repointed = true;
      if (rec->targetPath != path) refile(kept, rec, path);
    }
  }
  if (!repointed) return false;
  linkNamed(document, path);
  kept.version = d.linkVersion;  // what changed is what was just kept
  return true;
}

void forgetLinks(CATDocument* document) {
  if (!session()) return;
  LinkIndex& index = linkIndex();
  index.records.erase(document);
  DocumentData& d = Access::data(document);
  if (d.linksQueued) {
    index.changed.erase(std::remove(index.changed.begin(), index.changed.end(), document),
                        index.changed.end());
    d.linksQueued = false;
  }
  const auto found = index.read.find(document);
  if (found == index.read.end()) return;
  unread(index, document, found->second);
  index.read.erase(found);
}

std::vector<CATDocument*> linkCandidates(const CATDocument* target, const CATUnicodeString& name) {
  std::vector<CATDocument*> out;
  if (!session()) return out;
  LinkIndex& index = linkIndex();
  refresh(index);
  // A name's documents and its document's are mostly the same list: once.
  const std::vector<CATDocument*>* last = nullptr;
  const auto add = [&](const auto& map, const auto& key) {
    const auto found = map.find(key);
    if (found == map.end() || (last && *last == found->second)) return;
    out.insert(out.end(), found->second.begin(), found->second.end());
    last = &found->second;
  };
  add(index.byName, name);
  if (target) {
    add(index.byTarget, target);
    add(index.byBound, target);
  }
  // A bound link compares its document's name: any document of that name
  // counts (none to look for where no link is bound).
  const bool anyBound = !index.byBound.empty();
  if (anyBound && name.IsNull()) {
    for (const auto& bound : index.byBound)
      if (bound.first->StorageName().IsNull())
        out.insert(out.end(), bound.second.begin(), bound.second.end());
  } else if (anyBound) {
    for (CATDocument* named : documentsNamed(name))
      if (named != target && named->StorageName() == name) add(index.byBound, named);
  }
  // Each list is noted in load order mostly, as the documents are read.
  const auto loadedBefore = [](CATDocument* a, CATDocument* b) {
    return Access::data(a).loadOrder < Access::data(b).loadOrder;
  };
  if (!std::is_sorted(out.begin(), out.end(), loadedBefore)) std::sort(out.begin(), out.end(), loadedBefore);
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<CATDocument*> pointingDocuments(CATDocument* document) {
  std::vector<CATDocument*> pointing = linkCandidates(document, Access::data(document).storage);
  if (pointing.empty()) return pointing;
  // An instance resolved to the document points to it: its holder, just read
  // again by linkCandidates, needs no walk of its instances.
  const auto& byTarget = linkIndex().byTarget;
  const auto resolved = byTarget.find(document);
  const auto pointsThere = [&](CATDocument* d) {
    if (resolved != byTarget.end() &&
        std::find(resolved->second.begin(), resolved->second.end(), d) != resolved->second.end())
      return true;
    return pointsTo(d, document);
  };
  pointing.erase(std::remove_if(pointing.begin(), pointing.end(),
                                [&](CATDocument* d) { return d == document || !pointsThere(d); }),
                 pointing.end());
  return pointing;
}

}  // namespace impl
}  // namespace catmodel
