/*
 * Turns a key-tag file into map entries in one forward pass. read cuts the key out of a line's
 * first tag, gathers values until the closing tag, then hands them to addValue, which does the
 * storing. The variable file's values go through manageKlixVarEnvValue first. A failure ends the
 * pass at once and leaves earlier entries in the map, so the caller must cope with a half-filled
 * map.
 */
#include "RQ3CAAConfigFile.h"

#include "RQ3CAAConfigValues.h"
#include "RQ3CAAConstants.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILEnvironment.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "WinCRT.h"
#include "WinError.h"

namespace {

// Only spaces count as blank: a value made of a tab is kept.
bool isBlank(const CATUnicodeString& text) {
  return text.Strip(CATUnicodeString::CATStripModeBoth, ' ').IsNull() != 0;
}

bool contains(const CATListValCATUnicodeString& list, const CATUnicodeString& text) {
  for (int i = 1; i <= list.Size(); ++i)
    if (list[i] == text) return true;
  return false;
}

// The name after the last separator.
CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  // Either separator may come last, so the later one wins: in "a\b/c.xml" back is 1 and slash 3,
  // which leaves "c.xml". With no separator the whole path is the name.
  int back = path.SearchSubString("\\", -1, CATUnicodeString::CATSearchModeBackward);
  int slash = path.SearchSubString("/", -1, CATUnicodeString::CATSearchModeBackward);
  int last = back > slash ? back : slash;
  return last < 0 ? path : path.SubString(last + 1, path.GetLengthInChar() - last - 1);
}

}  // namespace

HRESULT RQ3CAAConfigFile::read(const CATUnicodeString& path, const CATListValCATUnicodeString& skipKeys,
                               TYPMapCATUnicodeStringPVoid& map, CATUnicodeString& missing,
                               CATUnicodeString& forbidden) {
  missing = "";
  forbidden = "";
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) return E_FAIL;
  const bool varFile = fileNameOf(path) == _CteKLIX_VAR_ENV_XML;

  CATUnicodeString first, root, line;
  if (!rq3config::nextLine(stream, first) || !rq3config::nextLine(stream, root) ||
      !rq3config::nextLine(stream, line)) {
    fclose(stream);
    return E_FAIL;
  }
  // "<name>" closes as "</name>".
  CATUnicodeString closingRoot = root;
  if (!closingRoot.IsNull()) closingRoot.Insert(1, "/");

  HRESULT rc = S_OK;
  bool more = true;
  while (more && line != closingRoot) {
    UTILString::cleanReadLine(line);
    if (line.IsNull()) {
      more = rq3config::nextLine(stream, line);
      continue;
    }
    // The key stands between the line's first "<" and the next ">".
    CATUnicodeString key, rest;
    // For key A with value x on one line, open is 0 and close 2: key is the one character at 1,
    // and rest starts at 3.
    int open = line.SearchSubString("<");
    int close = open < 0 ? -1 : line.SearchSubString(">", open + 1);
    if (close >= 0) {
      key = line.SubString(open + 1, close - open - 1);
      rest = line.SubString(close + 1, line.GetLengthInChar() - close - 1);
    }
    const CATUnicodeString closingTag = CATUnicodeString("</") + key + ">";

    CATListValCATUnicodeString values;
    bool terminated = false;
    // Each turn takes one line's text as one value: an opening tag alone on its line, then a, then
    // b with the closing tag, gives the values a and b. Text after the closing tag is dropped.
    while (true) {
      CATUnicodeString value = rest;
      int end = rest.SearchSubString(closingTag);
      if (end >= 0) {
        value = rest.SubString(0, end);
        terminated = true;
      }
      if (!value.IsNull() && !isBlank(value)) {
        if (varFile) {
          HRESULT expanded = manageKlixVarEnvValue(key, value, missing);
          if (FAILED(expanded)) {
            if (expanded == E_INVALIDARG) forbidden = key;
            fclose(stream);
            return expanded;
          }
        }
        CATUnicodeString single;
        if (SUCCEEDED(UTILFile::replaceDoubleBackSlash(value, single))) value = single;
        values.Append(value);
      }
      if (terminated) break;
      // The values go on over the following lines; the closing root tag, like
      // the end of the file, leaves the definition unterminated.
      CATUnicodeString next;
      do {
        if (!rq3config::nextLine(stream, next) || next == closingRoot) {
          missing = key;
          fclose(stream);
          return E_FAIL;
        }
        UTILString::cleanReadLine(next);
      } while (next.IsNull());
      rest = next;
    }

    // A skipped key is still parsed to its end, or the next turn would start inside its values.
    if (!contains(skipKeys, key)) {
      if (varFile) {
        if (values.Size() == 0) {
          // Without a value, this key is stored as empty text, so a lookup succeeds. The three
          // keys below are accepted but not stored, so an entry already in the map stays. Another
          // key fails the read.
          if (key == _CteKLIX_CATALOG_DIR) {
            values.Append(CATUnicodeString());
            rc = addValue(map, key, values, false);
          } else if (key != _CteKLIX_DOC_DIR && key != _CteMAV2_HOSTED_KLIX_URL && key != _CteKLIX_ENV_DIR) {
            missing = key;
            fclose(stream);
            return E_FAIL;
          }
        } else {
          rc = addValue(map, key, values, false);
        }
      } else {
        rc = addValue(map, key, values, true);
      }
      if (FAILED(rc)) {
        missing = key;
        fclose(stream);
        return E_FAIL;
      }
    }
    more = rq3config::nextLine(stream, line);
  }
  fclose(stream);
  return rc;
}

HRESULT RQ3CAAConfigFile::addValue(TYPMapCATUnicodeStringPVoid& map, const CATUnicodeString& key,
                                   const CATListValCATUnicodeString& values, bool listAllowed) {
  if (values.Size() == 1) {
    if (auto* text = static_cast<CATUnicodeString*>(map.find(key, rq3config::kTextClass))) {
      *text = values[1];
      return S_OK;
    }
    // The key may still hold a list, which must go together with its object before the text is
    // inserted.
    rq3config::removeValue(map, key);
    auto* text = new CATUnicodeString(values[1]);
    if (!map.insert(key, text, rq3config::kTextClass)) {
      delete text;
      return E_FAIL;
    }
    return S_OK;
  }
  // Several values where no list is allowed are dropped without an error. A list already stored is
  // kept, so a repeated list key keeps its first values, a repeated text key its last.
  if (!listAllowed || map.find(key, rq3config::kListClass)) return S_OK;
  rq3config::removeValue(map, key);
  auto* list = new TYPVectorCATUnicodeString();
  for (int i = 1; i <= values.Size(); ++i) list->push_back(values[i]);
  if (!map.insert(key, list, rq3config::kListClass)) {
    delete list;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT RQ3CAAConfigFile::manageKlixVarEnvValue(const CATUnicodeString& key, CATUnicodeString& value,
                                                CATUnicodeString& missing) {
  missing = "";
  return UTILEnvironment::interpretVarEnv(value, missing);
}
