// Catalog chapters and descriptions, product publications, multi-model links
// and the search language of the model, and what the document files keep of
// them.
#include <string>
#include <vector>

#include "CATCreateInstance.h"
#include "CATICatalogChapter.h"
#include "CATICatalogChapterFactory.h"
#include "CATICatalogDescription.h"
#include "CATIContainer.h"
#include "CATIIniSearchCriterion.h"
#include "CATIIniSearchServices.h"
#include "CATILinkableObject.h"
#include "CATIPrdObjectPublisher.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "CATSettingsStandIn.h"
#include "ModelTest.h"

namespace {

// Builds small sessions on disk with SessionBuilder and looks at them through the public
// interfaces. Where a test is about what the files keep, reopened() saves a copy and loads it into
// a fresh session, and the same questions are asked again. described() turns a chapter into plain
// strings, so a whole chapter is compared at once.
class CatalogAndLinksTest : public ModelTest {
 protected:
  // Saves the document under a new name, ends the session and opens the copy alone.
  CATDocument* reopened(CATDocument* document, const std::string& name) {
    const std::string copy = dir() + "/" + name;
    // EXPECT is used because ASSERT can only stand in a function that returns void. After a
    // failure here the helper still runs to its end.
    EXPECT_EQ(CATDocumentServices::SaveAs(*document, copy.c_str()), S_OK);
    // The old session ends here, so a test goes on with the returned document and not with
    // pointers it took before.
    catmodel::reset();
    CATSession* session = nullptr;
    EXPECT_EQ(Create_Session("again", session), S_OK);
    CATDocument* d = nullptr;
    EXPECT_EQ(CATDocumentServices::OpenDocument(copy.c_str(), d), S_OK);
    return d;
  }
  static CATICatalogChapter_var rootChapter(CATDocument* catalog) {
    auto* container = static_cast<CATIContainer*>(catalog->GetRootContainer("CATIContainer"));
    CATICatalogChapterFactory_var factory = CATBaseUnknown_var(container);
    // The factory handle holds its own count, so the counted container can be released before the
    // factory is used.
    if (container) container->Release();
    CATICatalogChapter* chapter = nullptr;
    // A document that is not a catalog gives no factory, and the caller gets an empty handle.
    if (!factory || FAILED(factory->GetRootChapter(chapter))) return CATICatalogChapter_var();
    CATICatalogChapter_var handle(chapter);
    chapter->Release();
    return handle;
  }
  // Each description of the chapter: "<name>|<kind>|<document name>|<object's document or ->".
  static std::vector<std::string> described(const CATICatalogChapter_var& chapter) {
    std::vector<std::string> out;
    CATListValCATBaseUnknown_var* list = nullptr;
    if (!chapter || FAILED(chapter->ListDescriptions(list))) return out;
    // These lists count from 1.
    for (int i = 1; i <= list->Size(); ++i) {
      CATICatalogDescription_var d = (*list)[i];
      CATUnicodeString file;
      d->GetDocumentName(file);
      CATBaseUnknown* object = nullptr;
      d->GetObject(object);
      // When the description's object can't be reached, the pointer is null and so is the handle;
      // the last part of the text then becomes "-".
      CATILinkableObject_var link = CATBaseUnknown_var(object);
      if (object) object->Release();
      // HasNoDocument is asked first, so a description made of keywords alone is never reported as
      // a chapter or an object.
      std::string kind = d->HasNoDocument() ? "keywords" : d->IsChapterDescription() ? "chapter" : "object";
      // Each text has three parts: the kind, the stored document name and the display name of the
      // object's document, as in "keywords||-" when there is neither document nor object.
      out.push_back(kind + "|" + text(file) + "|" +
                    (!!link && link->GetDocument() ? text(link->GetDocument()->DisplayName()) : "-"));
    }
    // The list belongs to the caller, the descriptions to their handles.
    delete list;
    return out;
  }
};

TEST_F(CatalogAndLinksTest, ACatalogsChaptersDescribeObjectsOfLoadedDocuments) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  bolt.feature("Pad", "Pad.1");
  auto& nut = b.part("Nut.CATPart");
  auto& other = b.document("Other.catalog");
  auto& far = other.chapter("Far");
  auto& catalog = b.document("Parts.catalog");
  auto& root = catalog.chapter("Root");
  auto& sub = catalog.chapter("Sub");
  root.describes("Bolt", bolt)
      .describes("Pad", bolt, "Pad.1")
      .describes("Nut", nut)
      .describesChapter("Sub", sub);
  // The harder cases: a chapter of another catalog, a feature name the part doesn't have, and
  // keywords without any document.
  root.describesChapter("Far", far).describes("Missing", bolt, "Nothing").keywords("K");
  // Only the catalog and the bolt are opened. Nut.CATPart and Other.catalog stay unloaded, which
  // gives their descriptions a document name but no object.
  b.open(catalog).open(bolt).build();

  CATDocument* parts = b.document(catalog);
  // The entries stand in the order in which they were described. The sixth ends in "-" although
  // Bolt.CATPart is loaded, because the part has no feature called "Nothing".
  const std::vector<std::string> expected{"object|" + bolt.storageName() + "|Bolt.CATPart",
                                          "object|" + bolt.storageName() + "|Bolt.CATPart",
                                          "object|" + nut.storageName() + "|-",
                                          "chapter|" + text(parts->StorageName()) + "|Parts.catalog",
                                          "chapter|" + other.storageName() + "|-",
                                          "object|" + bolt.storageName() + "|-",
                                          "keywords||-"};
  EXPECT_EQ(described(rootChapter(parts)), expected);
  // The factory answers for catalogs only.
  auto* container = static_cast<CATIContainer*>(b.document(bolt)->GetRootContainer("CATIContainer"));
  EXPECT_EQ(CATICatalogChapterFactory_var(CATBaseUnknown_var(container)).get(), nullptr);
  container->Release();

  CATDocument* copy = reopened(parts, "Copy.catalog");
  CATICatalogChapter_var again = rootChapter(copy);
  ASSERT_NE(again.get(), nullptr);
  EXPECT_EQ(text(again->GetChapterName()), "Root");
  std::vector<std::string> kept = described(again);
  // An ASSERT, because the lines below index into the list.
  ASSERT_EQ(kept.size(), expected.size());
  // The entry for Sub points into its own catalog, so its document name must have become that of
  // the copy and not stayed with the first file.
  EXPECT_EQ(kept[3], "chapter|" + text(copy->StorageName()) + "|Copy.catalog");
  EXPECT_EQ(kept[6], "keywords||-");
}

TEST_F(CatalogAndLinksTest, PublicationsAreReachedThroughTheReferenceOrAsLastSeen) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& pad = bolt.feature("Pad", "Pad.1").timeStamp(1234);
  // Three publications: one of a feature, one of the part feature, and "Gone", which has no object
  // behind it.
  bolt.root().publication("Face", pad).publication("Part", bolt.partFeature()).publication("Gone");
  auto& top = b.product("Top.CATProduct");
  // The instance is loaded for visualisation only, so the bolt's features are not there at first.
  top.instance(bolt).visualisation();
  b.build();
  CATIPrdObjectPublisher_var publisher = CATBaseUnknown_var(catmodel::findProduct(b.document(top), "Bolt.1"));
  ASSERT_NE(publisher.get(), nullptr);
  CATListValCATUnicodeString names;
  // "Gone" is counted too: a publication is listed whether or not its object can be reached.
  EXPECT_EQ(publisher->ListPublications(names), 3);
  CATBaseUnknown* object = nullptr;
  ASSERT_EQ(publisher->GetDirectObject("Face", object), S_OK);
  EXPECT_EQ(CATISpecObject_var(CATBaseUnknown_var(object)).get(), nullptr);  // only the cgr's geometry
  object->Release();

  CATDocument* part = nullptr;
  // Opened directly, the part comes with its features, and the copy can then be saved from the
  // full document.
  ASSERT_EQ(CATDocumentServices::OpenDocument(bolt.storageName().c_str(), part), S_OK);
  CATDocument* copy = reopened(part, "Copy.CATPart");
  // The empty path stands for the root product of the document.
  publisher = CATBaseUnknown_var(catmodel::findProduct(copy, ""));
  ASSERT_EQ(publisher->GetDirectObject("Face", object), S_OK);
  CATISpecObject_var face = CATBaseUnknown_var(object);
  object->Release();
  ASSERT_NE(face.get(), nullptr);
  EXPECT_EQ(text(face->GetName()), "Pad.1");
  // The time stamp set through the builder has to survive saving and opening.
  EXPECT_EQ(face->GetTimeStamp(), 1234);
  ASSERT_EQ(publisher->GetDirectObject("Part", object), S_OK);
  object->Release();
  // A publication without an object and a name never published fail in the same way.
  EXPECT_EQ(publisher->GetDirectObject("Gone", object), E_FAIL);
  EXPECT_EQ(publisher->GetDirectObject("Unknown", object), E_FAIL);
  // The pointer held the released object of "Part" before the two failing calls; null shows that a
  // failed call clears it.
  EXPECT_EQ(object, nullptr);
}

TEST_F(CatalogAndLinksTest, ALinkLoadsItsContextAndLetsItGoWhenItIsRemoved) {
  catmodel::SessionBuilder b(dir());
  auto& context = b.part("Skeleton.CATPart");
  auto& part = b.part("Bracket.CATPart");
  part.multiModelLink(context, {"Axis"});
  // Only the part is opened, so the skeleton it links to is not loaded yet.
  b.open(part).build();
  CATISpecAttrAccess_var repository =
      CATBaseUnknown_var(catmodel::findFeature(b.document(part), "Repository.1"));
  ASSERT_NE(repository.get(), nullptr);
  CATListValCATBaseUnknown_var* keys = repository->ListAttrKeys();
  ASSERT_NE(keys, nullptr);
  std::vector<std::string> names;
  // The loop also fixes the order of the keys, as the names are compared as a list.
  for (int i = 1; i <= keys->Size(); ++i) names.push_back(text(CATISpecAttrKey_var((*keys)[i])->GetName()));
  delete keys;
  EXPECT_EQ(names, (std::vector<std::string>{"Context", "Inputs"}));

  CATISpecAttrKey* key = repository->GetAttrKey("Context");
  // With 4 the link answers only if its document is already loaded, so nothing comes back and
  // nothing is loaded.
  EXPECT_EQ(repository->GetExternalObject(key, 4), nullptr);
  EXPECT_EQ(repository->GetExternalObject(key, 2), nullptr);  // no partial loading here
  // With 0 the link loads its document, which is what the two calls above did not do.
  CATILinkableObject* target = repository->GetExternalObject(key, 0);
  ASSERT_NE(target, nullptr);
  CATDocument* loaded = target->GetDocument();
  // The test gives its count back, so that from here on it is the resolved link that keeps the
  // document.
  target->Release();
  ASSERT_NE(loaded, nullptr);
  // The link keeps it while it is resolved, but not against its removal.
  EXPECT_EQ(CATDocumentServices::Remove(*loaded), S_OK);
  EXPECT_EQ(catmodel::findDocument(context.storageName()), nullptr);
  // The link must not hand out the removed document, and asking with 4 must not load it again.
  EXPECT_EQ(repository->GetExternalObject(key, 4), nullptr);
  key->Release();
}

// A drawing's views are features of its root container, each linking the
// document it shows; with "Load referenced documents" off the drawing opens
// alone, and resolving a view's link loads the document and keeps it.
TEST_F(CatalogAndLinksTest, ADrawingOpenedWithoutItsReferencesLoadsThemThroughItsViewsLinks) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& drawing = b.document("Bolt.CATDrawing");
  drawing.sheet("Sheet.1").view("Front view").shows(bolt);
  b.build();
  // Ends the session that built the files, so the bolt is not still loaded from there.
  catmodel::reset();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("alone", session), S_OK);
  catsettings::setFolder(dir() + "/settings");
  // The setting has to be stored before OpenDocument is called, or the bolt would be loaded along
  // with the drawing.
  catsettings::Builder("GeneralDocument").shortValue("LoadReferencedDocuments", 0).build();
  CATDocument* opened = nullptr;
  ASSERT_EQ(CATDocumentServices::OpenDocument(drawing.storageName().c_str(), opened), S_OK);
  EXPECT_EQ(catmodel::findDocument(bolt.storageName()), nullptr);

  auto* container = static_cast<CATIContainer*>(opened->GetRootContainer("CATIContainer"));
  ASSERT_NE(container, nullptr);
  CATListValCATBaseUnknown_var* members = nullptr;
  // The drawing has one view, so exactly one feature is expected in its root container.
  ASSERT_EQ(container->ListMembersHere("CATISpecObject", members), S_OK);
  container->Release();
  ASSERT_NE(members, nullptr);
  ASSERT_EQ(members->Size(), 1);
  // The handle is taken before the list is deleted and keeps the view alive afterwards.
  CATISpecAttrAccess_var view = (*members)[1];
  delete members;
  ASSERT_NE(view.get(), nullptr);
  CATISpecAttrKey* key = view->GetAttrKey("ShownDocument");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(view->GetType(key), tk_external);
  // First asked with 4, to show that the bolt is still not loaded; the call with 0 below then
  // loads it.
  EXPECT_EQ(view->GetExternalObject(key, 4), nullptr);
  CATILinkableObject* target = view->GetExternalObject(key, 0);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetDocument(), catmodel::findDocument(bolt.storageName()));
  target->Release();
  // Resolved, the link keeps the shown document through the session's clean-ups.
  CATDocument* other = nullptr;
  // Creating a document gives the session a chance to drop what nothing holds. The target was
  // released above, so only the view's link can keep the bolt.
  ASSERT_EQ(CATDocumentServices::New("CATPart", other), S_OK);
  EXPECT_NE(catmodel::findDocument(bolt.storageName()), nullptr);
  key->Release();
  // Puts the settings back, so that the next test doesn't open its drawings without their
  // references.
  catsettings::reset();
}

// What points to a document, asked of the whole session, follows every change
// of links and agrees with asking document by document.
TEST_F(CatalogAndLinksTest, WhatPointsToADocumentFollowsEachChangeOfLinks) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  auto& nut = b.part("Nut.CATPart");
  auto& skeleton = b.part("Skeleton.CATPart");
  auto& bracket = b.part("Bracket.CATPart");
  // The four kinds of pointer watched here are a multi-model link, instances, a drawing view and,
  // further down, a shape representation.
  bracket.multiModelLink(skeleton, {"Axis"});
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(bolt);
  auto& top = b.product("Top.CATProduct");
  top.instance(sub);
  top.instance(bolt);
  top.instance(bracket);
  auto& drawing = b.document("Top.CATDrawing");
  drawing.sheet("Sheet.1").view("Front view").shows(nut);
  b.open(top).open(drawing).build();
  CATDocument* topDocument = b.document(top);
  CATDocument* boltDocument = b.document(bolt);
  CATDocument* nutDocument = b.document(nut);
  ASSERT_NE(topDocument, nullptr);
  ASSERT_NE(nutDocument, nullptr);
  // Each document's list is the pairwise answer over the session, in load order.
  const auto agrees = [&](const char* step) {
    // The list is fetched again at each step, because steps open and remove documents.
    const CATListPtrCATDocument* all = CATSession::GetPtrSession()->ListDocuments();
    ASSERT_NE(all, nullptr);
    for (int i = 1; i <= all->Size(); ++i) {
      CATDocument* document = (*all)[i];
      std::vector<std::string> scanned;
      // Asks every document in turn whether it points to this one, the slow way that the single
      // question must match in content and order.
      for (int j = 1; j <= all->Size(); ++j)
        if (document->IsPointedBy((*all)[j])) scanned.push_back(text((*all)[j]->DisplayName()));
      // The step and the document are added to the message, since the same check runs after each
      // change.
      EXPECT_EQ(pointing(document), scanned) << step << ": " << text(document->DisplayName());
    }
  };
  agrees("built");
  // Top has a direct instance of the bolt and Sub has another, so both are listed, and Top only
  // once.
  EXPECT_EQ(pointing(boltDocument), (std::vector<std::string>{"Top.CATProduct", "Sub.CATProduct"}));
  EXPECT_EQ(pointing(nutDocument), (std::vector<std::string>{"Top.CATDrawing"}));

  CATIProduct* root = catmodel::findProduct(topDocument, "");
  CATIProduct* nutRoot = catmodel::findProduct(nutDocument, "");
  // The bolt inside Sub becomes a nut. Sub no longer points to the bolt, but Top still does
  // through its own instance.
  ASSERT_EQ(catmodel::findProduct(b.document(sub), "")
                ->ReplaceProduct(catmodel::findProduct(topDocument, "Sub.1/Bolt.1"), nutRoot),
            S_OK);
  agrees("replaced");
  EXPECT_EQ(pointing(boltDocument), (std::vector<std::string>{"Top.CATProduct"}));

  // This call answers 1 on success, unlike its neighbours, which answer S_OK.
  ASSERT_EQ(root->AddShapeRepresentation("CATPart", nutDocument->StorageName(), "Shown"), 1);
  agrees("representation added");
  // The nut is now reached in three ways: Top by the new representation, Sub by the replaced
  // instance and the drawing by its view.
  EXPECT_EQ(pointing(nutDocument),
            (std::vector<std::string>{"Top.CATProduct", "Sub.CATProduct", "Top.CATDrawing"}));
  ASSERT_EQ(root->RemoveShapeRep("Shown"), S_OK);
  agrees("representation removed");

  // A new name: the records that used the old one follow it.
  ASSERT_EQ(CATDocumentServices::SaveAs(*boltDocument, (dir() + "/Bolt-2.CATPart").c_str()), S_OK);
  agrees("saved as");
  // The bolt has a new file name, yet Top must still be found as the document that points to it.
  EXPECT_EQ(pointing(boltDocument), (std::vector<std::string>{"Top.CATProduct"}));

  // A link bound to its document follows the document's name.
  CATISpecAttrAccess_var repository =
      CATBaseUnknown_var(catmodel::findFeature(b.document(bracket), "Repository.1"));
  ASSERT_NE(repository.get(), nullptr);
  CATISpecAttrKey* key = repository->GetAttrKey("Context");
  // Resolving the link binds it to the loaded skeleton; the next steps watch that bond through a
  // new name and a new target.
  CATILinkableObject* linked = repository->GetExternalObject(key, 0);
  ASSERT_NE(linked, nullptr);
  CATDocument* skeletonDocument = linked->GetDocument();
  linked->Release();
  agrees("bound");
  EXPECT_EQ(pointing(skeletonDocument), (std::vector<std::string>{"Bracket.CATPart"}));
  ASSERT_EQ(CATDocumentServices::SaveAs(*skeletonDocument, (dir() + "/Skeleton-2.CATPart").c_str()), S_OK);
  agrees("bound document saved as");
  EXPECT_EQ(pointing(skeletonDocument), (std::vector<std::string>{"Bracket.CATPart"}));
  auto* nutLinkable = query<CATILinkableObject>(nutRoot);
  // The link now leads to the nut, so nothing points to the skeleton any more and Bracket joins
  // those that point to the nut.
  ASSERT_EQ(repository->SetExternalObject(key, nutLinkable), S_OK);
  nutLinkable->Release();
  agrees("linked elsewhere");
  EXPECT_EQ(pointing(skeletonDocument), std::vector<std::string>());

  ASSERT_EQ(CATDocumentServices::Remove(*skeletonDocument), S_OK);
  agrees("removed");
  ASSERT_EQ(root->RemoveProduct(catmodel::findProduct(topDocument, "Sub.1")), S_OK);
  agrees("instance removed");
  // With Sub.1 gone, Sub.CATProduct no longer appears. Left are the bracket's redirected link and
  // the drawing's view.
  EXPECT_EQ(pointing(nutDocument), (std::vector<std::string>{"Bracket.CATPart", "Top.CATDrawing"}));
  key->Release();
}

// A document flattened from a product: in the electrical container, one link
// manager per source, whose result carries the link to it.
TEST_F(CatalogAndLinksTest, AFlattenedDocumentLinksEachSourceThroughALinkManager) {
  catmodel::SessionBuilder b(dir());
  auto& harness = b.product("Harness.CATProduct");
  auto& flat = b.product("Flat.CATProduct");
  flat.flattenedFrom(harness);
  // This source is given only by a path and is not a document of the session.
  flat.flattenedFrom("D:\\gone\\Old.CATProduct");
  b.open(flat).open(harness).build();
  // Finds a link manager by name, takes its result as the carrier and returns the key of the
  // carrier's link. The carrier is handed back as well because the link is read through it, and
  // the caller releases the key.
  auto linkOf = [&](const std::string& manager, CATISpecAttrAccess_var& carrier) {
    CATISpecObject_var feature = CATBaseUnknown_var(catmodel::findFeature(b.document(flat), manager));
    EXPECT_NE(feature.get(), nullptr) << manager;
    // The cast gives this return the same type as the last one, which a lambda without a declared
    // return type needs.
    if (!feature) return static_cast<CATISpecAttrKey*>(nullptr);
    EXPECT_EQ(text(feature->GetType()), "CATSpecXMan");
    CATBaseUnknown* result = feature->GetResult();
    carrier = CATBaseUnknown_var(result);
    if (result) result->Release();
    EXPECT_NE(carrier.get(), nullptr) << manager;
    return !carrier ? nullptr : carrier->GetAttrKey("_Elec_Fmbd_Link");
  };
  CATISpecAttrAccess_var carrier;
  CATISpecAttrKey* key = linkOf("Flattening.1", carrier);
  ASSERT_NE(key, nullptr);
  // Asking with 4 is enough here, because the harness is already open.
  CATILinkableObject* target = carrier->GetExternalObject(key, 4);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetDocument(), b.document(harness));
  target->Release();
  key->Release();
  // The source named only: the link keeps its name and resolves to nothing.
  key = linkOf("Flattening.2", carrier);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(carrier->GetExternalObject(key, 4), nullptr);
  SEQUENCE(octet) storage;
  carrier->GetExternalLinkStorage(key, storage);
  // The storage is raw octets, so the string is built from its length and not up to a first zero.
  const std::string stored(reinterpret_cast<const char*>(storage.data()), storage.length());
  // Only the presence of the path is checked, not the bytes around it.
  EXPECT_NE(stored.find("D:\\gone\\Old.CATProduct"), std::string::npos);
  key->Release();
}

TEST_F(CatalogAndLinksTest, TheSearchLanguageReadsCorrectedValues) {
  CATIIniSearchServices* services = nullptr;
  ASSERT_EQ(CATCreateInstance("CATIniSearchServicesComponent", IID_CATIIniSearchServices,
                              reinterpret_cast<void**>(&services)),
            S_OK);
  CATUnicodeString corrected;
  // Each character that means something to the search language gets an apostrophe in front, the
  // apostrophe itself included: "a+b" becomes "a'+b" and "'x'" becomes "''x''".
  EXPECT_EQ(services->CorrectString("a+b (1)*'x'", corrected), S_OK);
  EXPECT_EQ(text(corrected), "a'+b '(1')'*''x''");
  // The first query takes the corrected value and must give back the plain one. The next two join
  // criteria with "+", which reads as OR, and drop empty ones at the end. The last four are
  // refused: nothing inside, no closing parenthesis, an unknown prefix, and parentheses in a value
  // that were not corrected.
  const struct {
    std::string query;
    bool read;
    std::string transformed;
  } cases[] = {
      {"(CATProductSearch.Product.PartNumber=" + text(corrected) + ")", true,
       "Product.PartNumber=\"a+b (1)*'x'\""},
      {"CATProductSearch.Product.PartNumber=A +CATKnowledgeSearch.DesignTableType.Name=T", true,
       "Product.PartNumber=\"A\" OR DesignTableType.Name=\"T\""},
      {"(CATProductSearch.Product.DefaultRepSource=*\\b.CATPart + +)", true,
       "Product.DefaultRepSource=\"*\\b.CATPart\""},
      {"()", false, ""},
      {"(CATProductSearch.Product.PartNumber=A", false, ""},
      {"(Other.Product.PartNumber=A)", false, ""},
      {"(CATProductSearch.Product.PartNumber=(A))", false, ""},
  };
  for (const auto& c : cases) {
    CATIIniSearchCriterion* criterion = nullptr;
    EXPECT_EQ(SUCCEEDED(services->DecodeStringToCriterion(c.query.c_str(), criterion)), c.read) << c.query;
    // A refused query leaves no criterion, so there is no text to compare and nothing to release.
    if (!criterion) continue;
    CATUnicodeString transformed;
    criterion->GetTransFormatQuery(transformed);
    EXPECT_EQ(text(transformed), c.transformed);
    criterion->Release();
  }
  services->Release();

  // The pointer starts with a value that is not null, so the check below proves that the failing
  // call cleared it.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(CATCreateInstance("UnknownComponent", IID_CATIIniSearchServices, &none), E_FAIL);
  EXPECT_EQ(none, nullptr);
  catmodel::refuseComponent("CATIniSearchEngineComponent");
  EXPECT_EQ(CATCreateInstance("CATIniSearchEngineComponent", IID_CATBaseUnknown, &none), E_FAIL);
  // The refusal lasts until the reset; after it the same component can be created again.
  catmodel::reset();
  EXPECT_EQ(CATCreateInstance("CATIniSearchEngineComponent", IID_CATBaseUnknown, &none), S_OK);
  static_cast<CATBaseUnknown*>(none)->Release();
}

}  // namespace
