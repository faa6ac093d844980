// Instance descriptions: the integration keeps its keys on the first line of
// an instance's description (the PDM identity above all) and leaves the
// user's lines as they are.
#include "CATIPrdProperties.h"
#include "CATIProduct.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILString.h"
#include "WinError.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// The pointer is used only inside a journal call, while the string it comes from is still alive.
const char* text(const CATUnicodeString& s) { return s.CastToCharPtr(); }

const CATUnicodeString kLF("\n");
const CATUnicodeString kCR("\r");

bool startsWith(const CATUnicodeString& s, const CATUnicodeString& prefix) {
  return UTILString::startsWith(s, prefix, false);
}

bool contains(const CATUnicodeString& s, const CATUnicodeString& part) {
  return s.SearchSubString(part) >= 0;
}

// Positions count from 0, and a negative result means that no line feed follows; the functions
// below test for that before they cut.
int lineFeed(const CATUnicodeString& s, int from = 0) { return s.SearchSubString(kLF, from); }

// The first line, without its line feed (a carriage return before it stays).
CATUnicodeString firstLine(const CATUnicodeString& s) {
  const int lf = lineFeed(s);
  return lf < 0 ? s : s.SubString(0, lf);
}

// The text after the first line feed (empty without one).
CATUnicodeString afterFirstLine(const CATUnicodeString& s) {
  const int lf = lineFeed(s);
  // For "ab\ncd" the line feed is at 2 and the length is 5, so 5 - 2 - 1 = 2 characters are taken
  // from position 3: "cd".
  return lf < 0 ? CATUnicodeString() : s.SubString(lf + 1, s.GetLengthInChar() - lf - 1);
}

CATUnicodeString withoutTrailingCR(const CATUnicodeString& line) {
  const int n = line.GetLengthInChar();
  // The length test keeps an empty line from being read at position -1. At most one carriage
  // return goes: "ab\r", three characters long, becomes its first two.
  return n > 0 && line.SubString(n - 1, 1) == kCR ? line.SubString(0, n - 1) : line;
}

// Drops a first line that is exactly the word (with its line feed; the word
// alone when it is the whole text).
void dropFirstLineIf(CATUnicodeString& s, const CATUnicodeString& word) {
  // The carriage return is left out of the comparison, so the word also matches in a text with
  // Windows line ends.
  if (withoutTrailingCR(firstLine(s)) != word) return;
  s = lineFeed(s) < 0 ? CATUnicodeString() : afterFirstLine(s);
}

// The instance whose description stands for the product's as seen in its
// first product parent (counted). S_FALSE, none, for a product without father
// when reading. inFirstParent: it is the product's instance below the root of
// its father's document, not the product itself.
// below(father) finds the instance below the father (a template: a call per
// instance needs no function object made on the heap).
template <typename Below>
HRESULT instanceInFirstParent(RQ3CAAToolsCommon& tools, CATIProduct* product, bool forWriting,
                              CATIProduct*& instance, bool& inFirstParent, const Below& below) {
  // The functor receives only the father, so it has to put its result, with a reference added,
  // into the same variable that is passed here as instance. On S_OK the caller owns one reference
  // to the instance and must release it.
  instance = nullptr;
  inFirstParent = false;
  CATIProduct* father = nullptr;
  if (FAILED(tools.getParent(product, father)) || !father) {
    // Without a father the instance look-up fails as well.
    return forWriting ? E_FAIL : S_FALSE;
  }
  CATIProduct_var fatherReference = father->GetReferenceProduct();
  // A father that is its own reference product is not seen as an instance of a larger assembly, so
  // the product handed in already carries the description wanted. The added reference lets callers
  // release the instance the same way in both cases.
  if (!!fatherReference && fatherReference->GetImpl() == father->GetImpl()) {
    father->Release();
    instance = product;
    instance->AddRef();
    return S_OK;
  }
  // Below an instance the description is the instance's in the father's document.
  const HRESULT rc = below(father);
  father->Release();
  // A look-up that reports success but gives no instance is a failure too, so S_OK with
  // inFirstParent set comes with a non-null instance.
  if (FAILED(rc) || !instance) {
    instance = nullptr;
    return E_FAIL;
  }
  inFirstParent = true;
  return S_OK;
}

HRESULT instanceInFirstParent(RQ3CAAToolsCommon& tools, CATIProduct* product, bool forWriting,
                              CATIProduct*& instance, bool& inFirstParent) {
  return instanceInFirstParent(tools, product, forWriting, instance, inFirstParent, [&](CATIProduct* father) {
    return tools.getInstanceInFirstProductParent(product, father, instance);
  });
}

}  // namespace

// Reads the description on the product exactly as it is given, without going to the first parent
// as getInstanceDescription does. On failure the output is empty.
HRESULT RQ3CAAToolsCommon::getProductInstanceDescription(CATIProduct* product,
                                                         CATUnicodeString& description) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getProductInstanceDescription");
  description = CATUnicodeString();
  if (!product) return op.fail(9001, "ipi_cati_product", E_FAIL);
  CATIPrdProperties_var properties = query<CATIPrdProperties>(product);
  if (!properties) return op.fail(9002, "pi_cati_prd_properties", E_FAIL);
  CATUnicodeString read;
  if (FAILED(properties->GetDescriptionInst(read)))
    return op.fail(9003, "CATIPrdProperties::GetDescriptionInst", E_FAIL);
  description = read;
  return op.end(S_OK);
}

HRESULT RQ3CAAToolsCommon::getInstanceDescription(CATIProduct* product, CATUnicodeString& description) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getInstanceDescription");
  description = CATUnicodeString();
  if (!product) return op.end(E_INVALIDARG);
  CATIProduct* instance = nullptr;
  bool inFirstParent = false;
  HRESULT rc = instanceInFirstParent(*this, product, false, instance, inFirstParent);
  // S_FALSE (no father) passes the FAILED test, so it has to be caught here, before the null
  // instance is used. The caller sees S_OK with an empty description.
  if (rc == S_FALSE) return op.end(S_OK);
  if (FAILED(rc)) return op.end(rc);
  CATIPrdProperties_var properties = query<CATIPrdProperties>(instance);
  // The smart pointer holds its own reference, so the instance can be released before the test
  // below and no return path leaks it.
  instance->Release();
  if (!properties) return op.end(E_FAIL);
  CATUnicodeString read;
  rc = properties->GetDescriptionInst(read);
  if (SUCCEEDED(rc)) description = read;
  return op.end(rc);
}

RQ3CAAToolsFatherRoot::~RQ3CAAToolsFatherRoot() {
  // The kept root owns one reference for as long as this object lives, across the
  // getDescribedInstance calls that share it.
  if (_root) _root->Release();
}

HRESULT RQ3CAAToolsCommon::getDescribedInstance(CATIProduct* product, CATIProduct*& instance,
                                                bool& inFirstParent, CATUnicodeString& description) {
  return getDescribedInstance(product, instance, inFirstParent, description, nullptr);
}

// Gives the instance along with its description. On S_OK the caller must release the instance;
// with any other result it is null. Unlike getInstanceDescription, this passes S_FALSE on to the
// caller for a product without father.
HRESULT RQ3CAAToolsCommon::getDescribedInstance(CATIProduct* product, CATIProduct*& instance,
                                                bool& inFirstParent, CATUnicodeString& description,
                                                RQ3CAAToolsFatherRoot* kept) {
  description = CATUnicodeString();
  instance = nullptr;
  inFirstParent = false;
  if (!product) return E_INVALIDARG;
  // getInstanceInFirstProductParent's steps, its root kept for the father's
  // other children.
  auto below = [&](CATIProduct* father) -> HRESULT {
    CATIProduct* root = nullptr;
    // Brothers and sisters share a father, so after the first child the document and root look-ups
    // are skipped. The father is recognised by its implementation object, since the interface
    // pointer may differ from call to call.
    if (kept->_root && kept->_father == father->GetImpl()) {
      root = kept->_root;
      root->AddRef();
    } else {
      CATDocument* document = nullptr;
      HRESULT found = getCATDocument(father, document);
      if (FAILED(found) || !document) return E_FAIL;
      if (FAILED(getActiveCATIProduct(document, root)) || !root) return E_FAIL;
      // The old root is given up only once the new one has been found, so a failed look-up leaves
      // the kept pair of root and father matching.
      if (kept->_root) kept->_root->Release();
      kept->_root = root;
      kept->_father = father->GetImpl();
      // The reference from the look-up now belongs to the kept object. This second one is for the
      // local use, so the release after FindInstance is right for both branches.
      root->AddRef();
    }
    CATIProduct_var match = product->FindInstance(CATIProduct_var(root));
    root->Release();
    if (!match) return E_FAIL;
    instance = match.get();
    // The smart pointer drops its reference when the function object returns, so the caller's
    // needs one of its own.
    instance->AddRef();
    return S_OK;
  };
  // The function object dereferences kept, so it is chosen only when there is one; otherwise the
  // member look-up runs each time.
  HRESULT rc = kept ? instanceInFirstParent(*this, product, false, instance, inFirstParent, below)
                    : instanceInFirstParent(*this, product, false, instance, inFirstParent);
  if (rc != S_OK) return rc;
  CATIPrdProperties_var properties = query<CATIPrdProperties>(instance);
  CATUnicodeString read;
  rc = !properties ? E_FAIL : properties->GetDescriptionInst(read);
  if (FAILED(rc)) {
    // The caller releases the instance only on S_OK, so it has to be given back here when the
    // description can't be read.
    instance->Release();
    instance = nullptr;
    return rc;
  }
  description = read;
  return S_OK;
}

HRESULT RQ3CAAToolsCommon::setInstanceDescription(CATIProduct* product, const CATUnicodeString& description) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "setInstanceDescription");
  if (!product) return op.end(E_INVALIDARG);
  CATIProduct* instance = nullptr;
  bool inFirstParent = false;
  // With forWriting set, a missing father comes back as E_FAIL instead of S_FALSE. The FAILED test
  // therefore covers it, and the null instance is never queried.
  if (FAILED(instanceInFirstParent(*this, product, true, instance, inFirstParent))) return op.end(E_FAIL);
  CATIPrdProperties_var properties = query<CATIPrdProperties>(instance);
  instance->Release();
  if (!properties) return op.end(E_FAIL);
  return op.end(properties->SetDescriptionInst(description));
}

// Turns the markers in a mapped value into real line feeds and tabs, in place.
// setInstanceProperties calls it before processInstanceDescription, whose rules depend on real
// line feeds.
HRESULT RQ3CAAToolsCommon::replaceCharsForMappings(CATUnicodeString& value) {
  const bool debug = RQ3CAADebugOptions::getDebugModeValue();
  if (debug) journal()->writeMsg("old value : %s", text(value));
  value.ReplaceAll(_CteLINE_BREAK_MARKER, kLF);
  value.ReplaceAll(_CteTAB_MARKER, _CteTAB);
  if (debug) journal()->writeMsg("new value : %s", text(value));
  return S_OK;
}

// Rewrites the description in place and stores nothing; the caller writes it back. The value picks
// the case: the broken mark, an empty value that removes the key, or an identity. For an identity,
// updateFlag chooses between the plain setting and the update that also clears marks. Each case
// returns S_OK.
HRESULT RQ3CAAToolsCommon::processInstanceDescription(CATUnicodeString value, CATUnicodeString& description,
                                                      unsigned char updateFlag) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "processInstanceDescription");
  // Only a first line of "Context" or "Context TAVO_ID_..." (in any case) is
  // taken off: any other first character leaves the text as it is.
  const char16_t first = description.GetChar(0);
  if (first == u'C' || first == u'c') description = UTILString::removeContextKeyWord(description);
  const CATUnicodeString key = _CteTAVO_ID_PREFIX + value;
  // Measured after the context word has been dealt with. An empty description counts as one line
  // too, so the cases below test for empty first.
  const bool oneLine = lineFeed(description) < 0;

  if (value == _CteBROKEN_ICON) {
    if (description.IsNull()) {
      description = _CteBROKEN_ICON;
    } else if (startsWith(description, _CteBROKEN_ICON) || startsWith(description, _CteSECONDARY_PART)) {
      // Marked already, or a secondary part: left as it is.
    } else if (!contains(description, _CteTAVO_ID_PREFIX)) {
      // Without a key in the text all lines belong to the user, so the mark goes in front and
      // nothing is taken away.
      description = _CteBROKEN_ICON + kLF + description;
    } else if (!oneLine) {
      // The first line gives way to the mark. With P for the prefix, "P7\nnote" loses "P7\n" and
      // becomes the mark, a line feed and "note".
      description.ReplaceAll(firstLine(description) + kLF, CATUnicodeString());
      description = _CteBROKEN_ICON + kLF + description;
    } else {
      // The only line holds the key, so the mark replaces the whole text.
      description = _CteBROKEN_ICON;
    }
    return op.end(S_OK);
  }

  if (value.IsNull()) {
    // The key's line goes wherever that text stands.
    int at = description.SearchSubString(_CteBROKEN_ICON);
    // The prefix is looked for only when there is no broken mark, so one call removes one of the
    // two.
    if (at < 0) at = description.SearchSubString(_CteTAVO_ID_PREFIX);
    if (at < 0) return op.end(S_OK);
    const int lf = lineFeed(description, at);
    // A key on the last line has no line feed to mark its end, so the text is cut where it begins:
    // in "note\nP7", with P for the prefix, at is 5 and "note\n" stays. In "P7\nnote" the key goes
    // with its line feed and "note" stays.
    if (lf < 0)
      description = description.SubString(0, at);
    else
      description.ReplaceAll(description.SubString(at, lf - at + 1), CATUnicodeString());
    return op.end(S_OK);
  }

  if (!updateFlag) {
    const CATUnicodeString old = description;
    if (description.IsNull()) {
      description = key;
      journal()->writeMsg("Old instance description was empty");
      journal()->writeMsg("New instance description is = [%s]", text(description));
      return op.end(S_OK);
    }
    if (oneLine) {
      if (description.Compare(key) >= 1) return op.end(S_OK);
      // A lone line that starts with the prefix is an older key and is replaced. Any other line is
      // the user's and moves below the new key.
      description = startsWith(description, _CteTAVO_ID_PREFIX) ? key : key + kLF + description;
    } else if (startsWith(description, _CteTAVO_ID_PREFIX)) {
      // Only the first line changes: with P for the prefix and a value of 9, "P7\nnote" becomes
      // "P9\nnote".
      description = key + kLF + afterFirstLine(description);
    } else {
      description = key + kLF + description;
    }
    if (description != old) {
      journal()->writeMsg("Old instance description = [%s]", text(old));
      journal()->writeMsg("New instance description is = [%s]", text(description));
    }
    return op.end(S_OK);
  }

  // An update: the identity replaces the marks of a broken or ignored instance.
  dropFirstLineIf(description, _CteBROKEN_ICON);
  // Runs after the broken mark has been dropped, so an ignore mark just below a broken one is now
  // the first line and goes as well.
  dropFirstLineIf(description, _CteIGNORE_NODE);
  // A value that already contains the prefix is used as it stands, so that the prefix isn't put in
  // twice.
  const CATUnicodeString identity = contains(value, _CteTAVO_ID_PREFIX) ? value : key;
  if (description.IsNull()) {
    description = identity;
  } else if (!startsWith(description, _CteTAVO_ID_PREFIX)) {
    description = identity + kLF + description;
  } else if (lineFeed(description) < 0) {
    description = identity;
  } else {
    // The first line still has its carriage return here, so that goes with the old key:
    // "P7\r\nnote" becomes "P9\nnote" for an identity of "P9".
    description.ReplaceAll(firstLine(description), identity);
  }
  return op.end(S_OK);
}

// Takes the integration's leading lines off and joins the rest again. At most two lines go, and
// the text is changed only in the caller's string.
HRESULT RQ3CAAToolsCommon::cleanInstanceDescription(CATUnicodeString& description) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "cleanInstanceDescription");
  CATListValCATUnicodeString lines;
  UTILString::split(description, kLF, lines);
  // The marks below are compared as whole lines, which a trailing carriage return would prevent.
  // The text put together at the end therefore has bare line feeds.
  for (int i = 1; i <= lines.Size(); ++i) lines[i] = withoutTrailingCR(lines[i]);
  const CATUnicodeString contextIdentity = _CteCONTEXT + " " + _CteTAVO_ID_PREFIX;
  int first = 1;
  bool identity = false;
  if (lines.Size() >= 1) {
    const CATUnicodeString& line = lines[1];
    identity = startsWith(line, _CteTAVO_ID_PREFIX) || startsWith(line, contextIdentity);
    // Keys are known by how they begin, since an identity follows the prefix. Marks must be the
    // whole line, so a user's line that merely starts like one is kept.
    if (identity || startsWith(line, _CteVUTR_ID_PREFIX) || line == _CteBROKEN_ICON ||
        line == _CteIGNORE_NODE || line == _CteSECONDARY_PART)
      first = 2;
  }
  // A second key line goes only below an identity. With P and V for the two prefixes, "P7", "V3",
  // "note" gives first = 3 and leaves "note", while "V3", "P7" gives first = 2 and leaves "P7".
  if (identity && lines.Size() >= 2 && startsWith(lines[2], _CteVUTR_ID_PREFIX)) first = 3;
  CATUnicodeString kept;
  // An empty kept text also means that nothing was joined yet, so empty lines ahead of the first
  // text vanish, while those after it stay: "a", "", "b" gives "a\n\nb".
  for (int i = first; i <= lines.Size(); ++i) kept = kept.IsNull() ? lines[i] : kept + kLF + lines[i];
  description = kept;
  return op.end(S_OK);
}

// Finds the product's occurrence in the context of its father's reference product and cleans the
// description stored there. setInstanceProperties calls it after an update below a component.
HRESULT RQ3CAAToolsCommon::cleanDescriptionForRelativeOccUnderComponent(CATIProduct* product) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "cleanDescriptionForRelativeOccUnderComponent");
  if (!product) return op.fail(9001, "ipi_catiproduct", E_FAIL);
  CATIProduct* father = nullptr;
  if (FAILED(getParent(product, father)) || !father) return op.fail(9002, "pi_parent_product", E_FAIL);
  CATIProduct_var fatherReference = father->GetReferenceProduct();
  father->Release();
  if (!fatherReference) {
    journal()->writeMsg("Can't get reference product from parent");
    op.fail(9002, "sp_parent_reference_product");
    return op.end(E_FAIL);
  }
  CATIProduct* relative = nullptr;
  // The result code isn't looked at: relative starts as null, and the test below decides whether
  // an occurrence was found.
  getInstanceOfInContext(product, fatherReference, relative);
  if (!relative) return op.fail(9002, "sp_product_relative_occurrence", E_FAIL);
  CATIPrdProperties_var properties = query<CATIPrdProperties>(relative);
  relative->Release();
  if (!properties) return op.fail(9002, "pi_cati_prd_relative", E_FAIL);
  CATUnicodeString description;
  if (FAILED(properties->GetDescriptionInst(description))) return op.fail(9003, "GetDescriptionInst", E_FAIL);
  // With nothing to clean, the write is spared.
  if (description.IsNull()) return op.end(S_OK);
  if (FAILED(cleanInstanceDescription(description))) return op.fail(9003, "cleanInstanceDescription", E_FAIL);
  if (FAILED(properties->SetDescriptionInst(description))) return op.fail(9003, "SetDescriptionInst", E_FAIL);
  return op.end(S_OK);
}

// Names and values are paired by position; what the longer list has beyond the shorter one is
// ignored. Names other than the two known here are passed over.
HRESULT RQ3CAAToolsCommon::setInstanceProperties(CATIProduct* product,
                                                 const CATListValCATUnicodeString& names,
                                                 const CATListValCATUnicodeString& values,
                                                 unsigned char updateFlag) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "setInstanceProperties");
  if (!product) return op.fail(9001, "ipi_catiproduct", E_FAIL);
  CATIPrdProperties_var properties = query<CATIPrdProperties>(product);
  if (!properties) return op.fail(9002, "pi_cati_prd_properties", E_FAIL);
  HRESULT rc = S_OK;
  for (int i = 1; i <= names.Size() && i <= values.Size(); ++i) {
    if (names[i] == _CteINSTANCE_NAME) {
      journal()->writeMsg("Set InstanceName");
      rc = product->SetPrdInstanceName(values[i]);
    } else if (names[i] == _CteDESCRIPTION_INST) {
      journal()->writeMsg("Set DescriptionInst");
      CATUnicodeString value = values[i];
      // Has to come before processInstanceDescription, which finds the first line by its line feed
      // and would take an unconverted marker for ordinary text.
      replaceCharsForMappings(value);
      CATUnicodeString description;
      rc = properties->GetDescriptionInst(description);
      // Without the present text the user's lines can't be carried over, so nothing is written.
      if (FAILED(rc)) continue;
      processInstanceDescription(value, description, updateFlag);
      rc = properties->SetDescriptionInst(description);
      if (!updateFlag) continue;
      CATIProduct* father = nullptr;
      // The new description is already stored at this point. A missing father ends the call at
      // once, and names further on are not handled.
      if (FAILED(getParent(product, father)) || !father) return op.fail(9002, "pi_parent_product", E_FAIL);
      const bool underComponent = isComponent(father) != 0;
      father->Release();
      // The product's own description has been written by now, so trouble with the relative
      // occurrence is only logged and leaves the result as it is.
      if (underComponent && FAILED(cleanDescriptionForRelativeOccUnderComponent(product)))
        journal()->writeMsg("Impossible to update instance description for relative occurrence");
    }
  }
  return op.end(rc);
}

HRESULT RQ3CAAToolsCommon::addSecondaryPartInInstanceDescription(CATIProduct* product) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "addSecondaryPartInInstanceDescription");
  if (!product) return op.fail(9001, "ipi_cati_product", E_FAIL);
  CATIPrdProperties_var properties = query<CATIPrdProperties>(product);
  if (!properties) return op.fail(9002, "pi_cati_prd_properties", E_FAIL);
  CATUnicodeString description;
  if (FAILED(properties->GetDescriptionInst(description)))
    return op.fail(9003, "CATIPrdProperties::GetDescriptionInst", E_FAIL);
  // The ignore mark counts wherever it stands in the text, whereas the secondary mark below counts
  // only at the start. That second test makes repeated calls harmless: the mark isn't added twice.
  if (contains(description, _CteIGNORE_NODE)) {
    journal()->writeMsg("It is an ignore node, instance description will not be updated");
    return op.end(S_OK);
  }
  if (startsWith(description, _CteSECONDARY_PART)) return op.end(S_OK);
  const CATUnicodeString marked =
      description.IsNull() ? _CteSECONDARY_PART : _CteSECONDARY_PART + kLF + description;
  if (FAILED(properties->SetDescriptionInst(marked)))
    return op.fail(9003, "CATIPrdProperties::SetDescriptionInst", E_FAIL);
  return op.end(S_OK);
}
