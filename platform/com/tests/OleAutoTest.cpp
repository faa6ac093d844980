/*
 * Checks the memory layout of strings and the ownership rules of variants. Strings are read back
 * both through the API and through the raw bytes before the text, and a counting object shows when
 * a variant gives up its reference.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "oleauto.h"

namespace {

struct CountedDispatch : IDispatch {
  ULONG count = 1;
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++count; }
  ULONG Release() override { return --count; }  // lives on the test's stack
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

TEST(OleAutoTest, BstrKeepsItsByteLengthBeforeTheCharacters) {
  BSTR text = SysAllocString(u"C:\\prints\\Sheet 1.ps");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"C:\\prints\\Sheet 1.ps");
  EXPECT_EQ(SysStringLen(text), 20u);
  // The prefix is read directly: 20 characters of 2 bytes make 40, without the terminating zero.
  uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<char*>(text) - 4, 4);
  EXPECT_EQ(bytes, 40u);
  SysFreeString(text);

  // The zero in the middle counts as a character, and the terminator follows at index 3.
  BSTR withZero = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(SysStringLen(withZero), 3u);
  EXPECT_EQ(withZero[1], u'\0');
  EXPECT_EQ(withZero[3], u'\0');
  SysFreeString(withZero);

  BSTR blank = SysAllocStringLen(nullptr, 2);
  // The length is given explicitly because a plain conversion would stop at the first zero and
  // yield an empty string.
  EXPECT_EQ(std::u16string(blank, 2), std::u16string(2, u'\0'));
  SysFreeString(blank);

  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(OleAutoTest, VariantClearFreesWhatTheVariantOwns) {
  VARIANT v;
  VariantInit(&v);
  EXPECT_EQ(v.vt, VT_EMPTY);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"DefaultGuid");
  EXPECT_EQ(VariantClear(&v), S_OK);  // the sanitizer build sees a leak otherwise
  EXPECT_EQ(v.vt, VT_EMPTY);

  CountedDispatch job;
  // The second reference stands for the variant's own, so clearing takes the count from 2 back to
  // 1.
  job.AddRef();
  v.vt = VT_DISPATCH;
  v.pdispVal = &job;
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(job.count, 1u);
  EXPECT_EQ(v.vt, VT_EMPTY);

  v.vt = 0x4008;  // a by-reference BSTR: not a type of this runtime
  EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
  EXPECT_EQ(v.vt, 0x4008);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

}  // namespace
