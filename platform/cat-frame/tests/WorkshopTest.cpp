// Workshops: a component made by late type through the dictionary, its UI
// activation naming a workshop, the frame's factory making it; the host's
// default activation; command headers.
#include <gtest/gtest.h>

#include "CATCmdWorkshop.h"
#include "CATCommandHeader.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATExtIUIActivate.h"
#include "CATFrameStandIn.h"
#include "CATFrmLayout.h"
#include "CATHostStandIn.h"
#include "CATICreateInstance.h"
#include "CATIProduct.h"
#include "CATIWorkshop.h"
#include "CATInstantiateComponent.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CATWorkshopFactory.h"
#include "RQ3HostTest.h"

// A component with its two extensions, a workshop and its factory, as an add-in registers them.
class TestRootObject : public CATBaseUnknown {
  CATDeclareClass;
};
CATImplementClass(TestRootObject, Implementation, CATBaseUnknown, TestRootObject);

// Extends the late type TestRootObject, so the component can be made from its name alone, without
// the caller knowing the C++ class.
class TestCreateRoot : public CATICreateInstance {
  CATDeclareClass;

 public:
  // The new object goes out with the reference it was born with, which the caller must release.
  // The cast to CATBaseUnknown fixes which base the untyped pointer addresses.
  HRESULT CreateInstance(void** object) override {
    *object = static_cast<CATBaseUnknown*>(new TestRootObject);
    return S_OK;
  }
};
CATImplementClass(TestCreateRoot, CodeExtension, CATBaseUnknown, TestRootObject);

class TestActivateRoot : public CATExtIUIActivate {
  CATDeclareClass;

 public:
  // This name is the only link to the factory: it must equal, case included, the one
  // TestWorkshopFactory passes to its base.
  CATString GetWorkshop() override { return "TestWorkshop"; }
  CATString GetDefaultCommand() override { return "CATAfrSelectHdr"; }
};
CATImplementClass(TestActivateRoot, DataExtension, CATExtIUIActivate, TestRootObject);

// Counts CreateCommands calls over all TestWorkshop objects; SetUp puts it back to 0, so a test
// reads its own calls only.
int commandsCreated = 0;

class TestWorkshop : public CATIWorkshop {
  CATDeclareClass;

 public:
  void CreateCommands() override { ++commandsCreated; }
  // The 1 is the persistence that the first test reads back through GetPersistence.
  CATCmdWorkshop* CreateWorkshop() override { return new CATCmdWorkshop("TestWorkshop", 1); }
  CATClassId GetWorkbenchInterface() override { return ""; }
  CATClassId GetAddinInterface() override { return ""; }
};
CATImplementClass(TestWorkshop, Implementation, CATBaseUnknown, CATNull);

// The virtual base lets a class that also gets CATIGenericFactory virtually from elsewhere hold a
// single copy of it, so converting to that interface stays unambiguous.
class ITestWorkshopFactory : public virtual CATIGenericFactory {
  CATDeclareInterface;
};
CATImplementInterface(ITestWorkshopFactory, CATIGenericFactory);

class TestWorkshopFactory : public CATWorkshopFactory, public ITestWorkshopFactory {
  CATDeclareClass;

 public:
  TestWorkshopFactory() : CATWorkshopFactory("TestWorkshop") {}
  // QueryInterface takes a reference for the caller and Release gives up the one from new. On
  // success the caller holds the sole reference; on failure the count drops to zero and the
  // workshop is gone.
  HRESULT CreateObject(const char* interfaceName, void** object) override {
    auto* w = new TestWorkshop;
    HRESULT hr = w->QueryInterface(interfaceName, object);
    w->Release();
    return hr;
  }
};
CATImplementClass(TestWorkshopFactory, CodeExtension, CATWorkshopFactory, CATApplicationFrame);

namespace {

class WorkshopTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    commandsCreated = 0;
    // Each entry ties a type and an interface to the class that answers, with a function making
    // it. The factory is entered on CATApplicationFrame, the two others on the component.
    CATDictionaryAdd("TestRootObject", "CATICreateInstance", "TestCreateRoot",
                     []() -> CATBaseUnknown* { return new TestCreateRoot; });
    CATDictionaryAdd("TestRootObject", "CATIUIActivate", "TestActivateRoot",
                     []() -> CATBaseUnknown* { return new TestActivateRoot; });
    CATDictionaryAdd("CATApplicationFrame", "ITestWorkshopFactory", "TestWorkshopFactory",
                     []() -> CATBaseUnknown* { return new TestWorkshopFactory; });
    cathost::HostBuilder().build();
  }
  void TearDown() override {
    HostTest::TearDown();
    // The names are those given as third argument in SetUp; a class added there must be added here
    // too, or its entry outlives the test.
    for (const char* c : {"TestCreateRoot", "TestActivateRoot", "TestWorkshopFactory"})
      CATDictionaryRemoveClass(c);
  }
};

TEST_F(WorkshopTest, UIActiveComponentMakesTheFrameShowTheWorkshopOfItsFactory) {
  CATBaseUnknown* root = nullptr;
  ASSERT_EQ(CATInstantiateComponent("TestRootObject", IID_CATBaseUnknown, reinterpret_cast<void**>(&root)),
            S_OK);
  EXPECT_STREQ(root->IsA(), "TestRootObject");

  auto* editor = new CATFrmEditor;
  auto* window = new CATFrmWindow("Web", editor);
  auto* active = new CATPathElement(root);
  editor->SetUIActiveObject(active);
  // Drops the test's own reference; the editor's keeps the path alive for the window change that
  // follows.
  active->Release();
  CATFrmLayout::GetCurrentLayout()->SetCurrentWindow(window);

  catframe::Workshop shown = catframe::currentWorkshop();
  EXPECT_EQ(shown.name, "TestWorkshop");
  EXPECT_TRUE(shown.fromFactory);
  EXPECT_EQ(shown.defaultCommand, "CATAfrSelectHdr");
  ASSERT_NE(shown.workshop, nullptr);
  EXPECT_STREQ(shown.workshop->GetName().CastToCharPtr(), "TestWorkshop");
  EXPECT_EQ(shown.workshop->GetPersistence(), 1);
  EXPECT_EQ(commandsCreated, 1);

  // A document's window shows the host's own workshop of its type; back again, the factory makes it anew.
  catmodel::SessionBuilder b(dir());
  b.part("Bracket.CATPart");
  b.open(b.document("Drawing1.CATDrawing").unsaved()).build();
  catframe::openDocumentWindow(path("Bracket.CATPart"));
  EXPECT_EQ(catframe::currentWorkshop().name, "CATPart");
  EXPECT_FALSE(catframe::currentWorkshop().fromFactory);
  // Coming back runs the factory path again, so commandsCreated goes from 1 to 2; the CATPart
  // workshop in between leaves it alone.
  catframe::userActivates(window);
  EXPECT_EQ(catframe::workshopsShown(),
            (std::vector<std::string>{"TestWorkshop", "CATPart", "TestWorkshop"}));
  EXPECT_EQ(commandsCreated, 2);
  root->Release();
}

TEST_F(WorkshopTest, FactoryAnswersOnlyToItsExactWorkshopName) {
  TestWorkshopFactory factory;
  EXPECT_TRUE(factory.IsFactoryOf("TestWorkshop"));
  EXPECT_FALSE(factory.IsFactoryOf("testworkshop"));
  // Calls through the interface, as a caller that doesn't know the concrete class would.
  CATIGenericFactory* f = &factory;
  void* out = nullptr;
  ASSERT_EQ(f->CreateObject("CATIWorkshop", &out), S_OK);
  // The direct cast from void* is valid because CATIWorkshop is the very interface asked for.
  static_cast<CATIWorkshop*>(out)->Release();
  EXPECT_EQ(f->CreateObject("CATIUIActivate", &out), E_NOINTERFACE);
}

TEST_F(WorkshopTest, InstantiationFailsWithoutARegistrationOrTheInterface) {
  // Starts non-null so that the null check below proves the failing call cleared it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CATInstantiateComponent("Unknown", IID_CATBaseUnknown, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  // Here the type is registered but doesn't answer the interface, hence a different code from the
  // unknown name's.
  EXPECT_EQ(CATInstantiateComponent("TestRootObject", IID_CATIWorkshop, &out), E_NOINTERFACE);
}

TEST_F(WorkshopTest, ProductInstanceActivatesThroughTheHostsDefault) {
  catmodel::SessionBuilder b(dir());
  auto& bolt = b.part("Bolt.CATPart");
  b.product("Asm.CATProduct").instance(bolt);
  b.open(b.document("Drawing1.CATDrawing").unsaved()).build();
  CATFrmWindow* w = catframe::openDocumentWindow(path("Asm.CATProduct"));
  CATDocument* asm_ = w->GetEditor()->GetDocument();
  CATIProduct* instance = catmodel::findProduct(asm_, "Bolt.1");
  ASSERT_NE(instance, nullptr);
  // The assignment between handlers queries the instance for CATIUIActivate; the handler is null
  // if it doesn't answer, which the next line rules out.
  CATIUIActivate_var activate = CATBaseUnknown_var(instance);
  ASSERT_FALSE(!activate);
  auto* path = new CATPathElement(instance);
  EXPECT_EQ(activate->UIActivate(asm_, path), S_OK);
  ASSERT_NE(w->GetEditor()->GetUIActiveObject(), nullptr);
  // Both sides are compared as CATBaseUnknown pointers, since an interface pointer to the same
  // object may hold another address.
  EXPECT_EQ((*w->GetEditor()->GetUIActiveObject())[0], static_cast<CATBaseUnknown*>(instance));
  EXPECT_EQ(catframe::currentWorkshop().name, "CATProduct");
  EXPECT_EQ(activate->UIActivate(nullptr, path), E_FAIL);
  path->Release();
}

TEST_F(WorkshopTest, HostHeadersAreFoundAndWithdrawnWhileTheHostRuns) {
  CATCommandHeader* header = nullptr;
  for (const char* id : {"NewWindow", "FileSave", "FileSaveAs"}) {
    ASSERT_EQ(CATAfrGetCommandHeader(id, header), S_OK) << id;
    EXPECT_TRUE(header->IsAvailable());
  }
  // After the loop header is still the last one fetched, FileSaveAs. Fetching it again by name
  // shows that the state stays with the command.
  header->BecomeUnavailable();
  CATAfrGetCommandHeader("FileSaveAs", header);
  EXPECT_FALSE(header->IsAvailable());
  EXPECT_EQ(CATAfrGetCommandHeader("Unknown", header), E_FAIL);
  EXPECT_EQ(header, nullptr);
  cathost::removeHost();
  // FileSave was found in the loop above, so this failure comes from the host's removal, not from
  // the name.
  EXPECT_EQ(CATAfrGetCommandHeader("FileSave", header), E_FAIL);
}

}  // namespace
