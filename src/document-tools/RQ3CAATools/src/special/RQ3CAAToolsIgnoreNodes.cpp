/*
 * Decides whether a product node is to be ignored, by a key at the start of its instance
 * description or by prefixes, loaded from a text file, at the start of its part number, file name
 * or instance name. The constructor loads the prefixes and sets the two switches that the tests
 * consult. isAnIgnoreNode chooses the test by the kind of node, and hasAnIgnoreNode applies it to
 * the fathers in turn through walkAncestors. In the other direction, updateInstanceDescription
 * writes the key into a description that setFormatInstanceDescription has prepared.
 */
#include "RQ3CAAToolsIgnoreNodes.h"

#include <cstdio>

#include "CATIPrdProperties.h"
#include "ENVManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAToolsAncestorWalk.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILFile.h"
#include "WinCRT.h"

const CATUnicodeString RQ3CAAToolsIgnoreNodes::_CteCLASS_NAME("RQ3CAAToolsIgnoreNodes::");

namespace {

using rq3tools::beginsWith;
using rq3tools::journal;

const CATUnicodeString kNewLine("\n");

}  // namespace

// The pointer must be null before the body runs, because initClassVariables deletes it before
// loading.
RQ3CAAToolsIgnoreNodes::RQ3CAAToolsIgnoreNodes()
    : _prefixes_managed(0), _instance_descriptions_managed(0), _p_prefixes(nullptr) {
  initClassVariables();
}

RQ3CAAToolsIgnoreNodes::~RQ3CAAToolsIgnoreNodes() {
  delete _p_prefixes;
  _p_prefixes = nullptr;
}

long RQ3CAAToolsIgnoreNodes::initClassVariables() {
  EMHOperation op(_CteCLASS_NAME, "initClassVariables", EMHOperation::kNoResult);
  _prefixes_managed = 0;
  _instance_descriptions_managed = 0;
  delete _p_prefixes;
  _p_prefixes = nullptr;
  // The result is not needed: a failed load leaves _prefixes_managed at 0, and ignore nodes can
  // still be found by description.
  loadPrefixIgnoreNodes();
  ENVManager* env = ENVManager::getInstance();
  _instance_descriptions_managed = env ? env->isInstDescManagedForIgnoreNode() : 0;
  return 0;
}

long RQ3CAAToolsIgnoreNodes::loadPrefixIgnoreNodes() {
  EMHOperation op(_CteCLASS_NAME, "loadPrefixIgnoreNodes", EMHOperation::kNoResult);
  // Set in advance and taken back on each failure below, so it stays 1 only when at least one
  // prefix was loaded. The vector exists in either case, empty after a failure.
  _prefixes_managed = 1;
  delete _p_prefixes;
  _p_prefixes = new TYPVectorCATUnicodeString;

  CATUnicodeString path;
  RQ3CAAEnvConfig* config = RQ3CAAEnvConfig::getInstance();
  if (!config || FAILED(config->getEnvFullFilename(_CteIGNORE_NODES_IDENTIFIERS_TXT, path)) ||
      path.IsNull() || !UTILFile::existingFile(path)) {
    _prefixes_managed = 0;
    journal()->writeMsg("the ignore nodes prefix file %s does not exist", path.CastToCharPtr());
    return E_FAIL;
  }
  FILE* file = win_fopen(path.CastToCharPtr(), "r");
  if (!file) {
    _prefixes_managed = 0;
    op.fail(9001, "p_prefix_file");
    journal()->writeMsg("unable to read the ignore nodes prefix file %s", path.CastToCharPtr());
    return E_FAIL;
  }
  char line[512];
  // The end shows only after a read has met it, so the last pass may bring an empty line. Empty
  // lines are dropped, as an empty prefix would begin every name and make every node an ignore
  // node.
  while (!std::feof(file) && !std::ferror(file)) {
    UTILFile::readLine(line, file);
    // Prefixes are taken exactly as written: no trimming, no comments.
    if (line[0]) _p_prefixes->push_back(CATUnicodeString(line));
  }
  long rc = 0;
  if (_p_prefixes->size() == 0) {
    _prefixes_managed = 0;
    journal()->writeMsg("the ignore nodes prefix file %s is empty", path.CastToCharPtr());
    rc = E_FAIL;
  }
  journal()->writeMsg("the ignore nodes prefix file was loaded");
  std::fclose(file);
  return rc;
}

// The result is always 0 and the answer is in found. The vector counts from 0, unlike the
// CATListVal lists. With the prefixes A_ and B_, the text B_12 is found on the second pass, and
// the loop stops there.
long RQ3CAAToolsIgnoreNodes::isStartedByPrefix(CATUnicodeString text, unsigned char& found) {
  found = 0;
  if (!_p_prefixes) return 0;
  for (int i = 0; i < _p_prefixes->size() && !found; ++i)
    if (beginsWith(text, (*_p_prefixes)[i])) found = 1;
  return 0;
}

long RQ3CAAToolsIgnoreNodes::isAnIgnoreNode(CATIProduct* product, CATUnicodeString fileName, int kind,
                                            unsigned char& isIgnoreNode) {
  // The null tells the longer overload to read the instance description itself.
  return isAnIgnoreNode(product, fileName, kind, nullptr, isIgnoreNode);
}

// read carries a description the caller already has and spares asking the product for it. kind
// chooses the test: active document, broken icon and component have their own, and other kinds
// take the description first and then the three names.
long RQ3CAAToolsIgnoreNodes::isAnIgnoreNode(CATIProduct* product, CATUnicodeString fileName, int kind,
                                            const CATUnicodeString* read, unsigned char& isIgnoreNode) {
  EMHOperation op(_CteCLASS_NAME, "isAnIgnoreNode", EMHOperation::kNoResult);
  isIgnoreNode = 0;
  // Comes before the null check, so with both switches off even a null product gives success and
  // "not ignored".
  if (!_prefixes_managed && !_instance_descriptions_managed) {
    journal()->writeMsg("Ignore Nodes are not managed");
    return 0;
  }
  if (!product) {
    journal()->writeMsg("ip_product is NULL. Exit.");
    return E_FAIL;
  }
  long rc = 0;
  // With prefixes off, an active document goes to the other branch, where it can still be
  // recognised by its description.
  if (kind == _CteKIND_ACTIVE_DOCUMENT && _prefixes_managed) {
    rc = isActiveDocumentAnIgnoreNode(product, fileName, isIgnoreNode);
  } else {
    RQ3CAAToolsCommon tools;
    CATUnicodeString description;
    if (read) {
      description = *read;
    } else if (FAILED(tools.getInstanceDescription(product, description))) {
      if (RQ3CAADebugOptions::getDebugModeValue())
        journal()->writeMsg("RQ3CAAToolsCommon::getInstanceDescription is failed.");
      // A failed read counts as an empty description, so the tests by name still take place.
      description = CATUnicodeString();
    }
    if (kind == _CteKIND_BROKEN_ICON) {
      rc = isBrokenIconAnIgnoreNode(product, description, isIgnoreNode);
    } else if (kind == _CteKIND_COMPONENT) {
      rc = isComponentAnIgnoreNode(product, description, isIgnoreNode);
    } else if (_instance_descriptions_managed && beginsWith(description, _CteIGNORE_NODE)) {
      journal()->writeMsg("the Component is an Ignore Node (by Instance Description)");
      isIgnoreNode = 1;
    } else if (_prefixes_managed) {
      const CATUnicodeString partNumber = product->GetPartNumber();
      if (partNumber.IsNull()) journal()->writeMsg("product_part_number is empty.");
      CATUnicodeString instanceName;
      // A failed name read does not stop the tests, but rc carries it out. The caller can thus get
      // a failure together with isIgnoreNode at 1, for instance when the part number matches, so
      // the flag has to be read on its own.
      rc = tools.getPrdInstanceNameWithoutNewLines(product, instanceName);
      if ((FAILED(rc) || instanceName.IsNull()) && RQ3CAADebugOptions::getDebugModeValue())
        journal()->writeMsg("getPrdInstanceNameWithoutNewLines is failed.");
      const struct {
        const CATUnicodeString& text;
        const char* message;
      } tests[] = {{partNumber, "the element is an ignore node (by PartNumber)"},
                   {fileName, "the element is an ignore node (by File Name)"},
                   {instanceName, "the element is an ignore node (by Instance Name)"}};
      // The order decides only which message is logged, since one match is enough. A node matching
      // by both part number and file name is reported by part number.
      for (const auto& test : tests) {
        isStartedByPrefix(test.text, isIgnoreNode);
        if (isIgnoreNode) {
          journal()->writeMsg("%s", test.message);
          break;
        }
      }
    }
  }
  if (!isIgnoreNode) journal()->writeMsg("the element is NOT an ignore node");
  return rc;
}

long RQ3CAAToolsIgnoreNodes::isActiveDocumentAnIgnoreNode(CATIProduct* product, CATUnicodeString fileName,
                                                          unsigned char& found) {
  EMHOperation op(_CteCLASS_NAME, "isActiveDocumentAnIgnoreNode", EMHOperation::kNoResult);
  found = 0;
  const CATUnicodeString partNumber = product ? product->GetPartNumber() : CATUnicodeString();
  // An empty part number is logged as a failure, yet the file name is still tested.
  if (partNumber.IsNull()) op.fail(9005, "GetPartNumber");
  isStartedByPrefix(partNumber, found);
  if (found) {
    journal()->writeMsg("the ActiveDocument is an Ignore Node (by PartNumber)");
    return 0;
  }
  isStartedByPrefix(fileName, found);
  if (found) journal()->writeMsg("the ActiveDocument is an Ignore Node (by File Name)");
  return 0;
}

long RQ3CAAToolsIgnoreNodes::isBrokenIconAnIgnoreNode(CATIProduct* product,
                                                      const CATUnicodeString& description,
                                                      unsigned char& found) {
  EMHOperation op(_CteCLASS_NAME, "isBrokenIconAnIgnoreNode", EMHOperation::kNoResult);
  found = 0;
  // The key counts here even when descriptions are not managed.
  if (beginsWith(description, _CteIGNORE_NODE)) {
    journal()->writeMsg("the BrokenIcon is an Ignore Node (by Instance Description)");
    found = 1;
    return 0;
  }
  if (!_prefixes_managed) return 0;
  RQ3CAAToolsCommon tools;
  CATUnicodeString instanceName;
  // A broken icon is tested by instance name alone, not by part number or file name, so a failed
  // read leaves nothing to test and is returned.
  const HRESULT rc = tools.getPrdInstanceNameWithoutNewLines(product, instanceName);
  if (FAILED(rc)) {
    op.fail(9004, "RQ3CAAToolsCommon::getPrdInstanceNameWithoutNewLines");
    return rc;
  }
  isStartedByPrefix(instanceName, found);
  if (found) journal()->writeMsg("the BrokenIcon is an Ignore Node (by Instance Name)");
  return 0;
}

long RQ3CAAToolsIgnoreNodes::isComponentAnIgnoreNode(CATIProduct* product,
                                                     const CATUnicodeString& description,
                                                     unsigned char& found) {
  EMHOperation op(_CteCLASS_NAME, "isComponentAnIgnoreNode", EMHOperation::kNoResult);
  found = 0;
  if (_instance_descriptions_managed && beginsWith(description, _CteIGNORE_NODE)) {
    journal()->writeMsg("the Component is an Ignore Node (by Instance Description)");
    found = 1;
    return 0;
  }
  if (!_prefixes_managed) return 0;
  // product is used without a check here: isAnIgnoreNode has already turned a null one away.
  const CATUnicodeString partNumber = product->GetPartNumber();
  if (partNumber.IsNull()) op.fail(9005, "GetPartNumber");
  isStartedByPrefix(partNumber, found);
  if (found) {
    journal()->writeMsg("the Component is an Ignore Node (by PartNumber)");
    return 0;
  }
  // A component has no file of its own: no file-name test.
  RQ3CAAToolsCommon tools;
  CATUnicodeString instanceName;
  HRESULT rc = tools.getPrdInstanceNameWithoutNewLines(product, instanceName);
  if (FAILED(rc) || instanceName.IsNull()) {
    op.fail(9004, "RQ3CAAToolsCommon::getPrdInstanceNameWithoutNewLines");
    // Cleared so that text left behind by a failed read cannot match a prefix.
    instanceName = CATUnicodeString();
  }
  isStartedByPrefix(instanceName, found);
  if (found) journal()->writeMsg("the Component is an Ignore Node (by Instance Name)");
  // A name that was read but is empty is logged above, yet still returns 0; only a failed read
  // reaches the caller.
  return FAILED(rc) ? rc : 0;
}

long RQ3CAAToolsIgnoreNodes::hasAnIgnoreNode(CATIProduct* product, unsigned char& found) {
  EMHOperation op(_CteCLASS_NAME, "hasAnIgnoreNode", EMHOperation::kNoResult);
  // Fathers are tested as _CteKIND_INSTANCE. A failure of that test does not end the walk: the
  // next father query overwrites its result. Only a path that cannot be split sets stop. Reaching
  // the top without a hit gives E_FAIL, so found is what tells the answer.
  const long rc = rq3tools::walkAncestors(
      op, product, found,
      [this, &op](CATIProduct* father, const CATUnicodeString& fullFileName, unsigned char& hit,
                  bool& stop) -> long {
        CATUnicodeString directory, fileName;
        if (FAILED(UTILFile::splitPathAndFileName(fullFileName, directory, fileName))) {
          op.fail(9003, "splitPathAndFileName");
          stop = true;
          return E_FAIL;
        }
        return isAnIgnoreNode(father, fileName, _CteKIND_INSTANCE, hit);
      });
  if (product && !found) journal()->writeMsg("the element is NOT a child of an ignore node");
  return rc;
}

long RQ3CAAToolsIgnoreNodes::setFormatInstanceDescription(CATUnicodeString& description) {
  const CATUnicodeString& key = _CteIGNORE_NODE;
  // A description that already begins with the key is left alone, so calling this again does not
  // stack keys. The key has to come first because the tests look only at the start of the text.
  if (beginsWith(description, key)) return 0;
  if (description.IsNull()) {
    description = key;
  } else if (beginsWith(description, _CteBROKEN_ICON)) {
    // Only the old marker is replaced; whatever follows it stays. The secondary-part marker is
    // treated alike.
    description.ReplaceSubString(0, _CteBROKEN_ICON.GetLengthInChar(), key);
  } else if (beginsWith(description, _CteSECONDARY_PART)) {
    description.ReplaceSubString(0, _CteSECONDARY_PART.GetLengthInChar(), key);
  } else if (beginsWith(description, _CteTAVO_ID_PREFIX)) {
    // The PDM identity line gives way to the key; the user's lines stay.
    const int end = description.SearchSubString(kNewLine, 0);
    // No line break means the identity line is the whole text. Otherwise end is the index of the
    // break: with a first line of 10 characters it is 10, so characters 0 to 9 are replaced and
    // the break stays between the key and the next line.
    if (end < 0)
      description = key;
    else
      description.ReplaceSubString(0, end, key);
  } else {
    // The user's text moves to the second line: "note" becomes the key, a line break, then "note".
    description = key + kNewLine + description;
  }
  return 0;
}

// Returns 0 on every path, so failures show only in the log. The description is read from and
// written to the instance that getInstanceInFirstProductParent finds, not the product passed in.
long RQ3CAAToolsIgnoreNodes::updateInstanceDescription(CATIProduct* product) {
  EMHOperation op(_CteCLASS_NAME, "updateDescriptionInstance", EMHOperation::kNoResult);
  if (!product) {
    op.fail(9001, "ip_catiproduct");
    return 0;
  }
  RQ3CAAToolsCommon tools;
  CATIProduct* instance = nullptr;
  if (FAILED(tools.getInstanceInFirstProductParent(product, instance)) || !instance) {
    op.fail(9003, "getInstanceInFirstProductParent");
    return 0;
  }
  CATIPrdProperties* properties = nullptr;
  if (FAILED(instance->QueryInterface(IID_CATIPrdProperties, reinterpret_cast<void**>(&properties))) ||
      !properties) {
    op.fail(9001, "p_product_child_properties");
    // The instance was obtained above and has to be released on this early exit too.
    instance->Release();
    return 0;
  }
  CATUnicodeString description;
  // After a failed read nothing is written; otherwise a bare key would replace a description that
  // could not be seen.
  if (FAILED(properties->GetDescriptionInst(description))) {
    op.fail(9001, "GetDescriptionInst");
  } else {
    setFormatInstanceDescription(description);
    if (FAILED(properties->SetDescriptionInst(description))) op.fail(9001, "SetDescriptionInst");
  }
  // Reached whether or not the read and the write worked, so both references are given back once.
  properties->Release();
  instance->Release();
  return 0;
}
