// Scripts, user properties, design tables, provider lists and made-up failures.
#include "CATAppliContServices.h"
#include "CATErrorMacros.h"
#include "CATIADesignTable.h"
#include "CATIADrawingDocument.h"
#include "CATIAPartDocument.h"
#include "CATIAProduct.h"
#include "CATICkeParm.h"
#include "CATIContainer.h"
#include "CATIDesignTable.h"
#include "CATIDftDocumentServices.h"
#include "CATIDocRoots.h"
#include "CATILinkableObject.h"
#include "CATIMovable.h"
#include "CATIParmPublisher.h"
#include "CATIPrdProperties.h"
#include "CATIProviders.h"
#include "CATISamAccess.h"
#include "CATScriptUtilities.h"
#include "ModelTest.h"
#include "RQ3TestSupport.h"

namespace {

// Less common parts of the model are driven here: typed interfaces, scripts, user properties,
// design tables, providers and failures set on purpose. Most tests build documents with a session
// builder, query an object for an interface and compare results, texts or reference counts.
// Scripts are callbacks registered under a file name, and their runs are read back from a record,
// as are updates. Raw interface pointers from a query carry a count that the test gives back,
// while lookups such as findProduct do not.
class ModelExtrasTest : public ModelTest {
 protected:
  // Top holding one instance of Bolt, built: that instance (not counted).
  CATIProduct* boltOfTop(catmodel::SessionBuilder& b) {
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Bolt.CATPart"));
    b.build();
    // No instance name was given, so the builder made it from the part's name and a number.
    return catmodel::findProduct(b.document(top), "Bolt.1");
  }
};

// The answer comes as the interface asked for: released as that interface.
template <class Interface>
void releaseAs(void* answer) {
  // A void pointer has lost its type, so it must be cast to the very interface that was asked for;
  // another one could have a different address within the object.
  static_cast<Interface*>(answer)->Release();
}

TEST_F(ModelExtrasTest, ADocumentAnswersOnlyTheTypedInterfacesOfItsOwnType) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bolt.CATPart");
  auto& product = b.product("Top.CATProduct");
  auto& drawing = b.document("Plan.CATDrawing", "CATDrawing");
  auto& analysis = b.document("Mesh.CATAnalysis", "CATAnalysis");
  b.open(part).open(product).open(drawing).open(analysis).build();
  std::vector<CATDocument*> documents;
  // This order fixes the indexes used in the table below: 0 part, 1 product, 2 drawing, 3
  // analysis.
  for (const catmodel::DocumentSpec* spec : {&part, &product, &drawing, &analysis}) {
    documents.push_back(b.document(*spec));
    ASSERT_NE(documents.back(), nullptr);
  }
  const struct {
    const char* what;
    const IID& iid;
    void (*release)(void*);
    // The one document that must answer. The product, documents[1], appears in no row, so it has
    // to refuse all four interfaces.
    CATDocument* answering;
  } cases[] = {
      {"CATIAPartDocument", IID_CATIAPartDocument, releaseAs<CATIAPartDocument>, documents[0]},
      {"CATIADrawingDocument", IID_CATIADrawingDocument, releaseAs<CATIADrawingDocument>, documents[2]},
      {"CATIDftDocumentServices", IID_CATIDftDocumentServices, releaseAs<CATIDftDocumentServices>,
       documents[2]},
      {"CATISamAccess", IID_CATISamAccess, releaseAs<CATISamAccess>, documents[3]},
  };
  // Each of the four interfaces is asked of each of the four documents, 16 queries in all, and
  // four of them should succeed.
  for (const auto& c : cases)
    for (CATDocument* document : documents) {
      void* out = nullptr;
      const HRESULT hr = document->QueryInterface(c.iid, &out);
      const bool own = document == c.answering;
      // A success code with a null pointer does not count as an answer.
      EXPECT_EQ(SUCCEEDED(hr) && out, own) << c.what << " of " << text(document->DisplayName());
      if (SUCCEEDED(hr) && out) c.release(out);
    }
}

TEST_F(ModelExtrasTest, ARegisteredScriptRunsAndEveryCallIsRecorded) {
  // The file has to exist for the script to run, but its text is not what acts: the callback
  // registered under its file name does the work.
  rq3test::writeFile(path("scripts/Hook.CATScript"), "Sub CATMain(a, b)\nEnd Sub\n");
  rq3test::writeFile(path("scripts/Idle.CATScript"), "");
  catmodel::registerScript("Hook.CATScript", [&](const catmodel::ScriptCall& call, CATVariant& result) {
    // Argument 1 is the second one, "new.CATShape". Writing it to a file shows from outside that
    // the callback ran and got its arguments in order.
    rq3test::writeFile(path("made-by-script.txt"), call.arguments.at(1));
    return CATScriptUtilities::BuildVariant(CATLONG(7), result);
  });
  CATVariant args[2];
  CATScriptUtilities::BuildVariant("old.CATShape", args[0]);
  CATScriptUtilities::BuildVariant("new.CATShape", args[1]);
  CATVariant result;
  // A VARIANT starts with undefined content, so it is made empty before a call may read or replace
  // it.
  VariantInit(&result);
  const CATUnicodeString folder(path("scripts").c_str());
  ASSERT_EQ(CATScriptUtilities::ExecuteScript(folder, catScriptLibraryTypeDirectory, "Hook.CATScript", result,
                                              "CATMain", args, 2),
            S_OK);
  CATLONG answer = 0;
  // The 7 set by the callback comes back through the result variant, converted to a long.
  EXPECT_EQ(CATScriptUtilities::ConvertVariant(result, answer), S_OK);
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(rq3test::readFile(path("made-by-script.txt")), "new.CATShape");
  // A script nobody registered runs and does nothing; a missing one is not run.
  EXPECT_EQ(
      CATScriptUtilities::ExecuteScript(folder, catScriptLibraryTypeDirectory, "Idle.CATScript", result),
      S_OK);
  // The variant still held 7 from the first run, so being empty now shows that the call resets it
  // even when the script does nothing.
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(
      CATScriptUtilities::ExecuteScript(folder, catScriptLibraryTypeDirectory, "None.CATScript", result),
      E_FAIL);
  // The script file exists and is registered, so it is the library type that makes this call fail.
  EXPECT_EQ(CATScriptUtilities::ExecuteScript(folder, catScriptLibraryTypeDocument, "Hook.CATScript", result),
            E_FAIL);
  auto runs = catmodel::scriptsRun();
  // Two runs and two refused calls: failures are recorded as well, and runs[2] is the missing
  // script.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].program, "Hook.CATScript");
  EXPECT_EQ(runs[0].function, "CATMain");
  EXPECT_EQ(runs[0].libraryType, 1);
  EXPECT_EQ(runs[0].arguments, (std::vector<std::string>{"old.CATShape", "new.CATShape"}));
  EXPECT_EQ(runs[2].result, E_FAIL);
  // The variants built from text own their strings, which are freed here, after the last call that
  // uses them.
  for (CATVariant& v : args) VariantClear(&v);
  VariantClear(&result);
}

TEST_F(ModelExtrasTest, AScriptMayRunAnotherAndTheRunsAreRecordedInTheirStartOrder) {
  rq3test::writeFile(path("scripts/Outer.CATScript"), "");
  rq3test::writeFile(path("scripts/Inner.CATScript"), "");
  const CATUnicodeString folder(path("scripts").c_str());
  // The callbacks capture this and the folder by reference, so both must be declared in a scope
  // that outlasts the script calls.
  bool lockedInside = false;
  catmodel::registerScript("Inner.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
    lockedInside = CATScriptUtilities::IsScreenLocked() != FALSE;
    return HRESULT(E_ABORT);
  });
  catmodel::registerScript("Outer.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
    CATVariant inner;
    VariantInit(&inner);
    // The last argument forbids user interface for the inner run; the outer call leaves it out and
    // is recorded as allowed. Returning the inner result passes E_ABORT up to the first caller.
    return CATScriptUtilities::ExecuteScript(folder, catScriptLibraryTypeDirectory, "Inner.CATScript", inner,
                                             "CATMain", nullptr, 0, FALSE);
  });
  CATVariant result;
  VariantInit(&result);
  // Locked before the outer script starts, so that the inner one can see the lock from two levels
  // down.
  EXPECT_EQ(CATScriptUtilities::LockScreen(), S_OK);
  EXPECT_EQ(
      CATScriptUtilities::ExecuteScript(folder, catScriptLibraryTypeDirectory, "Outer.CATScript", result),
      E_ABORT);
  EXPECT_EQ(CATScriptUtilities::UnlockScreen(FALSE), S_OK);
  EXPECT_EQ(CATScriptUtilities::UnlockScreen(FALSE), S_OK);  // one flag, not a count
  EXPECT_FALSE(CATScriptUtilities::IsScreenLocked());
  EXPECT_TRUE(lockedInside);
  // The record keeps both unlocks, though the second had nothing left to unlock.
  EXPECT_EQ(catmodel::screenLockCalls(), (std::vector<std::string>{"lock", "unlock", "unlock"}));
  auto runs = catmodel::scriptsRun();
  // Inner finishes first but is listed second, as entries follow the start of a run. Outer's entry
  // still carries the result known only at its end.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].program, "Outer.CATScript");
  EXPECT_TRUE(runs[0].allowUI);
  EXPECT_EQ(runs[1].program, "Inner.CATScript");
  EXPECT_FALSE(runs[1].allowUI);
  EXPECT_EQ(runs[0].result, E_ABORT);
  EXPECT_EQ(runs[1].result, E_ABORT);
}

TEST_F(ModelExtrasTest, UserPropertiesArePublishedParametersWithPathsAndValueTexts) {
  catmodel::SessionBuilder b(dir());
  // The value's C++ type picks the parameter type: text gives String, bool gives Boolean, double
  // gives Real. The chain steps to the root for the unset property, and document() steps back, so
  // that bracket can be used as an instance's part.
  auto& bracket = b.part("Bracket.CATPart")
                      .property("Revision", "B")
                      .property("Released", true)
                      .property("Mass", 1.5)
                      .root()
                      .unsetProperty("Supplier", "String")
                      .document();
  auto& top = b.product("Top.CATProduct");
  top.instance(bracket);
  b.build();
  // Through an instance: the reference's properties.
  auto* properties = query<CATIPrdProperties>(catmodel::findProduct(b.document(top), "Bracket.1"));
  ASSERT_NE(properties, nullptr);
  CATIParmPublisher* publisher = nullptr;
  ASSERT_EQ(properties->GetUserProperties(publisher), S_OK);
  CATListValCATISpecObject_var children;
  publisher->GetDirectChildren("CATICkeParm", children);
  // Four includes the unset Supplier: a property without a value is still published. The list is
  // then read from 1.
  ASSERT_EQ(children.Size(), 4);
  std::vector<std::string> seen;
  for (int i = 1; i <= children.Size(); ++i) {
    CATICkeParm_var p(children[i]);
    ASSERT_NE(p, NULL_var);
    // Joins name, shown text and type, so Mass gives "Bracket\Properties\Mass=1.5:Real". An unset
    // one shows no text and gets a suffix, which tells it from an empty string.
    seen.push_back(text(p->Name()) + "=" + text(p->Show()) + ":" + text(p->Type()->Name()) +
                   (p->IsSet() ? "" : " (unset)"));
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                "Bracket\\Properties\\Revision=B:String", "Bracket\\Properties\\Released=true:Boolean",
                "Bracket\\Properties\\Mass=1.5:Real", "Bracket\\Properties\\Supplier=:String (unset)"}));
  // Released before the same variable is passed on as an output below, where its old pointer is
  // overwritten.
  publisher->Release();
  properties->Release();

  // A reference without properties has no publisher until asked to create one.
  auto* topProperties = query<CATIPrdProperties>(catmodel::findProduct(b.document(top), ""));
  // With 0 the call fails and also clears the pointer, which still held the address released
  // above.
  EXPECT_EQ(topProperties->GetUserProperties(publisher, 0), E_FAIL);
  EXPECT_EQ(publisher, nullptr);
  // With 1 the missing publisher is created and handed out with a count.
  ASSERT_EQ(topProperties->GetUserProperties(publisher, 1), S_OK);
  publisher->Release();
  topProperties->Release();
}

TEST_F(ModelExtrasTest, ADesignTableGivesItsSourceFileThroughItsAutomationView) {
  catmodel::SessionBuilder b(dir());
  // The path is kept as text; the test makes no such file, and none is needed to read the path
  // back.
  auto& part = b.part("Bracket.CATPart").designTable("DesignTable.1", "C:\\tables\\sizes.xls");
  b.build();
  auto* table = query<CATIDesignTable>(catmodel::findDesignTable(b.document(part), "DesignTable.1"));
  ASSERT_NE(table, nullptr);
  // The automation view is another interface queried from the table and has its own count, so both
  // are released below.
  auto* automation = query<CATIADesignTable>(table);
  CATBSTR file = nullptr;
  ASSERT_EQ(automation->get_FilePath(file), S_OK);
  EXPECT_EQ(std::u16string(file), u"C:\\tables\\sizes.xls");
  // The string was allocated for the caller, who frees it, and not before the comparison above has
  // read it.
  SysFreeString(file);
  EXPECT_STREQ(table->IsA(), "DesignTable");
  automation->Release();
  table->Release();
  // An unknown name gives null, not the table that exists.
  EXPECT_EQ(catmodel::findDesignTable(b.document(part), "DesignTable.2"), nullptr);
}

// The interfaces a product answers without the meta classes come back as
// those would cast it, and a refusal still holds for them.
TEST_F(ModelExtrasTest, AProductsOwnInterfacesAnswerAsTheMetaClassesCast) {
  catmodel::SessionBuilder b(dir());
  CATIProduct* bolt = boltOfTop(b);
  const IID* const own[] = {&IID_CATIProduct, &IID_CATILinkableObject, &IID_CATIPrdProperties,
                            &IID_CATIAProduct, &IID_CATIMovable};
  // Asks twice for one interface: through the product's own QueryInterface, and through the base
  // class version named explicitly, which bypasses the override. Both must give the same address,
  // or a caller's cast would reach the wrong part of the object.
  auto answers = [&](const IID& iid) {
    void* fast = nullptr;
    void* cast = nullptr;
    const HRESULT rc = bolt->QueryInterface(iid, &fast);
    EXPECT_EQ(bolt->CATBaseUnknown::QueryInterface(iid, &cast), S_OK);
    EXPECT_EQ(fast, cast);
    // Two successful queries took two counts on the same object. The pointers have no type here,
    // so the counts are given back through bolt.
    for (void* p : {fast, cast})
      if (p) bolt->Release();
    return rc;
  };
  for (const IID* iid : own) EXPECT_EQ(answers(*iid), S_OK);
  // A missing output pointer is reported as an error and not written through.
  EXPECT_EQ(bolt->QueryInterface(IID_CATIProduct, nullptr), E_POINTER);
  // The refusal is set by name but must hold for the query by identifier, including the product's
  // own quick answer.
  catmodel::refuseInterface(bolt, "CATIProduct");
  void* refused = nullptr;
  EXPECT_EQ(bolt->QueryInterface(IID_CATIProduct, &refused), E_NOINTERFACE);
  EXPECT_EQ(refused, nullptr);
  catmodel::clearFaults(bolt);
  // Clearing the faults brings the normal answer back, so the refusal left nothing behind.
  EXPECT_EQ(answers(IID_CATIProduct), S_OK);
}

// A document's roots come back as the meta classes would cast them, counted
// once, and a refusal still holds for them; the list counts its root once.
TEST_F(ModelExtrasTest, ADocumentsRootsAnswerAsTheMetaClassesCast) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bolt.CATPart");
  auto& product = b.product("Top.CATProduct");
  auto& drawing = b.document("Plan.CATDrawing", "CATDrawing");
  b.open(part).open(product).open(drawing).build();
  const struct {
    const catmodel::DocumentSpec* spec;
    // Number of roots expected: the part and the product have one, this drawing has none but must
    // still give a list.
    int roots;
  } cases[] = {{&part, 1}, {&product, 1}, {&drawing, 0}};
  for (const auto& c : cases) {
    CATDocument* document = b.document(*c.spec);
    ASSERT_NE(document, nullptr);
    const std::string name = text(document->DisplayName());
    // Baseline for the balance: two queries raise it by 2, and after both releases it must be back
    // at this number.
    const ULONG count = document->GetRefCount();
    void* fast = nullptr;
    void* cast = nullptr;
    ASSERT_EQ(document->QueryInterface(IID_CATIDocRoots, &fast), S_OK) << name;
    EXPECT_EQ(document->CATBaseUnknown::QueryInterface(IID_CATIDocRoots, &cast), S_OK) << name;
    EXPECT_EQ(fast, cast) << name;
    EXPECT_EQ(document->GetRefCount(), count + 2) << name;
    static_cast<CATIDocRoots*>(cast)->Release();

    // The caller owns the list, also when it is empty, and deletes it in both branches below.
    CATListValCATBaseUnknown_var* roots = static_cast<CATIDocRoots*>(fast)->GiveDocRoots();
    ASSERT_NE(roots, nullptr) << name;
    ASSERT_EQ(roots->Size(), c.roots) << name;
    if (c.roots == 1) {
      CATBaseUnknown* root = (*roots)[1];
      ASSERT_NE(root, nullptr) << name;
      // Read while the list still holds its count on the root, so that deleting the list must
      // lower it by exactly one. The root itself stays alive through its document.
      const ULONG held = root->GetRefCount();
      delete roots;
      EXPECT_EQ(root->GetRefCount(), held - 1) << name;
    } else {
      delete roots;
    }
    static_cast<CATIDocRoots*>(fast)->Release();
    EXPECT_EQ(document->GetRefCount(), count) << name;

    catmodel::refuseInterface(document, "CATIDocRoots");
    void* refused = nullptr;
    EXPECT_EQ(document->QueryInterface(IID_CATIDocRoots, &refused), E_NOINTERFACE) << name;
    EXPECT_EQ(refused, nullptr) << name;
    // Ends the refusal before the next document is checked.
    catmodel::clearFaults(document);
  }
}

TEST_F(ModelExtrasTest, ObjectsRefuseInterfacesAndFailOrThrowOnRequest) {
  catmodel::SessionBuilder b(dir());
  CATIProduct* bolt = boltOfTop(b);
  catmodel::refuseInterface(bolt, "CATIMovable");
  EXPECT_EQ(query<CATIMovable>(bolt), nullptr);
  void* viaName = nullptr;
  // The refusal covers the query by name as well as the one by identifier.
  EXPECT_EQ(bolt->QueryInterface("CATIMovable", &viaName), E_NOINTERFACE);
  CATIPrdProperties_var properties = CATBaseUnknown_var(bolt);
  EXPECT_NE(properties, NULL_var);  // the others still answer

  // The named call now returns the chosen code, which lets a test exercise the error path of its
  // caller.
  catmodel::failCall(bolt, "SetPrdInstanceName", E_ACCESSDENIED);
  EXPECT_EQ(bolt->SetPrdInstanceName("Other"), E_ACCESSDENIED);

  CATISpecObject_var spec = CATBaseUnknown_var(bolt);
  // An ordinary update first: it shows that the call works without a fault and makes the first of
  // the two events counted below.
  EXPECT_EQ(spec->Update(), 0);
  // Unlike failCall, this makes the method throw a CATError with the given text.
  catmodel::throwOnCall(bolt, "Update", "Update failed");
  std::string message;
  CATTry { spec->Update(); }
  CATCatch(CATError, error) {
    // The text is copied before Flush, which disposes of the error object.
    message = error->GetMessageText();
    Flush(error);
  }
  // Anything other than a CATError is passed on, so an unexpected exception fails the test instead
  // of being swallowed.
  CATCatchOthers { CATRethrow; }
  CATEndTry;
  EXPECT_EQ(message, "Update failed");
  auto updates = catmodel::events("update");
  // The update that threw is recorded too, with E_FAIL as its result. The event's document field
  // holds the instance name here.
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].document, "Bolt.1");
  EXPECT_EQ(updates[1].result, E_FAIL);

  catmodel::clearFaults(bolt);
  // This query succeeds and takes a count without keeping the pointer, so the count is given back
  // through bolt on the next line. The refused query above took none.
  EXPECT_NE(query<CATIMovable>(bolt), nullptr);
  bolt->Release();  // the query's count
}

}  // namespace

// Providers are kept per interface: an object listed for one is not listed for another.
TEST_F(ModelExtrasTest, ADocumentKeepsItsProvidersByInterfaceUntilItLeaves) {
  catmodel::SessionBuilder b(dir());
  auto& bracket = b.part("Bracket.CATPart");
  bracket.body("PartBody");
  b.build();
  CATDocument* part = b.document(bracket);
  CATIProviders* providers = query<CATIProviders>(part);
  ASSERT_NE(providers, nullptr);
  // A provider that does not answer the interface, and none, are refused.
  CATBaseUnknown* body = catmodel::findFeature(part, "PartBody");
  // The body does not answer this interface, so it may not be listed for it; the next line refuses
  // a null provider.
  EXPECT_EQ(providers->AddProvider(IID_CATIPrdProperties, body), E_FAIL);
  EXPECT_EQ(providers->AddProvider(IID_CATILinkableObject, nullptr), E_FAIL);
  ASSERT_EQ(providers->AddProvider(IID_CATILinkableObject, body), S_OK);
  CATListValCATBaseUnknown_var* listed = nullptr;
  EXPECT_EQ(providers->ListProviders(IID_CATILinkableObject, &listed), S_OK);
  ASSERT_EQ(listed->Size(), 1);
  // IsEqual compares the objects behind the pointers, since two interface pointers to one object
  // may differ in address.
  EXPECT_TRUE((*listed)[1]->IsEqual(body));
  delete listed;
  // No provider gives S_FALSE with an empty list, not a null one, so this list has to be deleted
  // as well.
  EXPECT_EQ(providers->ListProviders(IID_CATIPrdProperties, &listed), S_FALSE);
  EXPECT_EQ(listed->Size(), 0);
  delete listed;
  providers->Release();
  // The bodies are mechanical features for the dictionary; containers know their document.
  EXPECT_TRUE(body->IsAKindOf("MechanicalFeature"));
  CATIContainer* container = nullptr;
  // Creates a container inside the part and hands it out with a count. Asked through its linkable
  // interface, it must name that part as its document.
  ASSERT_EQ(CATCreateApplicativeContainer(reinterpret_cast<void**>(&container), part, "ToolLT",
                                          IID_CATIContainer, "CATFeatCont", "Tool"),
            S_OK);
  CATILinkableObject* linkable = query<CATILinkableObject>(container);
  ASSERT_NE(linkable, nullptr);
  EXPECT_EQ(linkable->GetDocument(), part);
  linkable->Release();
  container->Release();
}
