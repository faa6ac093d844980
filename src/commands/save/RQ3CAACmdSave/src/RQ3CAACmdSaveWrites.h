// What the save utility's writers into CATIA and the staging folder share
// (the codes of their reports and the journal are the save outputs'): the
// test of the OEM prefix on an attribute name, the three parallel lists the
// attribute writers take, and the comparisons of names the PDM side and
// CATIA spell differently.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "ENVManager.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAVekDocument.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "WinTypes.h"

namespace rq3writes {

using rq3saveout::catiaDocument;
using rq3saveout::journal;
using rq3saveout::kCallFailed;
using rq3saveout::kNullArgument;
using rq3saveout::kNullObject;

// Names compared as the PDM side compares them: letter case aside.
inline bool sameName(CATUnicodeString a, CATUnicodeString b) {
  a.ToUpper();
  b.ToUpper();
  return a == b;
}

inline bool contains(const CATUnicodeString& text, const CATUnicodeString& part) {
  return !part.IsNull() && text.SearchSubString(part) >= 0;
}

// The attribute name carries the OEM prefix at its start, or after its type
// character and "_". An empty prefix is no prefix: it matches nothing (a
// configuration without one would otherwise skip every attribute).
inline bool hasOemPrefix(const CATUnicodeString& name, const CATUnicodeString& prefix) {
  const int length = prefix.GetLengthInChar();
  if (length == 0 || name.GetLengthInChar() < length) return false;
  if (name.SubString(0, length) == prefix) return true;
  return name.GetLengthInChar() >= length + 2 && name.SubString(2, length) == prefix;
}

// The text after the type character and "_" ("s_Revision" gives "Revision").
inline CATUnicodeString attributeName(const CATUnicodeString& name) {
  return name.GetLengthInChar() > 2 ? name.SubString(2, name.GetLengthInChar() - 2) : CATUnicodeString();
}

// A name of the answer's mapping has a type character and "_" before the
// attribute name.
inline bool isTyped(const CATUnicodeString& name) {
  return name.GetLengthInChar() >= 2 && name.GetChar(1) == u'_';
}

// A document's path name as a path of the file system: under logical folder
// names, the folder the name stands for.
inline CATUnicodeString physicalPathName(RQ3CAAVekDocument* document) {
  CATUnicodeString directory;
  if (document) document->getPathName(directory);
  if (!ENVManager::getInstance()->getCATIAIsUsingDLName()) return directory;
  return UTILDLName::getPhysicalDirectory(directory);
}

// Where the document was before the save: its physical path name and its old
// file name (the old file name alone without a path name).
inline CATUnicodeString oldFullPath(RQ3CAAVekDocument* document) {
  CATUnicodeString oldName;
  document->getOriginalDocumentName(oldName);
  const CATUnicodeString directory = physicalPathName(document);
  return directory.IsNull() ? oldName : directory + UTILFile::getPathSeparator() + oldName;
}

inline CATUnicodeString withSeparator(const CATUnicodeString& directory) {
  const CATUnicodeString separator = UTILFile::getPathSeparator();
  const int length = directory.GetLengthInChar();
  if (length == 0 || directory.SubString(length - 1, 1) == separator) return directory;
  return directory + separator;
}

// Names, values and type characters at the same positions, as the writers of
// properties and parameters take them.
struct Attributes {
  CATListValCATUnicodeString names, values, types;
  void add(const CATUnicodeString& name, const CATUnicodeString& value, const CATUnicodeString& type) {
    names.Append(name);
    values.Append(value);
    types.Append(type);
  }
  int size() const { return names.Size(); }
  bool holds(const CATUnicodeString& name) const { return names.Locate(name) > 0; }
};

// The pairs of a flat name, value, name, value... list; an odd last name is
// no pair.
template <class Visit>
void forEachPair(TYPVectorCATUnicodeString* list, Visit visit) {
  for (int i = 0; list && i + 1 < list->size(); i += 2) visit((*list)[i], (*list)[i + 1]);
}

}  // namespace rq3writes
