// Dummy parts: part-like files that are empty on disk and that the PDM side
// declares placeholders (their side file ".dat" holds "DummyPart" after the
// tag "<LoadType>"). The singleton remembers every file it found to be one
// until kill(), so that a walk over a structure reads each side file once.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListOfPointers.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATIProduct;

class RQ3CAAToolsDummyPart : public CATBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAToolsDummyPart::"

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

  static RQ3CAAToolsDummyPart* _singleton;
  CATListValCATUnicodeString _known_dummy_files;
};
