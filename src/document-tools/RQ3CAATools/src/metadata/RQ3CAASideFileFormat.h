// The layout of the side file ".dat" that the PDM side writes beside each
// document: its tags, and reading values out of its line list (every line of
// the file, then "<DatFileVersion>", "0", "</DatFileVersion>" when the file
// has no version of its own).
//
// Version "0" is the positional layout: the first nine lines are the values.
// Any other version is tagged: a value is the line after the first line equal
// to its tag; a list is every line between its tag and the closing tag.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"

namespace rq3sidefile {

inline const CATUnicodeString kDatFileVersion("<DatFileVersion>");
inline const CATUnicodeString kDatFileVersionEnd("</DatFileVersion>");
inline const CATUnicodeString kPositionalVersion("0");
inline const CATUnicodeString kCatiaUUID("<CatiaUUID>");
inline const CATUnicodeString kItemId("<ItemId>");
inline const CATUnicodeString kItemRevId("<ItemRevId>");
inline const CATUnicodeString kItemRevName("<ItemRevName>");
inline const CATUnicodeString kItemRevUID("<ItemRevUID>");
inline const CATUnicodeString kDatasetUID("<DatasetUID>");
inline const CATUnicodeString kDatasetVersion("<DatasetVersion>");
inline const CATUnicodeString kDatasetType("<DatasetType>");
inline const CATUnicodeString kNamedRefUID("<NamedRefUID>");
inline const CATUnicodeString kLoadType("<LoadType>");
inline const CATUnicodeString kLocalLastModDate("<LocalLastModDate>");
inline const CATUnicodeString kDbLastModDate("<DbLastModDate>");
inline const CATUnicodeString kConfiguration("<Configuration>");
inline const CATUnicodeString kLinkedDocs("<LinkedDocs>");
inline const CATUnicodeString kDTFiles("<DT_Files>");
inline const CATUnicodeString kDTSheets("<DT_Sheets>");
inline const CATUnicodeString kDTCfgs("<DT_Cfgs>");
inline const CATUnicodeString kDTCfgCksums("<DT_CfgCksums>");
inline const CATUnicodeString kDTMaps("<DT_Maps>");
inline const CATUnicodeString kDTMap("<DT_Map>");
inline const CATUnicodeString kStructLastModDate("<StructLastModDate>");
inline const CATUnicodeString kCORSkippedOcc("<CORSkippedOcc>");

// The class names under which a tag map records its values.
inline const CATUnicodeString kTextClass("CATUnicodeString");
inline const CATUnicodeString kListClass("CATValListCATUnicodeString");

// The directory and a name joined by one separator: a backslash, unless the
// directory already ends with one (or with a slash).
inline CATUnicodeString joinedPath(const CATUnicodeString& directory, const CATUnicodeString& name) {
  const int length = directory.GetLengthInChar();
  const char16_t last = length > 0 ? directory.GetChar(length - 1) : 0;
  if (last == u'\\' || last == u'/') return directory + name;
  return directory + CATUnicodeString("\\") + name;
}

// The closing tag of an opening one ("<X>" gives "</X>").
inline CATUnicodeString closingTag(const CATUnicodeString& tag) {
  return CATUnicodeString("</") + tag.SubString(1, tag.GetLengthInChar() - 1);
}

// The entry after the first entry equal to the tag; empty when there is none.
inline CATUnicodeString valueAfter(const CATListValCATUnicodeString& lines, const CATUnicodeString& tag) {
  const int at = lines.Locate(tag);
  return at > 0 && at < lines.Size() ? lines[at + 1] : CATUnicodeString();
}

inline CATUnicodeString version(const CATListValCATUnicodeString& lines) {
  return valueAfter(lines, kDatFileVersion);
}

inline bool isPositional(const CATListValCATUnicodeString& lines) {
  return version(lines) == kPositionalVersion;
}

// The index-th value (from 1) of a positional file. Only the lines before its
// first version line are values, so a short file reads empty values rather
// than the version lines.
inline CATUnicodeString positionalValue(const CATListValCATUnicodeString& lines, int index) {
  int end = lines.Locate(kDatFileVersion);
  if (end == 0) end = lines.Size() + 1;
  return index >= 1 && index < end ? lines[index] : CATUnicodeString();
}

// Whether the lines are one of the two layouts, read by their version:
//  - positional ("0", or no version): value lines first, at least one of them
//    not empty, the first (the item identifier) not a tag;
//  - tagged ("1", or "2" which the debug mode checks against the document):
//    the line after each single element's tag is a value, not a tag.
// In both, every line is text and the delivery time, when there is one, a
// count of seconds. Anything else cannot be read: another version, bytes
// that are not text, a file in the tagged form that says it is positional.
// Its values would give the document a wrong PDM identity. `why`, when
// given, tells what is wrong.
enum class Layout { Positional, Tagged, Unreadable };
Layout layoutOf(const CATListValCATUnicodeString& lines, CATUnicodeString* why = nullptr);

// True when the lines are one of the two layouts; otherwise the journal says
// that the document's side file cannot be read, and why.
bool readable(const CATListValCATUnicodeString& lines, const CATUnicodeString& document);

// The file names an item revision: a first value (positional layout) or an
// "<ItemRevUID>" line, whatever its value (tagged layout). A side file that
// cannot be read names none.
inline bool namesAnItemRevision(const CATListValCATUnicodeString& lines) {
  const Layout layout = layoutOf(lines);
  if (layout == Layout::Positional) return !positionalValue(lines, 1).IsNull();
  return layout == Layout::Tagged && lines.Locate(kItemRevUID) > 0;
}

}  // namespace rq3sidefile
