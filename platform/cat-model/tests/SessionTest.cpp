// The session: its life, its extensions through the dictionary, interactive
// opening, and a document made in memory; a script's opening and closing.
#include <algorithm>
#include <string>
#include <vector>

#include "CATDictionary.h"
#include "CATDocumentServices.h"
#include "CATFrmEditor.h"
#include "CATIADocument.h"
#include "CATIADocuments.h"
#include "CATIDocEnvironment.h"
#include "CATIDocId.h"
#include "CATIDocRoots.h"
#include "CATIPrtContainer.h"
#include "CATInit.h"
#include "CATSessionServices.h"
#include "ModelTest.h"

// A code extension of the session, as the customer entry points are.
class ITestSessionHook : public virtual CATBaseUnknown {
  // Pairs with CATImplementInterface after the class; the test then asks for the interface through
  // IID_ITestSessionHook.
  CATDeclareInterface;

 public:
  virtual int Answer() = 0;
};
CATImplementInterface(ITestSessionHook, CATBaseUnknown);

class TestSessionHook : public ITestSessionHook {
  CATDeclareClass;

 public:
  int Answer() override { return 42; }
};
// CATNull names no component to extend. The tie to CATSession is made at run time, by the
// CATDictionaryAdd call in the test.
CATImplementClass(TestSessionHook, CodeExtension, CATBaseUnknown, CATNull);

namespace {

class SessionTest : public ModelTest {};

// The test begins without a session, so the order matters: create, ask, then delete under the same
// identifier.
TEST_F(SessionTest, OneSessionAtATimeAnsweringItsExtensions) {
  EXPECT_EQ(CATSession::GetPtrSession(), nullptr);
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("test session", session), S_OK);
  EXPECT_EQ(GetPtrSession(), session);
  EXPECT_STREQ(session->GetID(), "test session");
  EXPECT_STREQ(session->IsA(), "CATSession");
  // Before the first document the list is a null pointer, not an empty list, so Size() may be
  // asked only once a document exists.
  EXPECT_EQ(session->ListDocuments(), nullptr);
  CATSession* again = nullptr;
  // A refused creation still fills the pointer, with the session already running. A caller has to
  // look at the result, not at the pointer, to know whether it made the session.
  EXPECT_EQ(Create_Session("other", again), E_FAIL);
  EXPECT_EQ(again, session);

  // The entry works by names: component, interface and implementation, with a function that makes
  // the extension. It has to be in place before QueryInterface is asked.
  CATDictionaryAdd("CATSession", "ITestSessionHook", "TestSessionHook",
                   []() -> CATBaseUnknown* { return new TestSessionHook; });
  ITestSessionHook* hook = nullptr;
  ASSERT_EQ(session->QueryInterface(IID_ITestSessionHook, reinterpret_cast<void**>(&hook)), S_OK);
  EXPECT_EQ(hook->Answer(), 42);
  hook->Release();
  // Taken out by class name once the hook is released, so that the test leaves no registration of
  // its own behind.
  CATDictionaryRemoveClass("TestSessionHook");

  // Deletion goes by identifier. A wrong one fails and leaves the session alive, which the next
  // line depends on.
  EXPECT_EQ(Delete_Session("other"), E_FAIL);
  EXPECT_EQ(Delete_Session("test session"), S_OK);
  EXPECT_EQ(GetPtrSession(), nullptr);
}

TEST_F(SessionTest, InteractiveOpenGivesAnEditorOfTheDocument) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bracket.CATPart");
  b.open(b.document("Drawing1.CATDrawing").unsaved()).build();  // the part is not loaded
  // The builder answers null for a document that is not loaded and finds it after Open, so the
  // same call gives the expected value below.
  EXPECT_EQ(b.document(part), nullptr);
  CATFrmEditor* editor = nullptr;
  ASSERT_EQ(GetPtrSession()->Open(path("Bracket.CATPart").c_str(), FALSE, &editor), S_OK);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetDocument(), b.document(part));
  // The drawing is open in the session too, but only the interactive Open has made an editor.
  EXPECT_EQ(catmodel::editors(), std::vector<CATFrmEditor*>{editor});
  // An edited document stays in the session when removed.
  EXPECT_EQ(CATDocumentServices::Remove(*b.document(part)), S_FALSE);
  // The pointer still holds the first editor when it goes in, so the null afterwards shows that a
  // failed Open clears it.
  EXPECT_EQ(GetPtrSession()->Open(path("missing.CATPart").c_str(), FALSE, &editor), E_FAIL);
  EXPECT_EQ(editor, nullptr);
}

TEST_F(SessionTest, APartHasItsRootProductAndItsPartFeatureInItsRootContainer) {
  CATSession* session = nullptr;
  Create_Session("s", session);
  CATDocument* part = nullptr;
  ASSERT_EQ(CATDocumentServices::New("CATPart", part), S_OK);
  // New documents are numbered by type: two parts become Part1 and Part2, and the drawing made
  // third is still Drawing1.
  EXPECT_EQ(text(part->StorageName()), "Part1.CATPart");
  CATDocument* second = nullptr;
  CATDocumentServices::New("CATPart", second);
  EXPECT_EQ(text(second->StorageName()), "Part2.CATPart");
  ASSERT_EQ(session->ListDocuments()->Size(), 2);

  auto* init = query<CATInit>(part);
  // The container comes back as a void pointer, so the interface named in the call and the one in
  // the cast must be the same.
  auto* container = static_cast<CATIPrtContainer*>(init->GetRootContainer("CATIPrtContainer"));
  ASSERT_NE(container, nullptr);
  CATISpecObject_var feature = container->GetPart();
  ASSERT_NE(feature, NULL_var);
  EXPECT_EQ(text(feature->GetType()), "MechanicalPart");
  EXPECT_STREQ(feature->IsA(), "MechanicalPart");
  container->Release();
  init->Release();
  // The caller owns the list and deletes it; its positions start at 1.
  CATListValCATBaseUnknown_var* roots = part->GiveDocRoots();
  ASSERT_EQ(roots->Size(), 1);
  EXPECT_EQ(text(CATIProduct_var((*roots)[1])->GetPartNumber()), "Part1");
  delete roots;

  CATDocument* drawing = nullptr;
  CATDocumentServices::New("CATDrawing", drawing);
  EXPECT_EQ(text(drawing->StorageName()), "Drawing1.CATDrawing");
  EXPECT_TRUE(drawing->IsAKindOf("CATDocument"));
  auto* drawingInit = query<CATInit>(drawing);
  // A drawing has a root container but no part container: the answer depends on the interface
  // asked for, and null means it is not offered.
  EXPECT_EQ(drawingInit->GetRootContainer("CATIPrtContainer"), nullptr);
  void* any = drawingInit->GetRootContainer("CATIContainer");
  EXPECT_NE(any, nullptr);
  // The void pointer must first become the CATIContainer it was asked as. A direct cast to
  // CATBaseUnknown would skip the conversion to the base and could give a wrong address.
  static_cast<CATBaseUnknown*>(static_cast<CATIContainer*>(any))->Release();
  drawingInit->Release();
  roots = drawing->GiveDocRoots();
  // Without root products the list is empty but not null, and is still deleted.
  EXPECT_EQ(roots->Size(), 0);
  delete roots;
}

TEST_F(SessionTest, ADocumentWithoutDescriptorAnswersNoIdentifier) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bracket.CATPart").withoutDescriptor();
  b.build();
  CATUuid uuid;
  EXPECT_EQ(b.document(part)->GetDocumentDescriptor(uuid), E_FAIL);
}

// A document's identifier answers while the document is loaded and fails once
// it has left the session, whatever else the session holds.
TEST_F(SessionTest, ADocumentIdAnswersOnlyWhileItsDocumentIsLoaded) {
  CATSession* session = nullptr;
  Create_Session("s", session);
  CATDocument* kept = nullptr;
  CATDocument* removed = nullptr;
  ASSERT_EQ(CATDocumentServices::New("CATPart", kept), S_OK);
  // The two documents differ in type, so the type read below shows which one the identifier
  // belongs to.
  ASSERT_EQ(CATDocumentServices::New("CATProduct", removed), S_OK);
  CATIDocId* keptId = nullptr;
  CATIDocId* removedId = nullptr;
  ASSERT_EQ(kept->GetDocId(&keptId), S_OK);
  ASSERT_EQ(removed->GetDocId(&removedId), S_OK);
  // Puts the four questions to one identifier and keeps their results in order, so that one
  // comparison covers them all.
  const auto answers = [](CATIDocId* id) {
    CATUnicodeString identifier, type, storage;
    CATIDocEnvironment* environment = nullptr;
    return std::vector<HRESULT>{id->GetIdentifier(identifier), id->GetType(type), id->GetStorage(storage),
                                id->GetDocEnvironment(environment)};
  };
  // The length 4 matches the number of calls in the lambda above; a question added there needs a
  // longer vector here.
  const std::vector<HRESULT> ok(4, S_OK), failed(4, E_FAIL);
  // Asked before the removal too, so that the later failures can be put down to the removal.
  EXPECT_EQ(answers(removedId), ok);
  CATUnicodeString type;
  removedId->GetType(type);
  EXPECT_EQ(text(type), "CATProduct");
  // No editor shows this document, so the answer is S_OK and not the S_FALSE given for an edited
  // one.
  ASSERT_EQ(CATDocumentServices::Remove(*removed), S_OK);
  EXPECT_EQ(session->ListDocuments()->Size(), 1);
  EXPECT_EQ(answers(removedId), failed);
  EXPECT_EQ(answers(keptId), ok);
  keptId->Release();
  removedId->Release();
}

// A script's Documents.Open and Document.Close: a document opened in a window
// of its own, given again while shown, and closed with its windows.
TEST_F(SessionTest, AutomationOpensADocumentInAWindowAndClosesIt) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  b.product("Top.CATProduct").instance(bolt);
  b.open(b.document("Drawing1.CATDrawing").unsaved()).build();  // the product is not loaded
  CATIADocuments* documents = CATModelDocumentsCollection();
  ASSERT_NE(documents, nullptr);
  auto loaded = [](const std::string& storage) {
    const std::vector<std::string> all = catmodel::documentsInSession();
    return std::find(all.begin(), all.end(), storage) != all.end();
  };
  // Gives a document the caller must release, or null on failure. Each call also checks that
  // success and a non-null pointer go together.
  auto open = [&](const std::string& file) {
    CATBSTR name = nullptr;
    CATUnicodeString(file.c_str()).ConvertToBSTR(&name);
    CATIADocument* document = nullptr;
    const HRESULT rc = documents->Open(name, document);
    SysFreeString(name);
    EXPECT_EQ(rc == S_OK, document != nullptr) << file;
    return document;
  };

  CATIADocument* top = open(path("Top.CATProduct"));
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(loaded(path("Top.CATProduct")));
  EXPECT_TRUE(loaded(path("Bolt.CATPart")));
  ASSERT_EQ(catmodel::editors().size(), 1u);
  EXPECT_EQ(catmodel::editors()[0]->GetDocument(), top);
  CATIADocument* again = open(path("Top.CATProduct"));
  EXPECT_EQ(again, top);
  EXPECT_EQ(catmodel::editors().size(), 1u);
  // The second opening gave the same object with a reference of its own; it is released here while
  // top keeps the first.
  again->Release();
  EXPECT_EQ(open(path("Missing.CATPart")), nullptr);

  // A part the product uses gets a window of its own, and keeps its place when closed.
  CATIADocument* part = open(path("Bolt.CATPart"));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(catmodel::editors().size(), 2u);
  // Closing takes the windows from 2 back to 1, but the part stays loaded because the product
  // still uses it.
  EXPECT_EQ(part->Close(), S_OK);
  EXPECT_EQ(catmodel::editors().size(), 1u);
  EXPECT_TRUE(loaded(path("Bolt.CATPart")));
  part->Release();

  // A locked document stays; closed, the product leaves with what only it used.
  CATDocument* product = catmodel::findDocument(path("Top.CATProduct"));
  ASSERT_NE(product, nullptr);
  CATLockDocument(*product);
  EXPECT_EQ(top->Close(), E_FAIL);
  // The refused Close has left the document in place, so the same handle can close it once the
  // lock is gone.
  CATUnLockDocument(*product);
  EXPECT_EQ(top->Close(), S_OK);
  EXPECT_TRUE(catmodel::editors().empty());
  EXPECT_FALSE(loaded(path("Top.CATProduct")));
  EXPECT_FALSE(loaded(path("Bolt.CATPart")));
  // The handle outlives its document: closing again fails, and the reference must still be
  // released.
  EXPECT_EQ(top->Close(), E_FAIL);
  top->Release();
  documents->Release();
}

}  // namespace
