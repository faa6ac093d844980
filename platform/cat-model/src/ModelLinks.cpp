// The session's index of links: which documents may point to which. A saved
// document asks what points to it, and a large session would otherwise walk
// every instance of every document for each of them. A document is read again
// only when its link version moved since it was last read.
#include <algorithm>
#include <string_view>

#include "ModelImpl.h"

namespace catmodel {
namespace impl {

// Texts equal as CATUnicodeString compares them cast to the same bytes.
size_t LinkIndex::NameHash::operator()(const CATUnicodeString& name) const {
  return std::hash<std::string_view>()(name.CastToCharPtr());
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

template <class T, class Less>
void keepOnce(std::vector<T>& items, Less less) {
  std::sort(items.begin(), items.end(), less);
  items.erase(std::unique(items.begin(), items.end()), items.end());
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
  for (CATAsmProduct* reference : Access::data(document).references) {
    ReferenceData* r = reference->ref();
    if (!r) continue;
    for (const Rep& rep : r->reps) {
      read.names.push_back(rep.path);
      read.names.push_back(rep.cache);
    }
    for (const auto& record : r->instances) {
      if (!record->isComponent()) {
        read.names.push_back(record->targetPath);
        if (record->target) read.targets.push_back(record->target);
      }
      read.names.push_back(record->cgrPath);
    }
  }
  linkedNames(document, read.names, read.bound);
  keepOnce(read.names, [](const CATUnicodeString& a, const CATUnicodeString& b) { return a < b; });
  keepOnce(read.targets, std::less<CATDocument*>());
  keepOnce(read.bound, std::less<CATDocument*>());
  for (const CATUnicodeString& name : read.names) index.byName[name].push_back(document);
  for (CATDocument* target : read.targets) index.byTarget[target].push_back(document);
  for (CATDocument* bound : read.bound) index.byBound[bound].push_back(document);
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

void forgetLinks(CATDocument* document) {
  if (!session()) return;
  LinkIndex& index = linkIndex();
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
  const auto add = [&](const auto& map, const auto& key) {
    const auto found = map.find(key);
    if (found != map.end()) out.insert(out.end(), found->second.begin(), found->second.end());
  };
  add(index.byName, name);
  if (target) {
    add(index.byTarget, target);
    add(index.byBound, target);
  }
  // A bound link compares its document's name: any document of that name counts.
  if (name.IsNull()) {
    for (const auto& bound : index.byBound)
      if (bound.first->StorageName().IsNull())
        out.insert(out.end(), bound.second.begin(), bound.second.end());
  } else {
    for (CATDocument* named : documentsNamed(name))
      if (named != target && named->StorageName() == name) add(index.byBound, named);
  }
  keepOnce(out, [](CATDocument* a, CATDocument* b) {
    return Access::data(a).loadOrder < Access::data(b).loadOrder;
  });
  return out;
}

std::vector<CATDocument*> pointingDocuments(CATDocument* document) {
  std::vector<CATDocument*> pointing = linkCandidates(document, Access::data(document).storage);
  pointing.erase(std::remove_if(pointing.begin(), pointing.end(),
                                [&](CATDocument* d) { return d == document || !pointsTo(d, document); }),
                 pointing.end());
  return pointing;
}

}  // namespace impl
}  // namespace catmodel
