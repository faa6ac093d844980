/*
 * Checks that arrays copy elements in both directions, keep to their bounds and are copied and
 * freed together with a variant that holds them.
 */
#include <gtest/gtest.h>

#include "oleauto.h"

namespace {

TEST(SafeArrayTest, ElementsAreCopiedInAndOutAndFreedWithTheArray) {
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 1, 2);
  ASSERT_NE(strings, nullptr);
  LONG low = 0, high = 0;
  SafeArrayGetLBound(strings, 1, &low);
  SafeArrayGetUBound(strings, 1, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 2);
  BSTR a = SysAllocString(u"a.CATPart");
  // With lower bound 1 and two elements, 2 is the last valid index and 3 is refused below.
  LONG i = 2;
  ASSERT_EQ(SafeArrayPutElement(strings, &i, a), S_OK);
  SysFreeString(a);  // the array holds its own copy
  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(strings, &i, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"a.CATPart");
  SysFreeString(out);
  i = 3;
  EXPECT_EQ(SafeArrayGetElement(strings, &i, &out), DISP_E_BADINDEX);

  // An array of variants inside a variant is copied and cleared with it.
  SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"x");
  i = 0;
  ASSERT_EQ(SafeArrayPutElement(variants, &i, &v), S_OK);
  VariantClear(&v);
  VARIANT holder, copy;
  VariantInit(&holder);
  VariantInit(&copy);
  holder.vt = VT_ARRAY | VT_VARIANT;
  // The holder now owns the array, so clearing it later frees the array, with no separate
  // SafeArrayDestroy.
  holder.parray = variants;
  ASSERT_EQ(VariantCopy(&copy, &holder), S_OK);
  EXPECT_NE(copy.parray, variants);
  // Left uninitialised on purpose of the call below, which initialises it before copying.
  VARIANT element;
  ASSERT_EQ(SafeArrayGetElement(copy.parray, &i, &element), S_OK);
  EXPECT_EQ(std::u16string(element.bstrVal), u"x");
  VariantClear(&element);
  EXPECT_EQ(VariantClear(&holder), S_OK);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(SafeArrayDestroy(strings), S_OK);
  // Object pointers are not a supported element type, so no array is made.
  EXPECT_EQ(SafeArrayCreateVector(VT_DISPATCH, 0, 1), nullptr);
}

}  // namespace
