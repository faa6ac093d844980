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
#include <charconv>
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

void appendEscaped(std::string& out, const std::string& field) {
  for (char c : field) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '\t':
        out += "%09";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      case '\x1a':  // Ctrl-Z ends a text-mode read
        out += "%1A";
        break;
      default:
        out += c;
    }
  }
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

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::vector<std::string> repFields(const char* keyword, const Rep& rep) {
  return {keyword, utf8(rep.name), utf8(rep.type), utf8(rep.path), utf8(rep.cache)};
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

void appendLine(std::string& out, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '\t';
    appendEscaped(out, fields[i]);
  }
  out += '\n';
}

std::string formatLine(const std::vector<std::string>& fields) {
  std::string line;
  appendLine(line, fields);
  return line;
}

std::string numberText(double value) {
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string uuidText(const CATUuid& uuid) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    out += digits[uuid.GetBytes()[i] >> 4];
    out += digits[uuid.GetBytes()[i] & 15];
  }
  return out;
}

std::string writeDocument(CATDocument* document) {
  DocumentData& d = Access::data(document);
  std::string out = std::string(kHeader) + "\n";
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
    for (const Rep& rep : r->reps) appendLine(out, repFields("rep", rep));
    if (r->mode != 3) appendLine(out, {"mode", std::to_string(r->mode)});
    for (const auto& p : r->publications) appendLine(out, {"publication", utf8(p.first), p.second});
    for (const auto& rec : r->instances) {
      const CATUnicodeString target = rec->isComponent()
                                          ? CATUnicodeString()
                                          : (rec->target ? rec->target->StorageName() : rec->targetPath);
      appendLine(out, {"instance", utf8(rec->name), utf8(target), rec->targetRef});
      ReferenceData* used = referenceOf(*rec);
      const CATUnicodeString number = used ? used->partNumber : rec->partNumber;
      if (!number.IsNull()) appendLine(out, {"partNumber", utf8(number)});
      if (!rec->description.IsNull()) appendLine(out, {"description", utf8(rec->description)});
      CATMathTransformation placement(rec->placement);
      if (!placement.IsIdentity()) {
        std::vector<std::string> fields{"placement"};
        for (double c : rec->placement) fields.push_back(numberText(c));
        appendLine(out, fields);
      }
      if (rec->flexible) appendLine(out, {"flexible", "1"});
      if (rec->show != 0) appendLine(out, {"show", std::to_string(rec->show)});
      if (rec->mode != 3) appendLine(out, {"mode", std::to_string(rec->mode)});
      if (!rec->activeShape.IsNull()) appendLine(out, {"active", utf8(rec->activeShape)});
      if (rec->ghostChildren != 0) appendLine(out, {"ghostChildren", std::to_string(rec->ghostChildren)});
      if (!rec->cgrPath.IsNull()) appendLine(out, {"cgr", utf8(rec->cgrPath)});
      for (const Rep& rep : used ? used->reps : rec->visuReps) appendLine(out, repFields("visuRep", rep));
      if (used)
        for (const auto& p : used->publications) appendLine(out, {"publication", utf8(p.first)});
      else
        for (const CATUnicodeString& p : rec->publications) appendLine(out, {"publication", utf8(p)});
    }
  }
  out += writeDesignTableLines(document);
  out += writeCatalogLines(document);
  out += writeSpecLines(document);
  return out;
}

bool readDocument(const std::string& text, CATDocument* document, std::string& reason) {
  DocumentData& d = Access::data(document);
  d.hasUuid = false;
  ReferenceData* reference = nullptr;
  InstanceRecord* instance = nullptr;
  bool typed = false;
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
    for (size_t start = 0;;) {
      size_t tab = line.find('\t', start);
      std::string field;
      if (!unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start), field))
        return fail("bad escape");
      f.push_back(field);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    const std::string& key = f[0];
    const size_t n = f.size();
    auto value = [&](size_t i) { return i < n ? fromUtf8(f[i]) : CATUnicodeString(); };
    auto rep = [&]() { return Rep{value(1), value(2), value(3), value(4)}; };
    if (key == "type" && n == 2) {
      d.type = f[1];
      typed = true;
    } else if (key == "uuid" && n == 2) {
      if (f[1].size() != 32) return fail("bad uuid");
      unsigned char bytes[16];
      for (int i = 0; i < 16; ++i) {
        int hi = hexDigit(f[1][2 * i]), lo = hexDigit(f[1][2 * i + 1]);
        if (hi < 0 || lo < 0) return fail("bad uuid");
        bytes[i] = static_cast<unsigned char>(hi * 16 + lo);
      }
      d.uuid = CATUuid(bytes);
      d.hasUuid = true;
    } else if (key == "source" && n == 2) {
      d.source = value(1);
    } else if (key == "feature" && n == 2) {
      if (d.feature) return fail("second feature");
      d.feature = new CATModelFeature(document, "MechanicalPart", value(1), FeatureRole::Part);
    } else if (key == "reference" && n == 3) {
      auto* product = new CATAsmProduct(document);
      reference = product->ref();
      reference->id = f[1];
      reference->partNumber = value(2);
      reference->masterName = "Default";
      d.references.push_back(product);
      d.hasRoot = true;
      instance = nullptr;
    } else if (key == "instance" && n == 4) {
      if (!reference) return fail("instance outside a reference");
      auto record = std::make_shared<InstanceRecord>();
      record->id = newRecordId();
      record->father = reference;
      record->name = value(1);
      record->targetPath = value(2);
      record->targetRef = f[3];
      reference->instances.push_back(record);
      instance = record.get();
    } else if (key == "description" && n == 2 && (instance || reference)) {
      (instance ? instance->description : reference->description) = value(1);
    } else if (key == "mode" && n == 2 && (instance || reference)) {
      int mode;
      if (!parseInt(f[1], mode)) return fail("bad mode");
      (instance ? instance->mode : reference->mode) = mode;
    } else if (reference && !instance && key == "pdmSource" && n == 2) {
      if (!parseInt(f[1], reference->source)) return fail("bad pdmSource");
    } else if (reference && !instance && pdmProperty(*reference, key) && n == 2) {
      *pdmProperty(*reference, key) = value(1);
    } else if (reference && !instance &&
               (key == "name" || key == "master" || key == "defaultRep" || key == "rep" || key == "param" ||
                key == "featureType")) {
      if (key == "featureType" && (n == 2 || n == 3)) {
        reference->featureType = value(1);
        reference->superType = n == 3 ? value(2) : CATUnicodeString();
      } else if (key == "name" && n == 2)
        reference->name = value(1);
      else if (key == "master" && n == 2)
        reference->masterName = value(1);
      else if (key == "defaultRep" && n == 2)
        reference->defaultRep = value(1);
      else if (key == "rep" && n == 5)
        reference->reps.push_back(rep());
      else if (key == "param" && n == 5 && (f[2] == "0" || f[2] == "1")) {
        if (!reference->publisher) reference->publisher = new CATModelPublisher(reference);
        reference->publisher->append(
            new CATModelParameter(value(1), value(3), f[2] == "1", value(4), document));
      } else
        return fail("bad " + key);
    } else if (instance && key == "partNumber" && n == 2) {
      instance->partNumber = value(1);
    } else if (instance && key == "placement" && n == 13) {
      for (int i = 0; i < 12; ++i)
        if (!parseNumber(f[static_cast<size_t>(i) + 1], instance->placement[i])) return fail("bad placement");
    } else if (instance && key == "flexible" && n == 2 && (f[1] == "0" || f[1] == "1")) {
      instance->flexible = f[1] == "1";
    } else if (instance && key == "show" && n == 2) {
      if (!parseInt(f[1], instance->show)) return fail("bad show");
    } else if (instance && key == "active" && n == 2) {
      instance->activeShape = value(1);
    } else if (instance && key == "ghostChildren" && n == 2) {
      if (!parseInt(f[1], instance->ghostChildren)) return fail("bad ghostChildren");
    } else if (instance && key == "cgr" && n == 2) {
      instance->cgrPath = value(1);
    } else if (instance && key == "visuRep" && n == 5) {
      instance->visuReps.push_back(rep());
    } else if (instance && key == "publication" && n == 2) {
      instance->publications.push_back(value(1));
    } else if (reference && !instance && key == "publication" && n == 3) {
      reference->publications.push_back({value(1), f[2]});
    } else {
      std::string why;
      int read = readDesignTableLine(document, f, why);
      if (read == 0) read = readCatalogLine(document, f, why);
      if (read == 0) read = readSpecLine(document, f, why);
      if (read < 0) return fail(why);
      if (read == 0) return fail("unknown line \"" + key + "\"");
    }
  }
  if (lineNumber == 0) return fail("empty file");
  if (!typed || d.type.empty()) return fail("no type");
  // Components point at references of the same document.
  for (CATAsmProduct* p : d.references)
    for (const auto& rec : p->ref()->instances) {
      if (!rec->isComponent()) continue;
      bool found = false;
      for (CATAsmProduct* q : d.references) found = found || q->ref()->id == rec->targetRef;
      if (!found || rec->targetRef.empty()) {
        lineNumber = 0;
        return fail("component \"" + rec->targetRef + "\" is not in the document");
      }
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
