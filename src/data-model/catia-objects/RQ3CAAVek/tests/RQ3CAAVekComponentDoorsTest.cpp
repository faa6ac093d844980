// The doors of the session that make items, documents and files without a
// build: a work space read back from the description file, a PDM dataset
// known from its side file, a terminal node of the activate-terminal-nodes
// command and a component file of a catalog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "RQ3CAACache.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPVekLink.h"
#include "VekFile.h"
#include "VekLink.h"
#include "WinError.h"

namespace {

// Calls the session's doors that make model objects without a build and checks what each call
// leaves in the session. A door returns a code and hands its object back through an out parameter;
// the tests then follow the ties from item to document to file, and look the same objects up in
// the session by key. A snapshot of the session's four counts before a repeated call shows whether
// it made something new. Refusals are read from the return code and the system log, reuse and
// conflicts from the XML journal. The catalog fixture further down builds on the same helpers and
// adds side files.
class RQ3CAAVekComponentDoorsTest : public RQ3CAAVekTestWorld {
 protected:
  struct Counts {
    int workSpaces, items, documents, files;
    bool operator==(const Counts& o) const {
      return workSpaces == o.workSpaces && items == o.items && documents == o.documents && files == o.files;
    }
  };
  // A snapshot by value: take it before the call under test and compare it with a fresh one
  // afterwards. Equal counts mean that nothing was added, but not that the objects are the same,
  // so the tests compare pointers as well.
  static Counts counts() {
    RQ3CAAVekSession* s = session();
    return {s->getWorkSpaceCount(), s->getItemCount(), s->getDocumentCount(), s->getFileCount()};
  }
  // The pointer starts as null, so a document without default item gives null here and the caller
  // has to test for it. The return code is dropped; a test that cares about it calls
  // getDefaultItem itself.
  static RQ3CAAVekItem* itemOf(RQ3CAAVekDocument* d) {
    RQ3CAAVekItem* i = nullptr;
    d->getDefaultItem(i);
    return i;
  }
  static RQ3CAAVekDocument* documentOf(RQ3CAAVekItem* i) {
    RQ3CAAVekDocument* d = nullptr;
    i->getItemDefaultDocument(d);
    return d;
  }
  static RQ3CAAVekFile* fileOf(RQ3CAAVekDocument* d) {
    RQ3CAAVekFile* f = nullptr;
    d->getDefaultFile(f);
    return f;
  }
  static RQ3CAAVekDocument* sessionDocument(const std::string& key) {
    RQ3CAAVekDocument* d = nullptr;
    session()->getSessionDocument(key.c_str(), d);
    return d;
  }
  static std::string textOf(VekComponent* c, const char* name) { return text(c->getStringProperty(name)); }
  // Reads a reference count without changing it: Release returns the count left after it has
  // undone the AddRef. With 3 references the count goes to 4 and back, and 3 is returned. The
  // object must be alive when this is called.
  static ULONG references(CATBaseUnknown* object) {
    object->AddRef();
    return object->Release();
  }
  // The exact log record of a failed inner call, with the door that made the call and the error
  // number 2003. The refusal tests count it in the system log, so a changed wording there makes
  // them fail.
  static std::string failed(const std::string& door, const std::string& call) {
    return record("RQ3CAAVekSession::" + door, 2003, "Failed call : " + call);
  }
};

TEST_F(RQ3CAAVekComponentDoorsTest, AWorkSpaceReadBackGetsItsItemDocumentAndFileOnce) {
  struct Case {
    EnumDocumentType type;
    const char* uid;
    const char* fileReference;
  };
  // The two cases differ in the type and so in the reference that ties the file to the document: a
  // CATPart's file is found under "catpart", the file of a document without type under "unknown".
  for (const Case& c : {Case{DOCUMENT_TYPE_CATPART, "Bolt.CATPart", "catpart"},
                        Case{DOCUMENT_TYPE_NONE, "notes.txt", "unknown"}}) {
    SCOPED_TRACE(c.uid);
    RQ3CAAVekWorkSpace* ws = nullptr;
    // The same text is passed for the three names, so the work space, its item, its document and
    // its file can be looked up below by one key.
    ASSERT_EQ(session()->createEmptyWorkSpace(c.type, c.uid, c.uid, c.uid, ws), 0);
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(text(ws->get_UID()), c.uid);
    EXPECT_EQ(session()->getWorkSpace(c.uid), ws);
    int index = 0;
    ws->getWorkSpaceIndice(&index);
    EXPECT_EQ(index, -1);  // numbered by no build
    RQ3CAAVekItem* item = nullptr;
    ws->getWorkSpaceItem(item);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(text(item->get_UID()), c.uid);
    RQ3CAAVekDocument* document = nullptr;
    ws->getWorkSpaceDefaultDocument(document);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getType(), c.type);
    EXPECT_EQ(sessionDocument(c.uid), document);
    EXPECT_EQ(documentOf(item), document);
    EXPECT_EQ(itemOf(document), item);
    TYPMapCATUnicodeStringPVoid* files = document->getLinkedFiles(c.fileReference);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->size(), 1);
    RQ3CAAVekFile* file = nullptr;
    session()->getSessionFile(c.uid, file);
    EXPECT_NE(file, nullptr);

    // Asked again: the same work space, nothing made.
    const Counts before = counts();
    RQ3CAAVekWorkSpace* again = nullptr;
    EXPECT_EQ(session()->createEmptyWorkSpace(c.type, c.uid, c.uid, c.uid, again), 0);
    EXPECT_EQ(again, ws);
    EXPECT_TRUE(counts() == before);
    // The journal line carries the UID, so each case finds one line of its own although both cases
    // write to the same journal.
    EXPECT_EQ(count(xmlJournal(), std::string("Workspace with id [") + c.uid + "] exist already"), 1);
  }
}

// One chain of calls on a growing session: a new dataset, a known item revision, a second dataset
// of the same file, one without item revision and one without path. The order matters, because
// later steps rely on the items and documents of the earlier ones and on the number of calls.
TEST_F(RQ3CAAVekComponentDoorsTest, ADatasetKnownFromItsSideFileGetsItsItemDocumentAndFile) {
  const std::string path = "C:\\pdm\\Bolt.CATPart";
  RQ3CAAVekItem* item = nullptr;
  ASSERT_EQ(session()->createLightComponents(path.c_str(), "IR-1", "DS-1", "NR-1", item), 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(text(item->get_UID()), "IR-1");
  EXPECT_EQ(item->getIntegerProperty("MAJ"), 2);
  RQ3CAAVekDocument* document = sessionDocument(path);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(textOf(document, "ShortFileName"), "Bolt.CATPart");
  EXPECT_EQ(textOf(document, "DST_UID"), "DS-1");
  EXPECT_EQ(textOf(document, "NamedRef_UID"), "NR-1");
  EXPECT_EQ(documentOf(item), document);
  EXPECT_EQ(itemOf(document), item);
  RQ3CAAVekFile* file = fileOf(document);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(text(file->get_UID()), path);
  EXPECT_EQ(textOf(file, "File_Name"), "Bolt.CATPart");
  // The tie runs both ways: the document gives its default file and the file gives back its
  // document. The conflict further down is about this second direction, as a file names one linked
  // document.
  EXPECT_EQ(file->getLinkedDocument(), document);

  // A known item revision gives its item and makes nothing.
  Counts before = counts();
  RQ3CAAVekItem* again = nullptr;
  // Path, dataset and named reference are new here, but the item revision IR-1 is known and
  // decides alone. No document or file is made for Other.CATPart, which the equal counts prove.
  EXPECT_EQ(session()->createLightComponents("C:\\pdm\\Other.CATPart", "IR-1", "DS-9", "NR-9", again), 0);
  EXPECT_EQ(again, item);
  EXPECT_TRUE(counts() == before);

  // A second dataset of the same file: its own item, the first one's
  // document and file, and the conflict in the journal.
  RQ3CAAVekItem* second = nullptr;
  ASSERT_EQ(session()->createLightComponents(path.c_str(), "IR-2", "DS-2", "NR-2", second), 0);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, item);
  // Both items now share one document. It was made for DS-1, and the file stays linked to it, so
  // the second dataset gets no file link of its own; the call still returns 0 because the conflict
  // does not block.
  EXPECT_EQ(documentOf(second), document);
  EXPECT_EQ(file->getLinkedDocument(), document);
  EXPECT_EQ(count(xmlJournal(), "Two dataset (DS-2 and DS-1) have same file name " + path), 1);
  EXPECT_EQ(count(xmlJournal(), "Link between dataset DS-2 and file is not created (non-blocking conflict)"),
            1);

  // Without item revision: document and file, no item; without path: the item alone.
  before = counts();
  // Starts as a valid item and not as null, so the null expected below proves that the door
  // cleared the parameter.
  RQ3CAAVekItem* none = item;
  EXPECT_EQ(session()->createLightComponents("C:\\pdm\\Nut.CATPart", "", "DS-3", "", none), 0);
  EXPECT_EQ(none, nullptr);
  ASSERT_NE(sessionDocument("C:\\pdm\\Nut.CATPart"), nullptr);
  EXPECT_EQ(itemOf(sessionDocument("C:\\pdm\\Nut.CATPart")), nullptr);
  // The snapshot was taken again after the second dataset, so the difference is this call alone:
  // one document and one file more, with items and work spaces as before.
  EXPECT_TRUE(counts() == (Counts{before.workSpaces, before.items, before.documents + 1, before.files + 1}));
  RQ3CAAVekItem* alone = nullptr;
  EXPECT_EQ(session()->createLightComponents("", "IR-3", "", "", alone), 0);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(documentOf(alone), nullptr);
  // Five calls up to here: IR-1 twice, IR-2, the one without item revision and the one without
  // path. Each returned 0, the reused item and the conflict included. A call added to this test
  // changes the number.
  EXPECT_EQ(count(xmlJournal(), "RQ3CAAVekSession::createLightComponents returned rc = 0"), 5);
}

// Follows one node, Sub.1/Bolt.1, through both ways of keeping it, chosen by the third argument: 1
// keeps the occurrence, 0 the reference product. Reference counts taken before each way show what
// the session holds and that it gives this back.
TEST_F(RQ3CAAVekComponentDoorsTest, ATerminalNodeIsKeptAsAnOccurrenceOrAsItsReferenceProduct) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(b.part("Bolt.CATPart"), "Bolt.1");
  top.instance(sub, "Sub.1");
  b.build();
  CATIProduct* root = catmodel::findProduct(b.document(top), "");
  CATIProduct* bolt = catmodel::findProduct(b.document(top), "Sub.1/Bolt.1");
  ASSERT_NE(bolt, nullptr);
  const std::string path = at("Bolt.CATPart");
  // Taken before the door is called, so that the hold of the occurrence shows up as exactly one
  // reference more.
  const ULONG boltBefore = references(bolt);

  // As an occurrence: held by the item, named by its instance path.
  ASSERT_EQ(session()->createComponentsForActivateTerminalNodes(bolt, root, 1, "IR-B", "DS-B", "NR-B",
                                                                path.c_str()),
            0);
  RQ3CAAVekItem* item = nullptr;
  session()->getSessionItem("IR-B", item);
  ASSERT_NE(item, nullptr);
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  item->getAbsoluteOccurrences(occurrences);
  ASSERT_NE(occurrences, nullptr);
  ASSERT_EQ(occurrences->size(), 1);
  RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[0];
  // The vector belongs to the caller, the occurrence in it does not: deleting the vector leaves
  // the occurrence usable, and the lines below go on reading it.
  delete occurrences;
  EXPECT_EQ(text(occurrence->get_UID()), text(RQ3CAAVekAbsoluteOccurrence::buildUID(bolt)));
  EXPECT_NE(text(occurrence->get_UID()).find("Sub.1!Bolt.1"), std::string::npos);
  CATIProduct* held = nullptr;
  // The getter lends the product and adds no reference. The count is one above the start after
  // this call and back at the start once the session is released, although nothing is released
  // here for held; a Release by the caller would be one too many.
  occurrence->get_CATIAProduct(held);
  EXPECT_EQ(held, bolt);
  EXPECT_EQ(references(bolt), boltBefore + 1);

  // As a reference: the item's document points to the item named by the
  // reference's part number, holding the node's reference product once.
  CATIProduct_var definition = bolt->GetReferenceProduct();
  const ULONG definitionBefore = references(definition.get());
  // Run twice with the same arguments to show that the link is reused: there is one link
  // afterwards, and the product is held once and not twice.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(session()->createComponentsForActivateTerminalNodes(bolt, root, 0, "IR-B", "DS-B", "NR-B",
                                                                  path.c_str()),
              0);
  }
  RQ3CAAVekItem* referenceItem = nullptr;
  // The two products of the call play different parts. The root, passed second, names this item by
  // its part number Top, while the reference product of the bolt, passed first, is kept as a
  // property on the link.
  session()->getSessionItem("Top", referenceItem);
  ASSERT_NE(referenceItem, nullptr);
  EXPECT_EQ(referenceItem->getIntegerProperty("MAJ"), 0);
  std::unique_ptr<TYPVectorPVekLink> links(documentOf(item)->getGRMItemLinks("CATIA_reference_product"));
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->size(), 1);
  EXPECT_EQ((*links)[0]->get_Secondary(), referenceItem);
  EXPECT_EQ((*links)[0]->getCATIProductProperty("reference_product"), definition.get());
  EXPECT_EQ(references(definition.get()), definitionBefore + 1);
  links.reset();

  // What the session held is given back with it.
  session()->release();
  EXPECT_EQ(references(bolt), boltBefore);
  EXPECT_EQ(references(definition.get()), definitionBefore);
}

TEST_F(RQ3CAAVekComponentDoorsTest, ATerminalNodeWithoutItemOrNodeIsRefused) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  top.instance(b.part("Bolt.CATPart"), "Bolt.1");
  b.build();
  CATIProduct* root = catmodel::findProduct(b.document(top), "");
  const std::string door = "createComponentsForActivateTerminalNodes";
  // No item revision: no item to keep the node with.
  EXPECT_EQ(
      session()->createComponentsForActivateTerminalNodes(root, root, 1, "", "DS", "NR", "C:\\x.CATPart"), 0);
  EXPECT_EQ(count(systemLog(), failed(door, "createLightComponents")), 1);
  // No node, or (as a reference) no reference product.
  EXPECT_EQ(session()->createComponentsForActivateTerminalNodes(nullptr, root, 1, "IR", "DS", "NR",
                                                                "C:\\x.CATPart"),
            E_FAIL);
  EXPECT_EQ(session()->createComponentsForActivateTerminalNodes(root, nullptr, 0, "IR", "DS", "NR",
                                                                "C:\\x.CATPart"),
            E_FAIL);
  // As a reference, an item without document.
  EXPECT_EQ(session()->createComponentsForActivateTerminalNodes(root, root, 0, "IR-ALONE", "", "", ""),
            E_FAIL);
  // One record for each of the three E_FAIL results above. The first call failed one step earlier
  // and is logged under createLightComponents.
  EXPECT_EQ(count(systemLog(), failed(door, "storeProductForActivateTerminalNodes")), 3);
}

class RQ3CAAVekCatalogComponentTest : public RQ3CAAVekComponentDoorsTest {
 protected:
  static std::string sideFile(bool modified, const std::string& more = "") {
    return deliveredRevision(modified, more);
  }
  // Calls the catalog door for a file of the test's folder and checks its return code, with the
  // file name in the failure message. The document is null for a file that is not open in CATIA.
  // On a refusal the result is null, so callers assert on it before they use it.
  RQ3CAAVekItem* component(const std::string& file, CATDocument* document, bool missing, long expected = 0) {
    RQ3CAAVekItem* item = nullptr;
    EXPECT_EQ(session()->createComponentsForCompCatalogSpecific(at(file).c_str(), document, missing, item),
              expected)
        << file;
    return item;
  }
};

TEST_F(RQ3CAAVekCatalogComponentTest, AComponentFileGetsItsItemDocumentAndFileByItsState) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart").lastWritten(kDelivered).sideFile(sideFile(false));
  auto& nut = b.part("Nut.CATPart").lastWritten(kDelivered).sideFile(sideFile(true));
  b.build();
  // The command has to be set before the components are made, since the expected actions depend on
  // it: an unchanged Bolt gets action 0 under command 5 and, in the next test, 1 under command 6.
  saveCommand(5);
  struct Case {
    const char* file;
    CATDocument* document;
    bool missing;
    int modified;
    int action;
  };
  // Modified_Flag and MAJ for each state: unchanged gives 0 and 0, changed 1 and 2, new 3 and 2,
  // missing 0 and 0. A changed and a new file share the action and differ in the flag; an
  // unchanged and a missing one share both and differ in the broken icon.
  const Case cases[] = {
      {"Bolt.CATPart", b.document(bolt), false, 0, 0},
      {"Nut.CATPart", b.document(nut), false, 1, 2},
      {"Pin.CATPart", nullptr, false, 3, 2},  // no side file: new
      {"Gone.CATPart", nullptr, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RQ3CAAVekItem* item = component(c.file, c.document, c.missing);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getBooleanProperty("CatalogComp"));
    EXPECT_FALSE(item->getBooleanProperty("IsDesignTable"));
    RQ3CAAVekDocument* document = documentOf(item);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(sessionDocument(at(c.file)), document);
    unsigned char broken = 0;
    document->isABrokenIcon(broken);
    EXPECT_EQ(broken != 0, c.missing);
    EXPECT_EQ(document->getIntegerProperty("Modified_Flag"), c.modified);
    EXPECT_EQ(document->getIntegerProperty("MAJ"), c.action);
    RQ3CAAVekFile* file = fileOf(document);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(textOf(file, "File_Name"), c.file);
    RQ3CAAVekFile* registered = nullptr;
    // The file is looked up under its own UID and not under the path given to the door, so the
    // check does not depend on how that UID is formed.
    session()->getSessionFile(text(file->get_UID()).c_str(), registered);
    EXPECT_EQ(registered, file);
    if (!c.missing) {
      const std::string file = c.file;
      // The expected part number is the file name up to its first dot, so Bolt.CATPart gives Bolt.
      // It is not checked for the missing file.
      EXPECT_EQ(textOf(item, "Part_Number"), file.substr(0, file.find('.')));
    }
  }

  // Asked again: the item of the session's document; nothing made.
  const Counts before = counts();
  RQ3CAAVekItem* first = itemOf(sessionDocument(at("Bolt.CATPart")));
  EXPECT_EQ(component("Bolt.CATPart", b.document(bolt), false), first);
  EXPECT_TRUE(counts() == before);
  // A document of the session without item is refused.
  auto* lone = new RQ3CAAVekDocument;
  // The UID is the full path the door will ask for, so it finds this document in the session. With
  // no default item set there is no item to hand back, and the door answers E_FAIL instead of
  // making one.
  lone->set_UID(at("Lone.CATPart").c_str());
  session()->addSessionDocument(lone);
  EXPECT_EQ(component("Lone.CATPart", nullptr, false, E_FAIL), nullptr);
}

TEST_F(RQ3CAAVekCatalogComponentTest, TheSaveAsSavesEveryComponentAndADesignTableKeepsItsRows) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart").lastWritten(kDelivered).sideFile(sideFile(false));
  b.build();
  saveCommand(6);
  // Switched off first, so that the enabled state read below can come from nothing but the
  // creation of the component.
  session()->setSaveManagerEnabled(0);
  RQ3CAAVekItem* item = component("Bolt.CATPart", b.document(bolt), false);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(documentOf(item)->getIntegerProperty("MAJ"), 1);
  unsigned char enabled = 0;
  session()->getSaveManagerEnabled(enabled);
  EXPECT_TRUE(enabled);

  // A design table: its sheets with their configuration and checksum side by
  // side; a checksum the side file lacks is an empty one.
  saveCommand(5);
  rq3test::writeFile(at("sizes.txt"), "Size\tLength\nM8\t40\nM10\t50\n");
  // Two sheets and two configurations but one checksum. The three lists are matched by position,
  // so the second checksum is filled with an empty string and the arrays keep the same length of
  // 2.
  rq3test::writeFile(at("sizes.txt.dat"),
                     sideFile(true,
                              "<DT_Sheets>\nS1\nS2\n</DT_Sheets>\n<DT_Cfgs>\n1\n2\n</DT_Cfgs>\n"
                              "<DT_CfgCksums>\nc1\n</DT_CfgCksums>\n"));
  // The document is null, as a text file is not opened in CATIA; the state comes from the side
  // file alone. It says modified, which under command 5 gives the action 2 checked at the end.
  RQ3CAAVekItem* table = component("sizes.txt", nullptr, false);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->getBooleanProperty("IsDesignTable"));
  RQ3CAAVekDocument* document = documentOf(table);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(texts(document->getStringArrayProperty("Sheet")), (std::vector<std::string>{"S1", "S2"}));
  EXPECT_EQ(texts(document->getStringArrayProperty("Cfg")), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(texts(document->getStringArrayProperty("CheckSum")), (std::vector<std::string>{"c1", ""}));
  EXPECT_EQ(document->getIntegerProperty("MAJ"), 2);
}

}  // namespace
