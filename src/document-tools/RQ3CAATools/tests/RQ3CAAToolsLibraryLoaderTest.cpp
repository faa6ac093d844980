#include <gtest/gtest.h>

#include <memory>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsLibraryLoader.h"
#include "RQ3HostTest.h"
#include "WinDesktop.h"

namespace {

class RQ3CAAToolsLibraryLoaderTest : public rq3test::HostTest {};

// The loader keeps its outcome for the process: this test owns the first calls.
TEST_F(RQ3CAAToolsLibraryLoaderTest, TheElectricalModuleIsLoadedByNameOnceAndItsFunctionCalled) {
  EXPECT_NE(RQ3CAAToolsLibraryLoader::getElectricalInterfacesModule(), nullptr);
  RQ3CAAElectricalParametersFuncPtr function = RQ3CAAToolsLibraryLoader::getElectricalParametersFuncPtr();
  ASSERT_NE(function, nullptr);
  EXPECT_EQ(RQ3CAAToolsLibraryLoader::getElectricalParametersFuncPtr(), function);
  EXPECT_EQ(win::desktop::loadLibraryCalls("CATElectricalInterfaces"), 1);
  EXPECT_EQ(win::desktop::loadLibraryCalls("RQ3CAAAPIOptElectricalInterfaces"), 1);

  catmodel::SessionBuilder builder(dir());
  auto& part = builder.part("Wire.CATPart");
  part.root().electrical("Elec_Length", "Length", "0.5");
  builder.build();
  CATListValCATUnicodeString pairs;
  EXPECT_EQ(function(catmodel::findProduct(builder.document(part), ""), &pairs), S_OK);
  ASSERT_EQ(pairs.Size(), 2);
  EXPECT_EQ(pairs[1], "CATIAElec_Length");
  EXPECT_EQ(pairs[2], "500mm");
}

}  // namespace
