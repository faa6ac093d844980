// A linked file's model document: by the registry's key, else by each
// document's own path, case and the kind of separator aside.
#include <gtest/gtest.h>

#include <string>

#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekTestWorld.h"
#include "workspace-builder/RQ3CAAVekLinkSearch.h"

namespace {

class RQ3CAAVekLinkSearchTest : public RQ3CAAVekTestWorld {
 protected:
  static CATUnicodeString utf8(const char* text) {
    CATUnicodeString out;
    out.BuildFromUTF8(std::string(text));
    return out;
  }
  static RQ3CAAVekDocument* document(const char* uid, const CATUnicodeString& path) {
    auto* d = new RQ3CAAVekDocument;
    d->set_UID(uid);
    d->setFullPathName(path);
    session()->addSessionDocument(d);
    return d;
  }
};

TEST_F(RQ3CAAVekLinkSearchTest, AFileIsFoundByTheDocumentThatNamesIt) {
  RQ3CAAVekDocument* part = document("doc-part", "C:\\Work\\Bracket.CATPart");
  RQ3CAAVekDocument* product = document("doc-product", "C:\\Work\\Bracket.CATProduct");
  RQ3CAAVekDocument* accented = document("doc-accented", utf8("C:\\W\xc3\xb6rk\\\xc3\x89t\xc3\xa9.CATPart"));
  // Omega has no 8-bit form: the text is held as UTF-16.
  RQ3CAAVekDocument* wide = document("doc-wide", utf8("C:\\\xce\xa9mega\\Shaft.CATPart"));
  struct Case {
    const char* what;
    CATUnicodeString path;
    RQ3CAAVekDocument* expected;
  };
  const Case cases[] = {
      {"the registry's key", "doc-part", part},
      {"its own path", "C:\\Work\\Bracket.CATPart", part},
      {"another case and forward slashes", "c:/work/bracket.catpart", part},
      {"the other document of the same name", "C:/WORK/BRACKET.CATPRODUCT", product},
      {"one character short", "C:\\Work\\Bracket.CATPar", nullptr},
      {"one plain character apart", "C:\\Work\\Bracket.CATPaxt", nullptr},
      {"a question mark where the path has a dot", "C:\\Work\\Bracket?CATPart", nullptr},
      {"accented letters in the other case", utf8("c:/w\xc3\x96rk/\xc3\xa9t\xc3\x89.catpart"), accented},
      {"an accented letter apart", utf8("C:\\W\xc3\xb6rk\\\xc3\x88t\xc3\xa9.CATPart"), nullptr},
      {"UTF-16 text in another case", utf8("c:/\xce\xa9MEGA/shaft.catpart"), wide},
      // Omega's small letter is no case of it for the file system's comparison.
      {"a letter without the 8-bit form apart", utf8("C:\\\xcf\x89mega\\Shaft.CATPart"), nullptr},
      {"a question mark for a letter without the 8-bit form", "C:\\?mega\\Shaft.CATPart", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(rq3vek::documentOfFile(session(), c.path), c.expected) << c.what;
}

}  // namespace
