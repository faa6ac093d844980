/*
 * Implements strings, variants and one-dimensional arrays that each own their contents. BSTRs and
 * arrays keep hidden data in front of the pointer the caller holds, so only pointers made by the
 * allocators here may be passed back in. Copying and clearing recurse: VariantCopy copies an array
 * through SafeArrayPutElement, which calls VariantCopy for variant elements, and VariantClear and
 * SafeArrayDestroy call each other in the same way.
 */
#include "oleauto.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The four bytes before the characters hold the length in bytes, without the
// terminating zero, as on Windows.
const size_t kPrefix = sizeof(uint32_t);

// The result is also the start of the malloc block, which is why SysFreeString frees this address
// and not the text pointer.
uint32_t* header(BSTR text) { return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(text) - kPrefix); }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // The byte length must fit its 32-bit prefix.
  if (length > (UINT32_MAX - sizeof(OLECHAR)) / sizeof(OLECHAR)) return nullptr;
  const size_t bytes = size_t(length) * sizeof(OLECHAR);
  // Three characters take 4 + 6 + 2 = 12 bytes, while the prefix records only the 6 bytes of text.
  char* block = static_cast<char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  const uint32_t byteLength = static_cast<uint32_t>(bytes);
  std::memcpy(block, &byteLength, kPrefix);
  BSTR out = reinterpret_cast<BSTR>(block + kPrefix);
  if (text)
    std::memcpy(out, text, bytes);
  else
    std::memset(out, 0, bytes);
  out[length] = 0;
  return out;
}

// Counting stops at the first zero, so text with embedded zeros has to go through
// SysAllocStringLen with its length.
BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  UINT length = 0;
  while (text[length]) ++length;
  return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
  if (text) std::free(header(text));
}

UINT SysStringLen(BSTR text) { return text ? *header(text) / sizeof(OLECHAR) : 0; }

// Overwrites without freeing, so it is for new variants or ones whose contents are already
// released; VariantClear is for the rest.
void VariantInit(VARIANTARG* value) {
  if (!value) return;
  std::memset(value, 0, sizeof(*value));
  value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* value) {
  if (!value) return E_INVALIDARG;
  switch (value->vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R8:
    case VT_ERROR:
    case VT_BOOL:
      break;
    case VT_BSTR:
      SysFreeString(value->bstrVal);
      break;
    case VT_DISPATCH:
      if (value->pdispVal) value->pdispVal->Release();
      break;
    case VT_UNKNOWN:
      if (value->punkVal) value->punkVal->Release();
      break;
    // Array types are a flag combined with an element type, so they are tested by bit here. A null
    // array is simply reset. A type without the flag returns before VariantInit, which leaves the
    // variant untouched.
    default:
      if ((value->vt & VT_ARRAY) && value->parray) {
        HRESULT hr = SafeArrayDestroy(value->parray);
        if (FAILED(hr)) return hr;
      } else if (!(value->vt & VT_ARRAY)) {
        return DISP_E_BADVARTYPE;
      }
  }
  VariantInit(value);
  return S_OK;
}

// ---- Arrays -------------------------------------------------------------------------

namespace {

// The element type travels with the array, in front of it.
struct ArrayBlock {
  VARTYPE type;
  SAFEARRAY array;
};

// Steps back from the public SAFEARRAY to the block around it. This holds only for arrays made by
// SafeArrayCreateVector.
ArrayBlock* block(SAFEARRAY* array) {
  return reinterpret_cast<ArrayBlock*>(reinterpret_cast<char*>(array) - offsetof(ArrayBlock, array));
}

// Zero marks an element type that arrays cannot hold; SafeArrayCreateVector turns it into a null
// result.
size_t elementSize(VARTYPE type) {
  switch (type) {
    case VT_VARIANT:
      return sizeof(VARIANT);
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_I4:
      return sizeof(LONG);
    case VT_I2:
      return sizeof(SHORT);
    case VT_R8:
      return sizeof(double);
    case VT_BOOL:
      return sizeof(VARIANT_BOOL);
    default:
      return 0;
  }
}

// Indexes count from the lower bound: with lower bound 1, index 2 is one element into the data.
// There is no range check here, so callers use inBounds first or loop over the array's own count.
void* element(SAFEARRAY* array, LONG index) {
  return static_cast<char*>(array->pvData) +
         size_t(index - array->rgsabound[0].lLbound) * size_t(array->cbElements);
}

bool inBounds(SAFEARRAY* array, const LONG* index) {
  if (!index) return false;
  const SAFEARRAYBOUND& b = array->rgsabound[0];
  // The sum is made in 64 bits because lower bound plus count can exceed a LONG. Lower bound 1
  // with 2 elements accepts 1 and 2 and refuses 3.
  return *index >= b.lLbound && LONGLONG(*index) < LONGLONG(b.lLbound) + LONGLONG(b.cElements);
}

void clearElement(VARTYPE type, void* at) {
  if (type == VT_VARIANT) VariantClear(static_cast<VARIANT*>(at));
  if (type == VT_BSTR) {
    SysFreeString(*static_cast<BSTR*>(at));
    *static_cast<BSTR*>(at) = nullptr;
  }
}

}  // namespace

HRESULT VariantCopy(VARIANTARG* target, const VARIANTARG* source) {
  if (!target || !source) return E_INVALIDARG;
  // Without this, clearing the target would free the very contents about to be copied.
  if (target == source) return S_OK;
  // The target must be an initialised variant, since its old contents are released here. It is
  // written again only at the end, so a later failure leaves it VT_EMPTY.
  HRESULT hr = VariantClear(target);
  if (FAILED(hr)) return hr;
  // The bitwise copy is enough for plain values. For owned contents the branches below duplicate
  // the string or array, or add a reference, so that both variants can be cleared independently.
  VARIANT copy = *source;
  if (source->vt == VT_BSTR && source->bstrVal) {
    copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if (source->vt == VT_DISPATCH && source->pdispVal) {
    source->pdispVal->AddRef();
  } else if (source->vt == VT_UNKNOWN && source->punkVal) {
    source->punkVal->AddRef();
  } else if ((source->vt & VT_ARRAY) && source->parray) {
    SAFEARRAY* from = source->parray;
    VARTYPE type = block(from)->type;
    SAFEARRAY* to = SafeArrayCreateVector(type, from->rgsabound[0].lLbound, from->rgsabound[0].cElements);
    if (!to) return E_OUTOFMEMORY;
    for (ULONG i = 0; i < from->rgsabound[0].cElements; ++i) {
      LONG index = from->rgsabound[0].lLbound + LONG(i);
      void* value = element(from, index);
      // SafeArrayPutElement takes a BSTR itself but a pointer to any other value, hence the extra
      // dereference for strings.
      hr = SafeArrayPutElement(to, &index, type == VT_BSTR ? *static_cast<BSTR*>(value) : value);
      if (FAILED(hr)) {
        // Slots not yet filled are still empty, so a partly copied array can be destroyed like a
        // full one.
        SafeArrayDestroy(to);
        return hr;
      }
    }
    copy.parray = to;
  } else if (!(source->vt & VT_ARRAY)) {
    // Null strings and null objects also arrive here, which is why their types are listed beside
    // the plain ones.
    switch (source->vt) {
      case VT_EMPTY:
      case VT_NULL:
      case VT_I2:
      case VT_I4:
      case VT_R8:
      case VT_BSTR:
      case VT_DISPATCH:
      case VT_ERROR:
      case VT_BOOL:
      case VT_UNKNOWN:
        break;
      default:
        return DISP_E_BADVARTYPE;
    }
  }
  *target = copy;
  return S_OK;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) {
  const size_t size = elementSize(type);
  if (size == 0) return nullptr;
  auto* b = new (std::nothrow) ArrayBlock{};
  if (!b) return nullptr;
  b->type = type;
  b->array.cDims = 1;
  b->array.cbElements = static_cast<ULONG>(size);
  b->array.rgsabound[0].cElements = count;
  b->array.rgsabound[0].lLbound = lowerBound;
  // Zeroed memory makes every BSTR slot a null string, which clearElement can free. An empty array
  // has no data block at all.
  b->array.pvData = count ? std::calloc(count, size) : nullptr;
  if (count && !b->array.pvData) {
    delete b;
    return nullptr;
  }
  if (type == VT_VARIANT)
    for (ULONG i = 0; i < count; ++i) VariantInit(static_cast<VARIANT*>(b->array.pvData) + i);
  return &b->array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  ArrayBlock* b = block(array);
  for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i)
    clearElement(b->type, element(array, array->rgsabound[0].lLbound + LONG(i)));
  std::free(array->pvData);
  delete b;
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type) {
  if (!array || !type) return E_INVALIDARG;
  *type = block(array)->type;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (!array || !bound || dimension != 1) return E_INVALIDARG;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

// The bound is inclusive: lower bound 1 with 2 elements gives 2. An empty array gives one less
// than its lower bound, so a loop from lower to upper runs zero times.
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (!array || !bound || dimension != 1) return E_INVALIDARG;
  *bound = LONG(LONGLONG(array->rgsabound[0].lLbound) + LONGLONG(array->rgsabound[0].cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* index, void* value) {
  if (!array || !value) return E_INVALIDARG;
  if (!inBounds(array, index)) return DISP_E_BADINDEX;
  VARTYPE type = block(array)->type;
  void* at = element(array, *index);
  if (type == VT_VARIANT) {
    VARIANT* out = static_cast<VARIANT*>(value);
    // The caller's variant may be raw memory, and VariantCopy would try to release whatever it
    // seemed to hold. Anything it did own must be cleared by the caller beforehand.
    VariantInit(out);
    return VariantCopy(out, static_cast<VARIANT*>(at));
  }
  if (type == VT_BSTR) {
    BSTR s = *static_cast<BSTR*>(at);
    *static_cast<BSTR*>(value) = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
    return S_OK;
  }
  std::memcpy(value, at, array->cbElements);
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* index, void* value) {
  if (!array) return E_INVALIDARG;
  if (!inBounds(array, index)) return DISP_E_BADINDEX;
  VARTYPE type = block(array)->type;
  void* at = element(array, *index);
  if (type == VT_VARIANT) {
    if (!value) return E_INVALIDARG;
    return VariantCopy(static_cast<VARIANT*>(at), static_cast<VARIANT*>(value));
  }
  if (type == VT_BSTR) {
    BSTR s = static_cast<BSTR>(value);
    // The copy is made before the old string is freed, so running out of memory keeps the old
    // element, and storing an element's own string back into its slot works.
    BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
    if (s && !copy) return E_OUTOFMEMORY;
    clearElement(type, at);
    *static_cast<BSTR*>(at) = copy;
    return S_OK;
  }
  if (!value) return E_INVALIDARG;
  std::memcpy(at, value, array->cbElements);
  return S_OK;
}
