// The debug dumps of the model session.
#include <cstdio>
#include <string>

#include "ENVManager.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "WinCRT.h"

namespace {

const int kLineWidth = 79;

// Pads the title with underscores to the line width: "FILES" has 5 characters and gets 74 more,
// making 79 before the line break.
CATUnicodeString heading(const char* title) {
  std::string line(title);
  // The size test must come first, because the subtraction is unsigned and would wrap to a huge
  // count for a longer title. Such a title is kept whole, without padding.
  if (line.size() < static_cast<size_t>(kLineWidth)) line.append(kLineWidth - line.size(), '_');
  return CATUnicodeString(line.c_str()) + "\n";
}

}  // namespace

// Style 0 gives plain text and style 1 the XML form; other values give the "unknown style" text.
CATUnicodeString RQ3CAAVekSession::print(int style) {
  if (style == 0) return _CteCLASS_NAME + VekSession::print(0);
  if (style != 1) return "unknown style";
  return rq3vek::dumpFrame(1, _CteCLASS_NAME, _CteCLASS_NAME, get_ClassName()) + VekSession::print(1);
}

// Shared by the document, file and item dumps. The map stores untyped pointers, so its values must
// have been stored as VekComponent pointers. A null map gives an empty text.
CATUnicodeString RQ3CAAVekSession::printRegistered(TYPMapCATUnicodeStringPVoid* components, int style) {
  CATUnicodeString text;
  if (!components) return text;
  for (TYPMapCATUnicodeStringPVoidIterator it = components->beginIterator(); !it.end(); it.next())
    text += rq3vek::print(static_cast<VekComponent*>(it.getObject()), style);
  return text;
}

CATUnicodeString RQ3CAAVekSession::printDocuments(int style) {
  return printRegistered(getDocuments(), style);
}

CATUnicodeString RQ3CAAVekSession::printFiles(int style) { return printRegistered(getFiles(), style); }

CATUnicodeString RQ3CAAVekSession::printItems(int style) { return printRegistered(getItems(), style); }

CATUnicodeString RQ3CAAVekSession::printWorkspaces(int style) {
  CATUnicodeString text;
  TYPVectorPRQ3CAAVekWorkSpace* workSpaces = nullptr;
  getOrderedWorkSpaces(workSpaces, 1);
  for (int i = 0; workSpaces && i < workSpaces->size(); ++i) text += (*workSpaces)[i]->print(style);
  // Only the vector is freed; the work spaces in it stay with the session.
  delete workSpaces;
  return text;
}

// Both styles give the session first, then files, documents, items and work spaces. Style 0 adds
// headings and a closing rule, while style 1 wraps the parts in one XML document.
CATUnicodeString RQ3CAAVekSession::printAll(int style) {
  CATUnicodeString text;
  if (style == 0) {
    text += heading("SESSION") + print(0);
    text += heading("FILES") + printFiles(0);
    text += heading("DOCUMENTS") + printDocuments(0);
    text += heading("ITEMS") + printItems(0);
    text += heading("WORKSPACES") + printWorkspaces(0);
    text += CATUnicodeString(std::string(kLineWidth, '_').c_str());
    return text;
  }
  if (style != 1) return "unknown style";
  text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += "<Project Xml_structure=\"simple\">\n";
  text += "<Models>\n";
  text += print(1) + printFiles(1) + printDocuments(1) + printItems(1) + printWorkspaces(1);
  text += "</Models>\n";
  text += "</Project>\n";
  return text;
}

// Writes the XML dump to the temporary directory. A suffix of "a" gives a name ending in
// "printAll_a.xml", and a later call with the same suffix overwrites that file.
long RQ3CAAVekSession::printXml(CATUnicodeString suffix) {
  EMHOperation trace(_CteCLASS_NAME, "printXml");
  // The session's own environment manager comes first, with the shared instance as the fallback.
  ENVManager* configuration = _p_env_manager ? _p_env_manager : ENVManager::getInstance();
  const CATUnicodeString path =
      configuration->getTempDirectory() + "RQ3CAAVekSession_printAll_" + suffix + ".xml";
  FILE* stream = win_fopen(path.CastToCharPtr(), "w");
  // A file that cannot be opened ends the dump quietly with 0, before the text is built.
  if (!stream) return trace.end(0L);
  // The bytes have to be UTF-8 because the XML header written by printAll(1) declares that
  // encoding.
  const std::string text = printAll(1).ConvertToUTF8();
  fwrite(text.data(), 1, text.size(), stream);
  fclose(stream);
  return trace.end(0L);
}
