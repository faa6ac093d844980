// Files and publication forms of a CATIA-side document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekTestWorld.h"
#include "TYPVectorPRQ3CAAVekFile.h"
#include "TYPVectorPRQ3CAAVekForm.h"
#include "WinError.h"

namespace {

// Checks how a document keeps its files and its publication forms, and how a file reads its name,
// directory and version from a path. Documents and files go to the session, whose release destroys
// them, so a file handed back by a create call has to be registered by the test. Forms are not
// registered, because the document owns them. Lookups go by a name: the default file by one that
// follows the document's current type, a form by its own.
class RQ3CAAVekFileFormTest : public RQ3CAAVekTestWorld {
 protected:
  // Documents and files of the session; its release destroys them.
  static RQ3CAAVekDocument* document(const char* uid, EnumDocumentType type) {
    auto* d = new RQ3CAAVekDocument;
    d->set_UID(uid);
    d->setType(type);
    session()->addSessionDocument(d);
    return d;
  }
  static RQ3CAAVekFile* file(const char* path) {
    auto* f = new RQ3CAAVekFile;
    f->setFrameWorkParameters(path, nullptr, 0, 0);
    session()->addSessionFile(f);
    return f;
  }
  // Returns a std::string, so the expectations compare contents and not pointers.
  static std::string property(VekComponent* c, const char* name) { return text(c->getStringProperty(name)); }
};

TEST_F(RQ3CAAVekFileFormTest, AFileFilledFromItsPath) {
  struct Case {
    const char* path;
    bool broken, nameOnly;
    const char *directory, *name, *version;
  };
  // The version comes from the extension. Known extensions get one spelling whatever the case in
  // the path: "bolt.catpart" gives "CATPart" and "Parts.CATALOG" gives "catalog". An unknown one
  // such as "xlsx" stays as it is, and a name without a dot gives "". A name-only file has no
  // directory, yet "Sheet.1" still yields version "1". A broken file loses only its name, which
  // becomes "ERROR".
  const Case cases[] = {
      {"C:\\cad\\bolt.catpart", false, false, "C:\\cad", "bolt.catpart", "CATPart"},
      {"C:\\cad\\Top.CATProduct", false, false, "C:\\cad", "Top.CATProduct", "CATProduct"},
      {"C:\\cad\\Parts.CATALOG", false, false, "C:\\cad", "Parts.CATALOG", "catalog"},
      {"C:\\cad\\sizes.xlsx", false, false, "C:\\cad", "sizes.xlsx", "xlsx"},
      {"C:\\cad\\README", false, false, "C:\\cad", "README", ""},
      {"Sheet.1", false, true, "", "Sheet.1", "1"},
      {"C:\\cad\\Gone.CATPart", true, false, "C:\\cad", "ERROR", "CATPart"},
  };
  for (const Case& c : cases) {
    // A fresh file for each case, so no property can be left over from the case before. It is not
    // registered and ends with the loop pass.
    RQ3CAAVekFile f;
    EXPECT_EQ(f.setFrameWorkParameters(c.path, nullptr, c.broken, c.nameOnly), S_OK) << c.path;
    EXPECT_EQ(text(f.get_UID()), c.path);
    EXPECT_EQ(property(&f, "fullPathName"), c.path);
    EXPECT_EQ(property(&f, "PathName"), c.directory) << c.path;
    EXPECT_EQ(property(&f, "File_Name"), c.name) << c.path;
    EXPECT_EQ(property(&f, "File_Version"), c.version) << c.path;
    EXPECT_TRUE(f.isAKindOf("VekFILE_CLASSNAME"));
  }
}

TEST_F(RQ3CAAVekFileFormTest, TheDefaultFileIsFiledUnderTheReferenceNameOfTheCurrentType) {
  RQ3CAAVekDocument* part = document("C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
  RQ3CAAVekFile* found = nullptr;
  // Setting the type makes no file, so the lookup fails until createDefaultFile has run.
  EXPECT_EQ(part->getDefaultFile(found), E_FAIL);
  RQ3CAAVekFile* made = nullptr;
  EXPECT_EQ(part->createDefaultFile("C:\\cad\\Bolt.CATPart", made, 0), S_OK);
  session()->addSessionFile(made);
  EXPECT_EQ(made->getLinkedDocument(), part);
  // The part type files its default under "catpart", and getDefaultFile looks under that same
  // name.
  EXPECT_NE(part->getLinkedFiles("catpart"), nullptr);
  EXPECT_EQ(part->getDefaultFile(found), S_OK);
  EXPECT_EQ(found, made);
  // Another type looks under another name.
  part->setType(DOCUMENT_TYPE_CATDRAWING);
  EXPECT_EQ(part->getDefaultFile(found), E_FAIL);
  // The failed lookup also clears the pointer, which still held the file found before.
  EXPECT_EQ(found, nullptr);
  // A broken document's file has no name.
  RQ3CAAVekDocument* gone = document("C:\\cad\\Gone.CATPart", DOCUMENT_TYPE_NONE);
  // The earlier file already belongs to the session, so its pointer can be reused. The last
  // argument marks the file as broken, and a document without a type files it under "unknown".
  gone->createDefaultFile("C:\\cad\\Gone.CATPart", made, 1);
  session()->addSessionFile(made);
  EXPECT_NE(gone->getLinkedFiles("unknown"), nullptr);
  EXPECT_EQ(property(made, "File_Name"), "ERROR");
}

TEST_F(RQ3CAAVekFileFormTest, DesignTableAndSheetFiles) {
  RQ3CAAVekDocument* part = document("C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
  TYPVectorPRQ3CAAVekFile* files = nullptr;
  // With nothing filed the call still succeeds and hands back a new, empty vector. The caller
  // deletes each vector before asking for the next, since the pointer is overwritten.
  EXPECT_EQ(part->getDesignTableFiles(files), S_OK);
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->size(), 0);
  delete files;

  RQ3CAAVekFile* table = nullptr;
  part->createDesignTableFile("C:\\cad\\sizes.xls", table);
  session()->addSessionFile(table);
  EXPECT_EQ(table->getLinkedDocument(), nullptr);  // no way back to the document
  // One call accounts for both matches in the journal.
  EXPECT_EQ(count(xmlJournal(), "RQ3CAAVekDocument::CreateDesignTableFile"), 2);
  // The same path under the same name is filed once; a design-table document
  // filed under that name is no file.
  part->addDesignTableFile(table);
  part->addDesignTable("sizes", "C:\\cad\\sizes2.xls");
  part->getDesignTableFiles(files);
  // createDesignTableFile had already filed the table, so the addDesignTableFile call above is the
  // duplicate.
  ASSERT_EQ(files->size(), 1);
  EXPECT_EQ((*files)[0], table);
  delete files;

  RQ3CAAVekFile* sheet = new RQ3CAAVekFile;
  sheet->setFrameWorkParameters("Sheet.1", nullptr, 0, 1);
  session()->addSessionFile(sheet);
  part->addSheetFile(sheet);
  part->getSheetFiles(files);
  // Sheets are listed apart from design tables: the table is still filed in this document but does
  // not show up here.
  ASSERT_EQ(files->size(), 1);
  EXPECT_EQ((*files)[0], sheet);
  delete files;
}

TEST_F(RQ3CAAVekFileFormTest, PublicationFormsMadeOnceWithTheirSolids) {
  RQ3CAAVekDocument* part = document("C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
  // Here the caller supplies the vector, unlike the file getters, which allocate one.
  TYPVectorPRQ3CAAVekForm forms;
  EXPECT_EQ(part->getPublicationForms(forms), S_OK);
  EXPECT_EQ(forms.size(), 0);

  RQ3CAAVekForm* face = nullptr;
  EXPECT_EQ(part->createPublicationForm("Face.1", face), S_OK);
  ASSERT_NE(face, nullptr);
  RQ3CAAVekForm* again = nullptr;
  // Asking again for a known name gives back the existing form, so the journal records a single
  // creation.
  part->createPublicationForm("Face.1", again);
  EXPECT_EQ(again, face);
  EXPECT_EQ(count(xmlJournal(), "Creating new form with name [Face.1]"), 1);
  EXPECT_EQ(text(face->get_UID()), "Face.1");
  EXPECT_EQ(property(face, "VekFRM_PROPERTY_NAME"), "Face.1");
  EXPECT_EQ(property(face, "VekFORM_PROPERTY_TYPE_FORM"), "catpublication");
  EXPECT_TRUE(face->getBooleanProperty("VekFRM_PROPERTY_EXISTING_PUBLICATION"));
  RQ3CAAVekDocument* parent = nullptr;
  face->getPublicationDocument(parent);
  EXPECT_EQ(parent, part);

  face->addSolidName("PartBody", "Pad.1");
  face->addSolidName("PartBody", "Pad.2");
  face->addSolidName("Body.2", "Pocket.1");
  TYPVectorCATUnicodeString* solids = nullptr;
  face->getSolidNames(solids);
  // The list alternates body and solid names and keeps one solid for each body, the first. "Pad.2"
  // is dropped because PartBody already has "Pad.1".
  EXPECT_EQ(texts(solids), (std::vector<std::string>{"PartBody", "Pad.1", "Body.2", "Pocket.1"}));
  face->setPublicationTimeStamp("1709635327");
  CATUnicodeString stamp;
  face->getPublicationTimeStamp(stamp);
  EXPECT_EQ(text(stamp), "1709635327");

  RQ3CAAVekForm* edge = nullptr;
  part->createPublicationForm("Edge.3", edge);
  RQ3CAAVekForm* found = nullptr;
  part->getPublicationForm("Edge.3", found);
  EXPECT_EQ(found, edge);
  // An unknown name sets the pointer to null, which held the edge form until now.
  part->getPublicationForm("Vertex.9", found);
  EXPECT_EQ(found, nullptr);
  forms.push_back(face);  // emptied first
  // Were the vector not emptied, the face pushed beforehand would make three entries instead of
  // two.
  part->getPublicationForms(forms);
  ASSERT_EQ(forms.size(), 2);
  // The order of the forms is not fixed, so either one is accepted.
  EXPECT_TRUE((forms[0] == face && forms[1] == edge) || (forms[0] == edge && forms[1] == face));

  // A form made by hand joins under its type; the document owns it from then on.
  RQ3CAAVekDocument* drawing = document("C:\\cad\\Plan.CATDrawing", DOCUMENT_TYPE_CATDRAWING);
  auto* loose = new RQ3CAAVekForm;
  // The name given here is the one getPublicationForm finds the form by.
  loose->setFrameWorkParametersForPublication("Loose");
  drawing->addPublicationForm(loose);
  drawing->getPublicationForm("Loose", found);
  EXPECT_EQ(found, loose);
}

}  // namespace
