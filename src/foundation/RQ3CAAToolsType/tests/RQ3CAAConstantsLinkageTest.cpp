/*
 * Checks that two test source files each have their own _CteDESC_XML object, at different
 * addresses but with equal text.
 */
#include <gtest/gtest.h>

#include "RQ3CAAConstants.h"

const CATUnicodeString& descXmlOfConstantsTestUnit();

namespace {

TEST(RQ3CAAConstantsLinkageTest, EverySourceFileHasItsOwnCopyWithTheSameValue) {
  const CATUnicodeString& other = descXmlOfConstantsTestUnit();
  EXPECT_NE(&_CteDESC_XML, &other);
  EXPECT_EQ(_CteDESC_XML, other);
  EXPECT_EQ(CATUnicodeString("desc.xml"), other);
}

}  // namespace
