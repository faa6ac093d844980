// Dummy parts: part-like files that are empty on disk and that the PDM side
// declares placeholders (their side file ".dat" holds "DummyPart" after the
// tag "<LoadType>"). The singleton remembers every file it found to be one
// until kill(), so that a walk over a structure reads each side file once.
// While a FileTestsKept lives, the file test also asks the disk only once per
// file, and a side file is read once: a work-space build reads the files but
// nothing writes them meanwhile.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListOfPointers.h"
#include "CATUnicodeString.h"
#include "UTILTextsByAddress.h"
#include "WinTypes.h"

class CATDocument;
class CATIProduct;

class RQ3CAAToolsDummyPart : public CATBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAToolsDummyPart::"

  // While one lives (they nest), what the disk said of a file is kept and the
  // file test of that file is answered from it, with the same journal lines;
  // the instance look-up keeps a root as well (getInstanceInFirstProductParent).
  class FileTestsKept {
   public:
    FileTestsKept();
    ~FileTestsKept();
    FileTestsKept(const FileTestsKept&) = delete;
    FileTestsKept& operator=(const FileTestsKept&) = delete;
  };
  // The outermost FileTestsKept alive, told apart from every earlier one; 0 when
  // none. The mask look-up keeps the session's manager for that long.
  // Inline: every kept look-up asks it.
  static unsigned keptScope() { return _kept_scopes > 0 ? _kept_scope_id : 0; }

  static RQ3CAAToolsDummyPart* getInstance();
  // Releases the singleton (and what it knows); always 0.
  static long kill();

  // Do nothing; 0.
  static long initClassVariables();
  static long releaseClassVariables();

  // The file test: an empty file whose side file says "DummyPart" (during an
  // import or a spreadsheet creation: an empty CATPart, model, CATShape or jt).
  unsigned char isAFileDummyPart(const CATUnicodeString& fullFileName);
  // The known files first, then the file test.
  unsigned char isADummyPart(const CATUnicodeString& fullFileName);
  // The product's document (for a foreign component of a CATProduct, the file
  // of its master shape representation); the known files answer first when
  // useKnownList is set.
  unsigned char isADummyPart(CATIProduct* product, unsigned char useKnownList);
  // The same, with the product's document as the test found it (null when the
  // product has no linkable reference), for a caller that asks next.
  unsigned char isADummyPart(CATIProduct* product, unsigned char useKnownList, CATDocument*& document);
  // The same for a product whose document and file name the caller has from
  // RQ3CAAToolsCommon::getDocumentFileName (which succeeded).
  unsigned char isADummyPart(CATIProduct* product, unsigned char useKnownList, CATDocument* document,
                             const CATUnicodeString& fullFileName);
  // While a FileTestsKept lives: the lines a side file gave when it was read
  // there (null before), and the keeping of them (nothing outside one).
  static const CATListValCATUnicodeString* keptSideFile(const CATUnicodeString& path);
  static void keepSideFile(const CATUnicodeString& path, const CATListValCATUnicodeString& lines);
  // A bare file name is looked for in the files directory; always 0.
  long listOfFilesContainsADummyPart(const CATListValCATUnicodeString& files, unsigned char& found);
  // Objects that are no product are skipped; always 0.
  long selectionContainsADummyPart(const CATListPtrCATBaseUnknown& objects, unsigned char& found);

 protected:
  RQ3CAAToolsDummyPart();
  virtual ~RQ3CAAToolsDummyPart();

 private:
  RQ3CAAToolsDummyPart(const RQ3CAAToolsDummyPart&) = delete;
  RQ3CAAToolsDummyPart& operator=(const RQ3CAAToolsDummyPart&) = delete;

  // What the disk said of one file; a side file not read yet is unknown.
  struct DiskFacts {
    enum Size : unsigned char { kSizeFailed, kEmpty, kNotEmpty } size = kSizeFailed;
    enum Side : unsigned char { kSideUnknown, kSideFailed, kSideDummy, kSideOther } side = kSideUnknown;
  };

  static RQ3CAAToolsDummyPart* _singleton;
  static int _kept_scopes;
  static unsigned _kept_scope_id;
  CATListValCATUnicodeString _known_dummy_files;
  // By the name's 8-bit text, looked up without copying it (once per instance of a build).
  struct NameText {
    static std::string_view of(const CATUnicodeString& name) { return name.CastToCharPtr(); }
    size_t operator()(const CATUnicodeString& name) const { return std::hash<std::string_view>()(of(name)); }
    bool operator()(const CATUnicodeString& a, const CATUnicodeString& b) const { return of(a) == of(b); }
  };
  std::unordered_map<CATUnicodeString, DiskFacts, NameText, NameText> _kept_facts;
  // The file last looked up in _kept_facts: the tests of one instance follow each other.
  CATUnicodeString _last_kept_name;
  DiskFacts* _last_kept_facts = nullptr;
  // The same facts by the address of a held name: a build passes a document's
  // name again at each of its instances, neither hashed nor compared then.
  UTILTextsByAddress<DiskFacts*, 256> _kept_facts_by_address;
  DiskFacts& keptFacts(const CATUnicodeString& fullFileName);
  std::unordered_map<CATUnicodeString, CATListValCATUnicodeString, NameText, NameText> _kept_side_files;
};
