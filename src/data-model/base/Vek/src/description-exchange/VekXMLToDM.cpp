// The description-file reader: the file and its line scanners, the header and
// the options, the element loop of the whole answer and of save phase 2, and
// the application of one element to its model object.
#include "VekXMLToDM.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CATDocument.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPVekAbsoluteOccurrence.h"
#include "UTILFile.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDescModel.h"
#include "VekDescNames.h"
#include "VekDocument.h"
#include "VekItem.h"
#include "VekPropertyNames.h"
#include "VekPropertySet.h"
#include "VekRelativeOccurrence.h"
#include "VekSession.h"
#include "VekUtilities.h"
#include "VekWorkSpace.h"
#include "VekXMLReading.h"
#include "VekXMLToDMNames.h"
#include "WinCRT.h"
#include "WinError.h"

using namespace vekdesc;
using namespace vekread;

namespace vekread {

namespace {
const char* const kContext = "VekXMLToDM::";
}

CATUnicodeString* entry(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag) {
  return map ? static_cast<CATUnicodeString*>(map->find(tag, CATUnicodeString())) : nullptr;
}

CATUnicodeString valueOf(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag) {
  CATUnicodeString* value = entry(map, tag);
  return value ? *value : CATUnicodeString();
}

int integerOf(const CATUnicodeString& text) {
  const long long value = std::strtoll(text.CastToCharPtr(), nullptr, 10);
  if (value > 2147483647LL) return 2147483647;
  if (value < -2147483647LL - 1) return -2147483647 - 1;
  return static_cast<int>(value);
}

long long positionOf(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag) {
  CATUnicodeString* value = entry(map, tag);
  return value ? std::strtoll(value->CastToCharPtr(), nullptr, 10) : 0;
}

void clearValues(TYPMapCATUnicodeStringPVoid* map) {
  if (!map) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next())
    delete static_cast<CATUnicodeString*>(it.getObject());
  map->clear();
}

void journal(const char* format, const CATUnicodeString& value) {
  JNLManager::getInstance()->writeMsg(format, value.CastToCharPtr());
}

void journal(const char* format, const CATUnicodeString& first, const CATUnicodeString& second) {
  JNLManager::getInstance()->writeMsg(format, first.CastToCharPtr(), second.CastToCharPtr());
}

// The records take the context and the operation as two parts: nothing is
// joined per element, least of all at a level that journals nothing.
void begin(const char* operation) { JNLManager::getInstance()->writeOperationBegin(kContext, operation, ""); }

long end(const char* operation, long rc) {
  JNLManager::getInstance()->writeOperationEnd(kContext, operation, static_cast<int>(rc));
  return rc;
}

void failure(const char* operation, int code, const CATUnicodeString& argument) {
  EMHManager::getInstance()->writeMsg(CATUnicodeString(kContext) + operation, code, argument);
}

// ---------------------------------------------------------------- the answer's text

bool AnswerText::open(const std::string& path) {
  close();
  _file = win_fopen(path.c_str(), "r");
  return _file != nullptr;
}

void AnswerText::close() {
  if (_file) std::fclose(_file);
  _file = nullptr;
  _data = nullptr;
  _base = 0;
  _size = 0;
  _at = 0;
  _held = 0;
  _drained = false;
  _end = false;
  std::string().swap(_line);
}

bool AnswerText::fill() {
  if (_drained) return false;
  // The last line handed out and what follows it go to the front of the other
  // buffer: the views into this one hold until the next fill.
  const size_t keep = _held;
  const size_t carried = _size - keep;
  Buffer& next = _buffers[_data == _buffers[0].bytes.get() ? 1 : 0];
  if (next.capacity < carried + kBlock) {
    next.capacity = std::max(2 * kBlock, 2 * (carried + kBlock));
    next.bytes.reset(new char[next.capacity]);
  }
  if (carried > 0) std::memcpy(next.bytes.get(), _data + keep, carried);
  _data = next.bytes.get();
  _base += static_cast<long long>(keep);
  _size = carried;
  _at -= keep;
  _held = 0;
  const size_t got = std::fread(_data + _size, 1, kBlock, _file);
  _size += got;
  if (got < kBlock) _drained = true;
  return got > 0;
}

bool AnswerText::nextLine(std::string_view& line, size_t& raw) {
  line = std::string_view();
  raw = 0;
  if (!_file) return false;
  const char* feed = nullptr;
  for (size_t searched = _at;;) {
    if (_size > searched)
      feed = static_cast<const char*>(std::memchr(_data + searched, '\n', _size - searched));
    if (feed) break;
    // Only the new bytes are searched again (fill may shift the buffer).
    const size_t before = _size - _at;
    if (!fill()) break;
    searched = _at + before;
  }
  const char* from = _data + _at;
  const size_t left = _size - _at;
  if (!feed && left == 0) {
    _end = true;
    return false;
  }
  size_t length = left;
  if (feed) {
    raw = static_cast<size_t>(feed - from) + 1;
    length = raw - 1;
  } else {
    // A last line without its line end meets the end of the text.
    raw = left;
    _end = true;
  }
  if (length > 0 && from[length - 1] == '\r') --length;
  line = std::string_view(from, length);
  _held = _at;
  _at += raw;
  return true;
}

void AnswerText::moveTo(long long at) {
  _end = false;
  if (!_file) return;
  if (at < 0) at = 0;
  if (at >= _base && at <= _base + static_cast<long long>(_size)) {
    _at = static_cast<size_t>(at - _base);
    _held = _at;
    return;
  }
  // Elsewhere in the text: the stream stands there (at its end when past it).
  fseeko(_file, static_cast<off_t>(at), SEEK_SET);
  const off_t now = ftello(_file);
  _base = now < 0 ? 0 : static_cast<long long>(now);
  _size = 0;
  _at = 0;
  _held = 0;
  _drained = false;
}

CATUnicodeString AnswerText::nodeName(long long start, long long& end) {
  return RQ3CAAToolsDesc::nodeNameIn(*this, start, end, _line);
}

bool AnswerText::nodeValue(long long start, const CATUnicodeString& tag, long long& end,
                           CATUnicodeString& value) {
  return RQ3CAAToolsDesc::nodeValueIn(*this, start, tag, end, value, _line);
}

bool AnswerText::closingNode(const CATUnicodeString& tag, long long start, long long& end) {
  return RQ3CAAToolsDesc::closingNodeIn(*this, tag, start, end, _line);
}

}  // namespace vekread

namespace {

const CATUnicodeString kTextClass("CATUnicodeString");
// An element holds a few dozen tags.
const int kElementBuckets = 64;
const size_t kTagLinesKept = 512;
const size_t kKeptTextMax = 1 << 20;

// The tags save phase 2 looks up in an element, and those equal to one of
// them but for letter case.
bool isIdentityTag(const CATUnicodeString& key) {
  for (const CATUnicodeString* tag : {&kPointerAddress, &kItemID, &kItemRevID, &kReadActiveShapes,
                                      &kUpdateFlag, &kCalculFlag, &kComputeGeo})
    if (sameIgnoringCase(key, *tag)) return true;
  return false;
}

// The tags the element's update looks up beside those it applies, and those
// equal to one of them but for letter case.
bool isReadTag(const CATUnicodeString& key) {
  if (isIdentityTag(key) || isAppliedTag(key)) return true;
  for (const CATUnicodeString* tag : {&kFileName, &kParentItemRevUID, &kMatrix, &kLoadFlag, &kMask})
    if (sameIgnoringCase(key, *tag)) return true;
  return false;
}

// The tags whose blocks the element map records by position.
bool isListTag(const std::string& name) {
  static const char* const kListTags[] = {
      "Mapping_Attribut", "AbsoluteMatrix",       "DesignTable_Name", "DT_Files",      "DesignTable_File",
      "Sheets",           "Auxiliaries",          "LinkedDocs",       "Shapes",        "secondaries",
      "Components",       "DefaultShapeForCache", "ActivateShapes",   "AnalysisFiles", "Externals",
      "Mapping_Inst",     "PartComposites"};
  for (const char* tag : kListTags)
    if (name == tag) return true;
  return false;
}

std::string withoutBrackets(std::string_view line) {
  std::string name;
  name.reserve(line.size());
  for (char c : line)
    if (c != '<' && c != '>') name += c;
  return name;
}

CATUnicodeString textOf(const std::string& text) { return CATUnicodeString(text.data(), text.size()); }

bool equals(std::string_view line, const CATUnicodeString& text) {
  const size_t length = static_cast<size_t>(text.GetLengthInByte());
  return line.size() == length && std::memcmp(line.data(), text.CastToCharPtr(), length) == 0;
}

CATUnicodeString openTag(const CATUnicodeString& name) { return CATUnicodeString("<") + name + ">"; }
CATUnicodeString closeTag(const CATUnicodeString& name) { return CATUnicodeString("</") + name + ">"; }
const CATUnicodeString kItemInfoClose = closeTag(kItemInfo);

// The numbers of a matrix text, split at blanks, read whatever the locale.
int readMatrix(const CATUnicodeString& text, double* matrix) {
  const char* at = text.CastToCharPtr();
  const char* stop = at + text.GetLengthInByte();
  int count = 0;
  while (at < stop && count < 16) {
    while (at < stop && *at == ' ') ++at;
    if (at >= stop) break;
    const char* word = at;
    while (at < stop && *at != ' ') ++at;
    // As atof: the leading number of the part, 0 without one.
    const char* from = word;
    if (from < at && *from == '+') ++from;
    double value = 0.0;
    std::from_chars(from, at, value);
    matrix[count++] = value;
  }
  return count;
}

PROCManager* process() { return PROCManager::getInstance(); }

// What save phase 2 reads of an occurrence's element, fetched ahead a stage
// at a time: the occurrence, its item and the item's document, each found
// once, a stage after the object that names it. Phase 2 leaves the relative
// occurrence and the file alone, and of the three objects' texts it only
// replaces the item's two identities: those are fetched, text then block,
// and no other (a text may lie past the line its property starts on, and
// reaching it would wait for memory the phase never reads).
struct IdentitiesAhead {
  VekAbsoluteOccurrence* occurrence = nullptr;
  VekItem* item = nullptr;
  VekDocument* document = nullptr;
  const CATUnicodeString* identities[2] = {};
};
const int kIdentitiesStages = 6;
// Phase 2 passes over most tags at once: a stage every few tags gives each
// fetch the time to arrive before the next stage reads it.
const int kTagsPerIdentitiesStage = 3;

void prefetchIdentityTexts(IdentitiesAhead& ahead) {
  static const VekPropertyName* const kNames[2] = {VekPropertyNames::intern(kItemID),
                                                   VekPropertyNames::intern(kItemRevID)};
  const VekPropertySet* set = ahead.item ? ahead.item->getPropertySet() : nullptr;
  if (!set) return;
  for (int i = 0; i < 2; ++i)
    if ((ahead.identities[i] = set->findString(kNames[i]))) __builtin_prefetch(ahead.identities[i]);
}

void prefetchIdentityBlocks(const IdentitiesAhead& ahead) {
  // By the address the text holds, not through it (that would wait for the block).
  static_assert(sizeof(CATUnicodeString) == sizeof(const void*), "a text is the address of its block");
  for (const CATUnicodeString* text : ahead.identities) {
    const void* block = nullptr;
    if (text) std::memcpy(&block, text, sizeof block);
    if (block) __builtin_prefetch(block);
  }
}

void prefetchIdentities(IdentitiesAhead& ahead, int stage) {
  // Each object's properties (stages 0 to 2 of its set), not their texts.
  const int properties = 2;
  if (stage <= properties) ahead.occurrence->prefetchProperties(stage);
  if (stage == 1) ahead.item = ahead.occurrence->getLinkedItem();
  if (ahead.item && stage >= 1 && stage - 1 <= properties) ahead.item->prefetchProperties(stage - 1);
  if (stage == 4) prefetchIdentityTexts(ahead);
  if (stage == 5) prefetchIdentityBlocks(ahead);
  if (stage == 2 && ahead.item) ahead.document = itemDocument(ahead.item);
  if (ahead.document && stage >= 2 && stage - 2 <= properties) ahead.document->prefetchProperties(stage - 2);
}

}  // namespace

// ---------------------------------------------------------------- life

VekXMLToDM::VekXMLToDM(const char* path)
    : _p_file(new AnswerText),
      _path(path ? path : ""),
      _p_occurrences(new TYPVectorPVekAbsoluteOccurrence),
      _p_session(nullptr),
      _read(false),
      _named(0) {}

VekXMLToDM::~VekXMLToDM() {
  closeFile();
  delete _p_occurrences;
  _p_occurrences = nullptr;
}

// ---------------------------------------------------------------- the file

int VekXMLToDM::openFile() {
  if (_p_file->isOpen()) return 0;
  return _p_file->open(_path) ? 0 : -1;
}

int VekXMLToDM::closeFile() {
  _p_file->close();
  return 0;
}

bool VekXMLToDM::readLine(std::string& line) {
  std::string_view view;
  if (_replay && readKeptLine(view)) {
    line.assign(view.data(), view.size());
    return true;
  }
  size_t raw = 0;
  return readFileLine(line, raw);
}

bool VekXMLToDM::readView(std::string_view& line) {
  if (_replay && readKeptLine(line)) return true;
  size_t raw = 0;
  return _p_file->nextLine(line, raw);
}

bool VekXMLToDM::readFileLine(std::string& line, size_t& raw) { return _p_file->readLine(line, raw); }

void VekXMLToDM::seek(long long start) {
  if (seekKept(start)) return;
  _p_file->seek(start);
}

long long VekXMLToDM::position() { return _replay ? keptPosition() : _p_file->position(); }

// ---------------------------------------------------------------- kept lines

void VekXMLToDM::forgetKeptLines() {
  _kept_text.clear();
  _kept_lines.clear();
  _kept_blocks.clear();
  _replay = nullptr;
}

void VekXMLToDM::keepLine(std::string_view line, size_t raw) {
  KeptBlock& block = _kept_blocks.back();
  const long long from = block.last > block.first ? _kept_lines[block.last - 1].end : block.start;
  _kept_lines.push_back({_kept_text.size(), line.size(), from + static_cast<long long>(raw)});
  _kept_text.append(line);
  block.last = _kept_lines.size();
}

bool VekXMLToDM::readKeptLine(std::string_view& line) {
  if (_replay_at < _replay->last) {
    const KeptLine& kept = _kept_lines[_replay_at++];
    line = std::string_view(_kept_text).substr(kept.offset, kept.length);
    return true;
  }
  line = std::string_view();
  // Past the block's last kept line the file goes on from there.
  const long long at = keptPosition();
  _replay = nullptr;
  if (_p_file->position() != at) _p_file->moveTo(at);
  return false;
}

long long VekXMLToDM::keptPosition() const {
  return _replay_at == _replay->first ? _replay->start : _kept_lines[_replay_at - 1].end;
}

bool VekXMLToDM::seekKept(long long start) {
  // No position: the read goes on where it stands.
  if (start <= 0) return _replay != nullptr;
  _replay = nullptr;
  if (!_replay_allowed) return false;
  for (const KeptBlock& block : _kept_blocks) {
    if (block.start == start) {
      _replay = &block;
      _replay_at = block.first;
      return true;
    }
    for (size_t i = block.first; i < block.last; ++i)
      if (_kept_lines[i].end == start) {
        _replay = &block;
        _replay_at = i + 1;
        return true;
      }
  }
  return false;
}

bool VekXMLToDM::nodeValue(long long start, const CATUnicodeString& tag, long long& end,
                           CATUnicodeString& value) {
  std::string line;
  seek(start);
  readLine(line);
  bool found = false;
  if (RQ3CAAToolsDesc::isTagLine(line, tag, false)) {
    readLine(line);
    value = textOf(line);
    readLine(line);
    found = RQ3CAAToolsDesc::isTagLine(line, tag, true);
  }
  end = position();
  return found;
}

// ---------------------------------------------------------------- scanners

VekXMLToDM::TagLine& VekXMLToDM::tagLine(std::string_view line, TagLine* previous) {
  TagLine* expected = previous ? previous->next : _first_tag_line;
  if (expected && expected->line == line) return *expected;
  TagLine* kept = nullptr;
  auto found = _tag_lines.find(std::string(line));
  if (found != _tag_lines.end()) {
    kept = &found->second;
  } else {
    const std::string name = withoutBrackets(line);
    const CATUnicodeString key = textOf(name);
    TagLine made{key,
                 "</" + name + ">",
                 isListTag(name),
                 key == kPointerAddress,
                 isIdentityTag(key),
                 isReadTag(key),
                 key == kMappingAttribut || key == kMappingInst,
                 std::string(line)};
    // Elements repeat the same few dozen tags; a file of ever new ones is not kept.
    if (_tag_lines.size() >= kTagLinesKept) return _unkept_tag_line = std::move(made);
    kept = &_tag_lines.emplace(std::string(line), std::move(made)).first->second;
  }
  // The map's entries stay where they are: the links between them hold.
  if (!previous)
    _first_tag_line = kept;
  else if (previous != &_unkept_tag_line)
    previous->next = kept;
  return *kept;
}

bool VekXMLToDM::getValuesAndStore(long long start, long long& end, TYPMapCATUnicodeStringPVoid* map,
                                   const CATUnicodeString& endTag, Tags tags) {
  seek(start);
  _issued_fresh = false;
  const bool identitiesOnly = tags == Tags::Identities;
  if (!identitiesOnly) forgetKeptLines();
  int passed = 0;
  // Views into the file's text or the kept lines; a value of several lines
  // is joined in its own buffer.
  std::string_view line;
  std::string_view value;
  std::string joined;
  // The object the element's handle names is fetched ahead, a stage per tag,
  // while the rest of the element is read.
  VekAbsoluteOccurrence* ahead = nullptr;
  IdentitiesAhead identities;
  const int stages = identitiesOnly ? kIdentitiesStages : kPrefetchStages;
  int stage = 0;
  int tagsAhead = 0;
  TagLine* previous = nullptr;
  long long afterTag = 0;
  bool more = readView(line);
  while (more && !equals(line, endTag)) {
    if (ahead && stage < stages) {
      if (!identitiesOnly)
        prefetchElement(ahead, stage++);
      else if (tagsAhead++ % kTagsPerIdentitiesStage == 0)
        prefetchIdentities(identities, stage++);
    }
    TagLine& tag = tagLine(line, previous);
    previous = &tag;
    CATUnicodeString* text = nullptr;
    if ((identitiesOnly && !tag.identity) || (tags == Tags::Read && !tag.read && !tag.list)) {
      // Read past as the value or the block below would be.
      if (!tag.list) readView(value);
      while (readView(line) && line != tag.close) {
      }
      ++passed;
    } else if (tag.list && tag.mapping) {
      const long long at = position();
      text = new CATUnicodeString(std::to_string(at).c_str());
      // The block is kept to its close tag line, that line included.
      _kept_blocks.push_back({at, _kept_lines.size(), _kept_lines.size()});
      const size_t textBefore = _kept_text.size();
      bool keeping = true;
      size_t raw = 0;
      while (_p_file->nextLine(line, raw)) {
        if (keeping) keepLine(line, raw);
        // A block that runs on and on (its close line missing) is read again
        // from the file instead.
        if (keeping && _kept_text.size() > kKeptTextMax) {
          _kept_lines.resize(_kept_blocks.back().first);
          _kept_blocks.pop_back();
          _kept_text.resize(textBefore);
          keeping = false;
        }
        if (line == tag.close) break;
      }
    } else if (tag.list) {
      text = new CATUnicodeString(std::to_string(position()).c_str());
      // The block is passed over to its close tag line.
      while (readView(line) && line != tag.close) {
      }
    } else {
      if (tag.handle) afterTag = position();
      readView(value);
      bool several = false;
      while (readView(line) && line != tag.close) {
        if (!several) joined.assign(value.data(), value.size());
        several = true;
        joined.append(1, '\n').append(line.data(), line.size());
      }
      if (several) value = joined;
      text = new CATUnicodeString(value.data(), value.size());
    }
    // A tag met again keeps its first value (the text is never null: the
    // table itself refuses a key it holds).
    if (tag.handle && !ahead && text) {
      identities.occurrence = ahead = issuedOccurrence(*text);
      prefetchNextHandle(afterTag);
    }
    if (text && (!map || !map->insertAbsent(tag.key, text, kTextClass))) delete text;
    more = readView(line);
  }
  // An element of so many tags that the map, holding them all, would have
  // grown its table (and changed its order): it is read again whole.
  if (tags == Tags::Read && map && map->size() + passed > 2 * kElementBuckets) {
    clearValues(map);
    return getValuesAndStore(start, end, map, endTag, Tags::All);
  }
  end = position();
  return true;
}

bool VekXMLToDM::getNodePosition(const CATUnicodeString& tag, long long start, long long& end) {
  seek(start);
  std::string line;
  bool more = readLine(line);
  // A close tag where a sibling should stand: the enclosing block has ended.
  while (more && !RQ3CAAToolsDesc::isTagLine(line, tag, false)) {
    if (line.size() > 1 && line[1] == '/') return false;
    // A sibling block is skipped to its own close tag; a line that opens no
    // block is passed over.
    const size_t to = line.find('>');
    if (!line.empty() && line[0] == '<' && to != std::string::npos) {
      long long after = 0;
      _p_file->closingNode(textOf(line.substr(1, to - 1)), 0, after);
    }
    more = readLine(line);
  }
  if (!more) return false;
  end = position();
  return true;
}

bool VekXMLToDM::getBaliseValueByName(long long start, const CATUnicodeString& tag, long long& end,
                                      CATUnicodeString& value) {
  value = CATUnicodeString();
  long long after = 0;
  if (!getNodePosition(tag, start, after)) return false;
  std::string line;
  std::string text;
  readLine(text);
  bool closed = false;
  while (!closed && readLine(line)) {
    closed = RQ3CAAToolsDesc::isTagLine(line, tag, true);
    if (!closed) text.append(1, '\n').append(line).append(1, ' ');
  }
  // A block the end of the file cuts short is not there.
  if (!closed) return false;
  value = textOf(text);
  end = position();
  return true;
}

TYPVectorCATUnicodeString* VekXMLToDM::getBaliseValueListByName(long long start, const CATUnicodeString& tag,
                                                                long long& end) {
  auto* lines = new TYPVectorCATUnicodeString;
  long long after = 0;
  if (!getNodePosition(tag, start, after)) return lines;
  std::string line;
  bool closed = false;
  while (!closed && readLine(line)) {
    closed = RQ3CAAToolsDesc::isTagLine(line, tag, true);
    if (!closed) lines->push_back(textOf(line));
  }
  if (!closed) {
    lines->clear();
    return lines;
  }
  end = position();
  return lines;
}

HRESULT VekXMLToDM::getTagValueByName(long long start, const CATUnicodeString& stop,
                                      const CATUnicodeString& tag, long long& end, CATUnicodeString& value) {
  value = CATUnicodeString();
  seek(start);
  std::string line;
  bool found = false;
  while (!found && readLine(line)) {
    if (equals(line, stop)) break;
    found = RQ3CAAToolsDesc::isTagLine(line, tag, false);
  }
  if (!found) {
    journal("%s tag was not found", openTag(tag));
    return E_FAIL;
  }
  std::string text;
  while (readLine(line)) {
    if (RQ3CAAToolsDesc::isTagLine(line, tag, true)) {
      value = textOf(text);
      end = position();
      return S_OK;
    }
    // The stop line before the close tag: what was read stays.
    if (equals(line, stop)) {
      value = textOf(text);
      return S_OK;
    }
    text += line;
  }
  journal("%s tag was not found", openTag(tag));
  return E_FAIL;
}

bool VekXMLToDM::blockCount(TYPMapCATUnicodeStringPVoid* map, const CATUnicodeString& tag, int& count,
                            long long& end) {
  count = 0;
  if (!has(map, tag)) return false;
  CATUnicodeString text;
  if (!nodeValue(positionOf(map, tag), kNBElements, end, text)) return false;
  count = integerOf(text);
  return true;
}

// ---------------------------------------------------------------- header and options

bool VekXMLToDM::getOptions(VekSession* session, long long start, long long& end) {
  seek(start);
  std::string line;
  if (!readLine(line) || line != "<Options>") return false;
  auto* options = new TYPMapCATUnicodeStringPVoid("p_list_options", kElementBuckets);
  getValuesAndStore(0, end, options, closeTag(kOptions));
  for (TYPMapCATUnicodeStringPVoidIterator it = options->beginIterator(); !it.end(); it.next()) {
    CATUnicodeString name = it.getKey();
    name.ReplaceAll("</", "");
    name.ReplaceAll("<", "");
    name.ReplaceAll(">", "");
    auto* value = static_cast<CATUnicodeString*>(it.getObject());
    if (session && value) session->addBooleanProperty(name, flagOf(*value));
  }
  clearValues(options);
  delete options;
  return true;
}

int VekXMLToDM::readHeader(VekSession* session, bool optionsOnly) {
  _read = false;
  _named = 0;
  if (openFile() != 0) {
    journal("Error while opening desc.xml file %s", _path.c_str());
    return 0;
  }
  std::string line;
  readLine(line);
  readLine(line);
  if (line != "<DESCFILE>") {
    if (optionsOnly)
      journal("Cannot found balise %s", "<DESCFILE>");
    else
      journal("Error while reading desc.xml file %s. Balise DESC_FILE not found", _path.c_str());
    return 0;
  }
  _read = true;
  long long at = position();
  const bool options = getOptions(session, at, at);
  CATUnicodeString count;
  long long afterCount = at;
  if (_p_file->nodeValue(at, kNBElements, afterCount, count)) at = afterCount;
  // The options may follow the count.
  if (!options) getOptions(session, at, at);
  seek(at);
  const int elements = integerOf(count);
  return elements < 1 ? 0 : elements;
}

bool VekXMLToDM::nextElement(long long at, long long& after, int read, int count, CATUnicodeString& first) {
  first = _p_file->nodeName(at, after);
  // A count above the elements present ends at the root's close tag.
  if (first != kDescFile && !(first.IsNull() && _p_file->atEnd())) return true;
  _read = false;
  JNLManager::getInstance()->writeMsg("Unexpected end of desc.xml file %s: %d of %d elements read",
                                      _path.c_str(), read, count);
  return false;
}

VekAbsoluteOccurrence* VekXMLToDM::issuedOccurrence(const CATUnicodeString& handle) {
  RQ3CAAVekSession* catia = catiaSession(_p_session);
  if (!catia || handle.IsNull()) return nullptr;
  VekComponent* component = nullptr;
  catia->getIssuedHandle(handle, component);
  _issued_text = handle;
  _issued = component;
  _issued_session = catia;
  _issued_fresh = true;
  return component && component->isAbsolute() ? static_cast<VekAbsoluteOccurrence*>(component) : nullptr;
}

void VekXMLToDM::prefetchNextHandle(long long afterTag) {
  const long long step = afterTag - _last_handle_at;
  _last_handle_at = afterTag;
  RQ3CAAVekSession* catia = catiaSession(_p_session);
  if (_replay || !catia || step <= 0) return;
  // Elements of a kind differ by a few bytes: the open line is looked for
  // around where the last step puts it, in what the buffer already holds.
  static const std::string_view kOpen = "<POINTER_ADDRESS>";
  const long long here = _p_file->position();
  const std::string_view unread = _p_file->unread();
  const long long slack = 24;
  const long long from = afterTag + step - here - slack - static_cast<long long>(kOpen.size()) - 2;
  if (from < 1 || static_cast<size_t>(from) >= unread.size()) return;
  const std::string_view window = unread.substr(static_cast<size_t>(from), kOpen.size() + 2 * slack + 2);
  const size_t found = window.find(kOpen);
  if (found == std::string_view::npos) return;
  const size_t at = static_cast<size_t>(from) + found;
  if (unread[at - 1] != '\n') return;
  std::string_view rest = unread.substr(at + kOpen.size());
  if (!rest.empty() && rest[0] == '\r') rest.remove_prefix(1);
  if (rest.empty() || rest[0] != '\n') return;
  rest.remove_prefix(1);
  const size_t feed = rest.substr(0, 32).find('\n');
  if (feed == std::string_view::npos) return;
  std::string_view handle = rest.substr(0, feed);
  if (!handle.empty() && handle.back() == '\r') handle.remove_suffix(1);
  catia->prefetchIssuedText(handle);
}

VekComponent* VekXMLToDM::resolve(VekSession* session, TYPMapCATUnicodeStringPVoid* map) {
  // Only the session's own table: a text it did not issue names nothing.
  CATUnicodeString* handle = entry(map, kPointerAddress);
  RQ3CAAVekSession* catia = catiaSession(session);
  if (!handle || handle->IsNull() || !catia) return nullptr;
  // The element's first resolve: nothing has changed the table since its read.
  const bool fresh = _issued_fresh && _issued_session == catia && *handle == _issued_text;
  _issued_fresh = false;
  if (fresh) return _issued;
  VekComponent* component = nullptr;
  catia->getIssuedHandle(*handle, component);
  return component;
}

// ---------------------------------------------------------------- the whole answer

void VekXMLToDM::execute(VekSession* session) {
  _p_session = session;
  const int count = readHeader(session, false);
  if (count < 1) {
    closeFile();
    return;
  }
  PROCManager* proc = process();
  RQ3CAAVekSession* catia = catiaSession(session);

  // Mask mode: a command that manages saved status outside a save only
  // refreshes the masks of a product.
  bool maskMode = false;
  bool catalogInStateDetails = false;
  RQ3CAAVekWorkSpace* activeWorkSpace = nullptr;
  RQ3CAAVekDocument* activeDocument = nullptr;
  if (proc && proc->manageSavableStatusForNonSave()) {
    CATUnicodeString fileName;
    bool catalogComponent = false;
    if (!proc->isProcessLifeCycleFactory() && !proc->isProcessStateDetailsFactory()) {
      VekWorkSpace* current = session ? session->getCurrentWorkSpace() : nullptr;
      if (current && current->instanceOf(_CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
        activeWorkSpace = static_cast<RQ3CAAVekWorkSpace*>(current);
        activeWorkSpace->getWorkSpaceDefaultDocument(activeDocument);
      }
      if (!current || !activeDocument) {
        failure("execute", kMissingObject, current ? "p_active_document" : "p_active_wsp");
        closeFile();
        return;
      }
      activeDocument->getFileName(fileName);
    } else {
      CATDocument* editorDocument = nullptr;
      RQ3CAAToolsCommon tools;
      tools.getActiveCATDocument(editorDocument, 0);
      if (editorDocument) {
        fileName = editorDocument->StorageName();
        if (catia) catia->getSessionDocument(fileName, activeDocument);
        if (activeDocument) catalogComponent = activeDocument->isCatalogComp();
      }
      activeWorkSpace = nullptr;
    }
    const CATUnicodeString extension = UTILFile::getExtension(fileName);
    maskMode = extension == "CATProduct";
    catalogInStateDetails = (extension == "catalog" || catalogComponent) &&
                            (proc->isProcessStateDetails() || proc->isProcessStateDetailsUpdate());
  }
  const bool emptyModel = proc && proc->manageDescForEmptyVek();
  const bool externals = proc && proc->manageExternalFiles();
  ENVManager* env = nullptr;
  if (catia) catia->get_EnvManager(env);
  const bool composites = env && env->isCompositeManaged();

  auto* map = new TYPMapCATUnicodeStringPVoid("p_list_balises", kElementBuckets);
  long long at = position();
  bool stop = false;
  for (int i = 0; i < count && !stop; ++i) {
    CATUnicodeString first;
    long long after = at;
    if (!nextElement(at, after, i, count, first)) break;
    const int type = RQ3CAAToolsDesc::getDocumentTypeFromBalise(first);
    CATUnicodeString second;
    second = _p_file->nodeName(0, after);
    if (second == kItemInfo) {
      long long afterInfo = after;
      getValuesAndStore(after, afterInfo, map, kItemInfoClose, Tags::Read);
      after = afterInfo;
      if (externals && readAndUpdateExternalFiles(session, map) < 0)
        journal("ERROR : The external files are not updated.");
      if (composites && readAndUpdateCompositeFiles(session, map) < 0)
        journal("ERROR : The composite files are not updated.");

      if (catalogInStateDetails) {
        journal(" document is comp_catalog in state details no mask to update");
      } else if (maskMode) {
        updateDocumentForMaskManagement(activeWorkSpace, activeDocument, map);
      } else {
        VekWorkSpace* workSpace = nullptr;
        VekAbsoluteOccurrence* occurrence = nullptr;
        VekDocument* document = nullptr;
        const bool handled = has(map, kPointerAddress);
        if (VekComponent* object = handled ? resolve(session, map) : nullptr) {
          if (object->isWorkSpace())
            workSpace = static_cast<VekWorkSpace*>(object);
          else if (object->isAbsolute())
            occurrence = static_cast<VekAbsoluteOccurrence*>(object);
          else if (object->instanceOf(_CteVekDOCUMENT_CLASSNAME) ||
                   object->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME))
            document = static_cast<VekDocument*>(object);
          if ((workSpace || occurrence || document) && !valueOf(map, kFileName).IsNull()) ++_named;
        }
        CATUnicodeString* parent = entry(map, kParentItemRevUID);
        const bool root = !handled && parent && (*parent == kError || parent->IsNull());

        if (type == 7 || document) {
          if (emptyModel) {
            journal("Design Table ignored");
            stop = true;
          } else if (document) {
            if (type == 7)
              updatePropertyDT(document, map);
            else
              updatePropertyCompCatalogSpecific(document, map);
          }
        } else if (!root && !workSpace) {
          if (emptyModel) {
            journal("Element in assembly ignored");
            stop = true;
          } else {
            long long ignored = after;
            createAbsoluteOccurrence(occurrence, session, after, ignored, type, map);
          }
        } else if (emptyModel && type != 3) {
          journal("Document of type %s ignored",
                  VekUtilities::getDocFilRefNameFromDocumentType(static_cast<EnumDocumentType>(type)));
          stop = true;
        } else {
          createWorkspace(workSpace, session, type, map);
        }
      }

      // The loading flag of a check-out.
      if (maskMode && (type == 2 || type == -1) && proc->isProcessCheckout()) {
        if (!has(map, kPointerAddress)) {
          journal("Cannot find balise POINTER_ADDRESS");
        } else if (has(map, kLoadFlag)) {
          VekComponent* object = resolve(session, map);
          if (object && object->instanceOf(_CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
            RQ3CAAVekDocument* loaded = nullptr;
            static_cast<RQ3CAAVekWorkSpace*>(object)->getWorkSpaceDefaultDocument(loaded);
            if (loaded) loaded->addIntegerProperty(kLoadFlag, integerOf(map, kLoadFlag));
          }
        }
      }
    }
    // An element the end of the file cuts short.
    if (!_p_file->closingNode(first, after, at)) _read = false;
    clearValues(map);
  }
  delete map;
  closeFile();
}

// ---------------------------------------------------------------- save phase 2

void VekXMLToDM::readOptions(VekSession* session) {
  _p_session = session;
  const int count = readHeader(session, true);
  // No file to stand in, or nothing past its header.
  if (count < 1) {
    closeFile();
    return;
  }
  auto* map = new TYPMapCATUnicodeStringPVoid("p_list_nodes", kElementBuckets);
  long long at = position();
  for (int i = 0; i < count; ++i) {
    CATUnicodeString first;
    long long after = at;
    if (!nextElement(at, after, i, count, first)) break;
    CATUnicodeString second;
    second = _p_file->nodeName(0, after);
    if (second != kItemInfo) {
      journal("Error while reading file");
      _read = false;
      break;
    }
    getValuesAndStore(after, after, map, kItemInfoClose, Tags::Identities);

    VekComponent* object = resolve(session, map);
    VekDocument* document = nullptr;
    if (object && object->getStringProperty(kType) != kComp) {
      VekItem* item = nullptr;
      if (object->isAbsolute()) {
        item = static_cast<VekAbsoluteOccurrence*>(object)->getLinkedItem();
        if (!item) {
          failure("readOptions", kMissingObject, "p_item");
        } else {
          if (readAndUpdateItemIdItemRevId(object, item, map) < 0)
            journal("Impossible to read and update the Item/ItemRev");
          document = itemDocument(item);
        }
      } else if (object->isWorkSpace()) {
        auto* workSpace = static_cast<VekWorkSpace*>(object);
        document = workSpace->getLinkedDocument();
        item = document ? workSpace->getItem() : nullptr;
        if (document && !item) {
          failure("readOptions", kMissingObject, "p_item");
          document = nullptr;
        } else if (document && readAndUpdateItemIdItemRevId(object, item, map) < 0) {
          journal("Impossible to read and update the Item/ItemRev");
        }
      }
    }
    if (document) {
      if (CATUnicodeString* read = entry(map, kReadActiveShapes))
        object->addBooleanProperty(kReadActiveShapes, flagOf(*read));
      if (CATUnicodeString* update = entry(map, kUpdateFlag))
        document->addIntegerProperty(kUpdateFlag, integerOf(*update));
      if (CATUnicodeString* calcul = entry(map, kCalculFlag)) {
        const auto status = static_cast<unsigned char>(integerOf(*calcul));
        if (session) session->setCalculGeometricStatus(status);
        document->setCalculGeometricStatus(status);
      }
      if (document->getType() == DOCUMENT_TYPE_CATPART)
        if (CATUnicodeString* compute = entry(map, kComputeGeo)) document->setComputeGeo(*compute == "1");
    }
    // An element the end of the file cuts short.
    if (!_p_file->closingNode(first, after, at)) _read = false;
    clearValues(map);
  }
  delete map;
  closeFile();
}

// ---------------------------------------------------------------- one element

VekWorkSpace* VekXMLToDM::createWorkspace(VekWorkSpace* workSpace, VekSession* session, int type,
                                          TYPMapCATUnicodeStringPVoid* map) {
  if (!workSpace) {
    const CATUnicodeString itemId = valueOf(map, kItemID);
    const CATUnicodeString fileName = valueOf(map, kFileName);
    const auto documentType = static_cast<EnumDocumentType>(type);
    PROCManager* proc = process();
    RQ3CAAVekSession* catia = catiaSession(session);
    if (proc && proc->manageDescForEmptyVek() && catia) {
      RQ3CAAVekWorkSpace* made = nullptr;
      if (SUCCEEDED(catia->createEmptyWorkSpace(documentType, fileName, fileName, fileName, made)) && made)
        workSpace = made;
    }
    if (!workSpace) {
      journal("ERROR : p_wsp is NULL. The desc file is not correctly filled.");
      if (session) workSpace = session->createWorkSpace(documentType, fileName, fileName, itemId);
    }
  }
  if (workSpace) updateProperty(workSpace, map);
  return workSpace;
}

void VekXMLToDM::createAbsoluteOccurrence(VekAbsoluteOccurrence* occurrence, VekSession*, long long start,
                                          long long& end, int, TYPMapCATUnicodeStringPVoid* map) {
  // The element's parent is named, but creating a missing occurrence under it
  // is nothing the companion's answer asks for.
  if (!occurrence) {
    journal("ERROR : p_abs is NULL. The desc file is not correctly filled.");
    return;
  }
  updateProperty(occurrence, map);
  VekRelativeOccurrence* relative = occurrence->getLinkedRelativeOccurrence();
  end = start;
  if (relative) {
    const CATUnicodeString text = valueOf(map, kMatrix);
    if (!text.IsNull()) {
      // Entries the text does not give keep what the matrix held.
      double matrix[16] = {0.0};
      if (const double* old = relative->getMatrixProperty(kRelativeMatrix))
        std::memcpy(matrix, old, sizeof matrix);
      readMatrix(text, matrix);
      relative->addMatrixProperty(kRelativeMatrix, matrix);
    }
    updateMappingInst(map, relative, end);
  }
  _p_occurrences->push_back(occurrence);
}

void VekXMLToDM::createDocument(VekDocument* document, int type, TYPMapCATUnicodeStringPVoid* map) {
  if (!document) return;
  if (type == 7)
    updatePropertyDT(document, map);
  else
    updatePropertyCompCatalogSpecific(document, map);
}

void VekXMLToDM::createCompCatalogSpecificDocument(VekDocument* document, TYPMapCATUnicodeStringPVoid* map) {
  updatePropertyCompCatalogSpecific(document, map);
}

void VekXMLToDM::createDesignTableDocument(VekDocument* document, TYPMapCATUnicodeStringPVoid* map) {
  updatePropertyDT(document, map);
}
