// The document format of the stand-in: UTF-8 text, one record a line, fields
// separated by a tab, each field with "%", tab, CR, LF and Ctrl-Z written as
// "%25", "%09", "%0D", "%0A" and "%1A". The first line is "CATModelDocument<tab>1". Document
// lines: type, uuid, source, feature, designTable. A "reference" line starts a
// product reference (the first is the document's root product) and is followed
// by its own lines (name, description, definition, revision, nomenclature,
// descriptionRef, pdmSource, master, defaultRep, rep, mode, param, publication)
// and then its "instance" lines, each followed by the instance's lines
// (partNumber, description, placement, flexible, show, mode, active, cgr,
// visuRep, publication). A line "hostBytes" ends the records: the rest of the
// file is left alone (a save does not keep it). docs/platform.md lists every
// field.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ModelImpl.h"

using catmodel::impl::Access;

namespace catmodel {
namespace impl {

std::string utf8(const CATUnicodeString& text) { return text.ConvertToUTF8(); }

CATUnicodeString fromUtf8(const std::string& text) {
  CATUnicodeString s;
  s.BuildFromUTF8(text);
  return s;
}

CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  int a = path.SearchSubString("\\", -1, CATUnicodeString::CATSearchModeBackward);
  int b = path.SearchSubString("/", -1, CATUnicodeString::CATSearchModeBackward);
  int cut = a > b ? a : b;
  return cut < 0 ? path : path.SubString(cut + 1, path.GetLengthInChar() - cut - 1);
}

namespace {

const char kHeader[] = "CATModelDocument\t1";
const char kHostBytes[] = "hostBytes";

// The characters written as "%" and two hex digits (Ctrl-Z ends a text-mode read).
constexpr std::array<bool, 256> kEscaped = [] {
  std::array<bool, 256> of{};
  for (unsigned char c : {'%', '\t', '\r', '\n', '\x1a'}) of[c] = true;
  return of;
}();

bool escaped(char c) { return kEscaped[static_cast<unsigned char>(c)]; }

// Whether one of eight bytes is below "&" (0x26), as every escaped character
// is; bytes of 0x80 and above are not.
bool mayHoldAnEscaped(uint64_t bytes) {
  const uint64_t ones = 0x0101010101010101ULL;
  return ((bytes - ones * 0x26) & ~bytes & ones * 0x80) != 0;
}

// Runs of plain characters go in whole, eight at a time where no byte may be
// escaped: most fields have nothing to escape.
void appendEscaped(std::string& out, std::string_view field) {
  static const char digits[] = "0123456789ABCDEF";
  const char* text = field.data();
  const size_t size = field.size();
  size_t plain = 0, i = 0;
  while (i < size) {
    uint64_t bytes = 0;
    if (i + 8 <= size && (std::memcpy(&bytes, text + i, 8), !mayHoldAnEscaped(bytes))) {
      i += 8;
      continue;
    }
    for (const size_t end = std::min(size, i + 8); i < end; ++i) {
      const char c = text[i];
      if (!escaped(c)) continue;
      out.append(text + plain, i - plain);
      const char code[3] = {'%', digits[(c >> 4) & 15], digits[c & 15]};
      out.append(code, 3);
      plain = i + 1;
    }
  }
  out.append(text + plain, size - plain);
}

bool unescape(const std::string& field, std::string& out) {
  out.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    if (i + 2 >= field.size()) return false;
    const std::string code = field.substr(i + 1, 2);
    if (code == "25")
      out += '%';
    else if (code == "09")
      out += '\t';
    else if (code == "0D")
      out += '\r';
    else if (code == "0A")
      out += '\n';
    else if (code == "1A")
      out += '\x1a';
    else
      return false;
    i += 2;
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// No byte of 0x80 or above and no "?", eight bytes at a time: paths are long.
bool plain(std::string_view text) {
  const uint64_t ones = 0x0101010101010101ULL, highs = ones * 0x80;
  const char* at = text.data();
  size_t left = text.size();
  for (; left >= 8; at += 8, left -= 8) {
    uint64_t bytes;
    std::memcpy(&bytes, at, 8);
    const uint64_t questions = bytes ^ (ones * '?');
    if ((bytes | ((questions - ones) & ~questions)) & highs) return false;
  }
  for (; left > 0; ++at, --left)
    if (static_cast<unsigned char>(*at) >= 0x80 || *at == '?') return false;
  return true;
}

// A text's UTF-8 form for one line: its own bytes when they are plain ASCII,
// else converted. A "?" may stand for a character the code page lacks: a text
// with one is converted too.
class Utf8 {
 public:
  explicit Utf8(const CATUnicodeString& text) : _view(text.CastToCharPtr(), text.GetLengthInChar()) {
    if (!plain(_view)) {
      _converted = utf8(text);
      _view = _converted;
    }
  }
  Utf8(const Utf8&) = delete;
  Utf8& operator=(const Utf8&) = delete;
  operator std::string_view() const { return _view; }

 private:
  std::string _converted;
  std::string_view _view;
};

void appendRep(std::string& out, const char* keyword, const Rep& rep) {
  appendLine(out, {keyword, Utf8(rep.name), Utf8(rep.type), Utf8(rep.path), Utf8(rep.cache)});
}

// The reference's PDM texts under their line keys.
std::vector<std::pair<const char*, CATUnicodeString*>> pdmProperties(ReferenceData& r) {
  return {{"definition", &r.definition},
          {"revision", &r.revision},
          {"nomenclature", &r.nomenclature},
          {"descriptionRef", &r.descriptionRef}};
}

CATUnicodeString* pdmProperty(ReferenceData& r, const std::string& key) {
  for (const auto& property : pdmProperties(r))
    if (key == property.first) return property.second;
  return nullptr;
}

bool isPartRoot(CATDocument* document, const ReferenceData* r) {
  DocumentData& d = Access::data(document);
  return d.type == "CATPart" && d.hasRoot && !d.references.empty() && d.references.front()->ref() == r;
}

}  // namespace

bool parseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end && !text.empty();
}

bool parseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end && !text.empty();
}

bool parseFlag(const std::string& text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

CATUnicodeString fieldText(const std::vector<std::string>& fields, size_t i) {
  return i < fields.size() ? fromUtf8(fields[i]) : CATUnicodeString();
}

namespace {

// The field copied to `to`, eight bytes at a time, as it is looked at: false
// where it has something to escape (the bytes copied before are left).
bool copyPlain(char* to, std::string_view field) {
  const char* from = field.data();
  size_t left = field.size();
  for (; left >= 8; from += 8, to += 8, left -= 8) {
    uint64_t bytes;
    std::memcpy(&bytes, from, 8);
    if (mayHoldAnEscaped(bytes))
      for (int j = 0; j < 8; ++j)
        if (escaped(from[j])) return false;
    std::memcpy(to, &bytes, 8);
  }
  for (; left > 0; ++from, ++to, --left) {
    if (escaped(*from)) return false;
    *to = *from;
  }
  return true;
}

}  // namespace

// Most lines are short with nothing to escape: they are made whole on the
// stack and added at once. From a field that does not fit or has something
// to escape on, the fields go to the text one by one.
template <class Fields>
void appendFields(std::string& out, const Fields& fields) {
  char line[480];
  size_t used = 0;
  bool first = true, direct = false;
  for (std::string_view field : fields) {
    const size_t at = first ? 0 : used + 1;  // after the tab
    if (!direct && (used + field.size() + 2 > sizeof line || !copyPlain(line + at, field))) {
      out.append(line, used);
      direct = true;
    }
    if (direct) {
      if (!first) out += '\t';
      appendEscaped(out, field);
    } else {
      if (!first) line[used] = '\t';
      used = at + field.size();
    }
    first = false;
  }
  if (direct) {
    out += '\n';
  } else {
    line[used++] = '\n';
    out.append(line, used);
  }
}

void appendLine(std::string& out, const std::vector<std::string>& fields) { appendFields(out, fields); }

void appendLine(std::string& out, std::initializer_list<std::string_view> fields) {
  appendFields(out, fields);
}

std::string formatLine(const std::vector<std::string>& fields) {
  std::string line;
  appendLine(line, fields);
  return line;
}

std::string numberText(double value) {
  std::string out;
  appendNumber(out, value);
  return out;
}

namespace {

// The shortest form of the number at the given place, which has room for 32
// characters (the longest double's shortest form is 24); where it ends.
char* writeNumber(char* at, double value) {
  // A whole number below 100000 is written as that integer by the shortest
  // form too (1e+05 is where the exponent form starts to be shorter); -0 is not.
  const bool small = value > -100000 && value < 100000;
  const int whole = small ? static_cast<int>(value) : 0;
  return small && whole == value && (whole != 0 || !std::signbit(value))
             ? std::to_chars(at, at + 32, whole).ptr
             : std::to_chars(at, at + 32, value).ptr;
}

}  // namespace

void appendNumber(std::string& out, double value) {
  char buffer[32];
  out.append(buffer, static_cast<size_t>(writeNumber(buffer, value) - buffer));
}

std::string uuidText(const CATUuid& uuid) {
  static const char digits[] = "0123456789abcdef";
  char out[32];
  const unsigned char* bytes = uuid.GetBytes();
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 15];
  }
  return std::string(out, sizeof out);
}

std::string writeDocument(CATDocument* document) {
  DocumentData& d = Access::data(document);
  std::string out;
  out.reserve(4096);  // a product's lines are many: fewer copies as it grows
  out.append(kHeader, sizeof kHeader - 1).push_back('\n');
  appendLine(out, {"type", d.type});
  if (d.hasUuid) appendLine(out, {"uuid", uuidText(d.uuid)});
  if (!d.source.IsNull()) appendLine(out, {"source", utf8(d.source)});
  if (d.feature) appendLine(out, {"feature", utf8(d.feature->name())});
  for (CATAsmProduct* reference : d.references) {
    ReferenceData* r = reference->ref();
    appendLine(out, {"reference", r->id, utf8(r->partNumber)});
    if (!r->name.IsNull()) appendLine(out, {"name", utf8(r->name)});
    if (!r->description.IsNull()) appendLine(out, {"description", utf8(r->description)});
    for (const auto& property : pdmProperties(*r))
      if (!property.second->IsNull()) appendLine(out, {property.first, utf8(*property.second)});
    if (r->source != 0) appendLine(out, {"pdmSource", std::to_string(r->source)});
    if (isPartRoot(document, r)) appendLine(out, {"master", utf8(r->masterName)});
    if (!r->defaultRep.IsNull()) appendLine(out, {"defaultRep", utf8(r->defaultRep)});
    if (!r->featureType.IsNull()) appendLine(out, {"featureType", utf8(r->featureType), utf8(r->superType)});
    for (const Rep& rep : r->reps) appendRep(out, "rep", rep);
    if (r->mode != 3) appendLine(out, {"mode", std::to_string(r->mode)});
    for (const auto& p : r->publications) appendLine(out, {"publication", utf8(p.first), p.second});
    for (const auto& rec : r->instances) {
      static const CATUnicodeString none;
      const CATUnicodeString& target =
          rec->isComponent() ? none : (rec->target ? Access::data(rec->target).storage : rec->targetPath);
      appendLine(out, {"instance", Utf8(rec->name), Utf8(target), rec->targetRef});
      ReferenceData* used = referenceOf(*rec);
      const CATUnicodeString& number = used ? used->partNumber : rec->partNumber;
      if (!number.IsNull()) appendLine(out, {"partNumber", Utf8(number)});
      if (!rec->description.IsNull()) appendLine(out, {"description", Utf8(rec->description)});
      CATMathTransformation placement(rec->placement);
      if (!placement.IsIdentity()) {
        // Numbers have nothing to escape: the line is made whole, then added.
        char line[sizeof "placement" + 12 * 33 + 1] = "placement";
        char* at = line + sizeof "placement" - 1;
        for (double c : rec->placement) {
          *at++ = '\t';
          at = writeNumber(at, c);
        }
        *at++ = '\n';
        out.append(line, static_cast<size_t>(at - line));
      }
      if (rec->flexible) appendLine(out, {"flexible", "1"});
      if (rec->show != 0) appendLine(out, {"show", std::to_string(rec->show)});
      if (rec->mode != 3) appendLine(out, {"mode", std::to_string(rec->mode)});
      if (!rec->activeShape.IsNull()) appendLine(out, {"active", Utf8(rec->activeShape)});
      if (rec->ghostChildren != 0) appendLine(out, {"ghostChildren", std::to_string(rec->ghostChildren)});
      if (!rec->cgrPath.IsNull()) appendLine(out, {"cgr", Utf8(rec->cgrPath)});
      for (const Rep& rep : used ? used->reps : rec->visuReps) appendRep(out, "visuRep", rep);
      if (used)
        for (const auto& p : used->publications) appendLine(out, {"publication", Utf8(p.first)});
      else
        for (const CATUnicodeString& p : rec->publications) appendLine(out, {"publication", Utf8(p)});
    }
  }
  out += writeDesignTableLines(document);
  out += writeCatalogLines(document);
  out += writeSpecLines(document);
  return out;
}

namespace {

// The fields of one line, unescaped; false for a bad escape.
bool splitFields(const std::string& line, std::vector<std::string>& f) {
  for (size_t start = 0;;) {
    size_t tab = line.find('\t', start);
    std::string field;
    if (!unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start), field))
      return false;
    f.push_back(field);
    if (tab == std::string::npos) return true;
    start = tab + 1;
  }
}

// 32 hexadecimal digits.
bool parseUuid(const std::string& text, CATUuid& uuid) {
  if (text.size() != 32) return false;
  unsigned char bytes[16];
  for (int i = 0; i < 16; ++i) {
    int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  uuid = CATUuid(bytes);
  return true;
}

Rep repOf(const std::vector<std::string>& f) {
  return Rep{fieldText(f, 1), fieldText(f, 2), fieldText(f, 3), fieldText(f, 4)};
}

// The reference and the instance the next lines belong to.
struct DocumentReading {
  CATDocument* document;
  ReferenceData* reference = nullptr;
  InstanceRecord* instance = nullptr;
  bool typed = false;
};

// The lines that follow read 1 for a line they read, 0 for one they do not
// know (the next reader's), -1 and why for a bad one.

// The document's own lines and those that open a reference or an instance.
int readOpeningLine(DocumentReading& r, const std::vector<std::string>& f, std::string& why) {
  DocumentData& d = Access::data(r.document);
  const std::string& key = f[0];
  const size_t n = f.size();
  if (key == "type" && n == 2) {
    d.type = f[1];
    r.typed = true;
  } else if (key == "uuid" && n == 2) {
    if (!parseUuid(f[1], d.uuid)) {
      why = "bad uuid";
      return -1;
    }
    d.hasUuid = true;
  } else if (key == "source" && n == 2) {
    d.source = fieldText(f, 1);
  } else if (key == "feature" && n == 2) {
    if (d.feature) {
      why = "second feature";
      return -1;
    }
    d.feature = new CATModelFeature(r.document, "MechanicalPart", fieldText(f, 1), FeatureRole::Part);
  } else if (key == "reference" && n == 3) {
    auto* product = new CATAsmProduct(r.document);
    r.reference = product->ref();
    r.reference->id = f[1];
    r.reference->partNumber = fieldText(f, 2);
    r.reference->masterName = "Default";
    d.references.push_back(product);
    d.hasRoot = true;
    r.instance = nullptr;
  } else if (key == "instance" && n == 4) {
    if (!r.reference) {
      why = "instance outside a reference";
      return -1;
    }
    auto record = std::make_shared<InstanceRecord>();
    record->id = newRecordId();
    record->father = r.reference;
    record->name = fieldText(f, 1);
    record->targetPath = fieldText(f, 2);
    record->targetRef = f[3];
    r.reference->instances.push_back(record);
    r.instance = record.get();
  } else {
    return 0;
  }
  return 1;
}

// The lines of a reference before its first instance.
int readReferenceLine(ReferenceData& reference, CATDocument* document, const std::vector<std::string>& f,
                      std::string& why) {
  const std::string& key = f[0];
  const size_t n = f.size();
  why = "bad " + key;
  if (key == "description" && n == 2) {
    reference.description = fieldText(f, 1);
  } else if (key == "mode" && n == 2) {
    if (!parseInt(f[1], reference.mode)) return -1;
  } else if (key == "pdmSource" && n == 2) {
    if (!parseInt(f[1], reference.source)) return -1;
  } else if (pdmProperty(reference, key) && n == 2) {
    *pdmProperty(reference, key) = fieldText(f, 1);
  } else if (key == "featureType") {
    if (n != 2 && n != 3) return -1;
    reference.featureType = fieldText(f, 1);
    reference.superType = n == 3 ? fieldText(f, 2) : CATUnicodeString();
  } else if (key == "name" || key == "master" || key == "defaultRep") {
    if (n != 2) return -1;
    (key == "name"     ? reference.name
     : key == "master" ? reference.masterName
                       : reference.defaultRep) = fieldText(f, 1);
  } else if (key == "rep") {
    if (n != 5) return -1;
    reference.reps.push_back(repOf(f));
  } else if (key == "param") {
    if (n != 5 || (f[2] != "0" && f[2] != "1")) return -1;
    if (!reference.publisher) reference.publisher = new CATModelPublisher(&reference);
    reference.publisher->append(
        new CATModelParameter(fieldText(f, 1), fieldText(f, 3), f[2] == "1", fieldText(f, 4), document));
  } else if (key == "publication" && n == 3) {
    reference.publications.push_back({fieldText(f, 1), f[2]});
  } else {
    return 0;
  }
  return 1;
}

// The lines of an instance.
int readInstanceLine(InstanceRecord& instance, const std::vector<std::string>& f, std::string& why) {
  const std::string& key = f[0];
  const size_t n = f.size();
  why = "bad " + key;
  if (key == "description" && n == 2) {
    instance.description = fieldText(f, 1);
  } else if (key == "mode" && n == 2) {
    if (!parseInt(f[1], instance.mode)) return -1;
  } else if (key == "partNumber" && n == 2) {
    instance.partNumber = fieldText(f, 1);
  } else if (key == "placement" && n == 13) {
    for (int i = 0; i < 12; ++i)
      if (!parseNumber(f[static_cast<size_t>(i) + 1], instance.placement[i])) return -1;
  } else if (key == "flexible" && n == 2 && (f[1] == "0" || f[1] == "1")) {
    instance.flexible = f[1] == "1";
  } else if (key == "show" && n == 2) {
    if (!parseInt(f[1], instance.show)) return -1;
  } else if (key == "active" && n == 2) {
    instance.activeShape = fieldText(f, 1);
  } else if (key == "ghostChildren" && n == 2) {
    if (!parseInt(f[1], instance.ghostChildren)) return -1;
  } else if (key == "cgr" && n == 2) {
    instance.cgrPath = fieldText(f, 1);
  } else if (key == "visuRep" && n == 5) {
    instance.visuReps.push_back(repOf(f));
  } else if (key == "publication" && n == 2) {
    instance.publications.push_back(fieldText(f, 1));
  } else {
    return 0;
  }
  return 1;
}

// One line after the header, by the reader its key belongs to.
int readLine(DocumentReading& r, const std::vector<std::string>& f, std::string& why) {
  int read = readOpeningLine(r, f, why);
  if (read == 0 && r.instance) read = readInstanceLine(*r.instance, f, why);
  if (read == 0 && r.reference && !r.instance) read = readReferenceLine(*r.reference, r.document, f, why);
  if (read == 0) read = readDesignTableLine(r.document, f, why);
  if (read == 0) read = readCatalogLine(r.document, f, why);
  if (read == 0) read = readSpecLine(r.document, f, why);
  if (read == 0) why = "unknown line \"" + f[0] + "\"";
  return read;
}

// Components point at references of the same document.
bool componentsResolved(DocumentData& d, std::string& why) {
  for (CATAsmProduct* p : d.references)
    for (const auto& rec : p->ref()->instances) {
      if (!rec->isComponent()) continue;
      bool found = false;
      for (CATAsmProduct* q : d.references) found = found || q->ref()->id == rec->targetRef;
      if (!found || rec->targetRef.empty()) {
        why = "component \"" + rec->targetRef + "\" is not in the document";
        return false;
      }
    }
  return true;
}

}  // namespace

bool readDocument(const std::string& text, CATDocument* document, std::string& reason) {
  DocumentData& d = Access::data(document);
  d.hasUuid = false;
  DocumentReading r{document};
  size_t pos = 0;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    reason = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1) {
      if (line != kHeader) return fail("not a document of the stand-in");
      continue;
    }
    if (line.empty()) continue;
    // What follows is not the stand-in's: the bytes of a CATIA file, for the
    // readers of document bytes.
    if (line == kHostBytes) break;
    std::vector<std::string> f;
    if (!splitFields(line, f)) return fail("bad escape");
    std::string why;
    if (readLine(r, f, why) <= 0) return fail(why);
  }
  if (lineNumber == 0) return fail("empty file");
  if (!r.typed || d.type.empty()) return fail("no type");
  std::string why;
  if (!componentsResolved(d, why)) {
    lineNumber = 0;
    return fail(why);
  }
  return true;
}

void completeDocument(CATDocument* document) {
  DocumentData& d = Access::data(document);
  if (d.container) return;
  const char* lateType = d.type == "CATPart"      ? "CATPrtCont"
                         : d.type == "CATProduct" ? "CATProdCont"
                                                  : "CATFeatCont";
  d.container = new CATModelContainer(document, lateType);
  if (d.type != "CATPart") d.container->RefuseInterface("CATIPrtContainer");
}

}  // namespace impl
}  // namespace catmodel
