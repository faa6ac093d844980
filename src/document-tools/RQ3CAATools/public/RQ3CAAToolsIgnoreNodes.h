// Ignore nodes: structure nodes the PDM side leaves out. A node is one when its
// instance description begins with the key "IgnoreNode" (when the
// configuration manages descriptions: CATIA_ignorenode_instance_description),
// or when its part number, file name or instance name begins with a prefix of
// the installation file "IgnoreNodesIdentifiers.txt" (one prefix a line, taken
// as written; empty lines skipped). Both are read once, when the object is made.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATIProduct;
class TYPVectorCATUnicodeString;

class RQ3CAAToolsIgnoreNodes {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAToolsIgnoreNodes::"

  // Kinds of node for isAnIgnoreNode; any other value counts as an instance.
  static constexpr int _CteKIND_INSTANCE = 0;
  static constexpr int _CteKIND_ACTIVE_DOCUMENT = 1;  // the root product of the active document
  static constexpr int _CteKIND_BROKEN_ICON = 2;      // an instance whose document could not be loaded
  static constexpr int _CteKIND_COMPONENT = 3;        // a product without a document of its own

  RQ3CAAToolsIgnoreNodes();
  ~RQ3CAAToolsIgnoreNodes();

  // fileName: the product's file as the caller has it (without directory for
  // kinds 0 and 1). 0 unless a host query failed.
  long isAnIgnoreNode(CATIProduct* product, CATUnicodeString fileName, int kind, unsigned char& isIgnoreNode);
  // The same with the product's instance description read already by the
  // caller (RQ3CAAToolsCommon::getInstanceDescription, which succeeded); null:
  // read here.
  long isAnIgnoreNode(CATIProduct* product, CATUnicodeString fileName, int kind,
                      const CATUnicodeString* description, unsigned char& isIgnoreNode);
  // Whether an ancestor of the product (nearest first; not the product itself)
  // is an ignore node. With none found the result is that of the failed father
  // query at the root (E_FAIL): callers read `found`.
  long hasAnIgnoreNode(CATIProduct* product, unsigned char& found);
  // Puts the key "IgnoreNode" as the first line of the product's instance
  // description (in its first product parent), replacing another key of the
  // system; always 0.
  long updateInstanceDescription(CATIProduct* product);

 private:
  RQ3CAAToolsIgnoreNodes(const RQ3CAAToolsIgnoreNodes&) = delete;
  RQ3CAAToolsIgnoreNodes& operator=(const RQ3CAAToolsIgnoreNodes&) = delete;

  long loadPrefixIgnoreNodes();
  long isStartedByPrefix(CATUnicodeString text, unsigned char& found);
  long isActiveDocumentAnIgnoreNode(CATIProduct* product, CATUnicodeString fileName, unsigned char& found);
  long isBrokenIconAnIgnoreNode(CATIProduct* product, const CATUnicodeString& description,
                                unsigned char& found);
  long isComponentAnIgnoreNode(CATIProduct* product, const CATUnicodeString& description,
                               unsigned char& found);
  long setFormatInstanceDescription(CATUnicodeString& description);
  long initClassVariables();

  unsigned char _prefixes_managed;
  unsigned char _instance_descriptions_managed;
  TYPVectorCATUnicodeString* _p_prefixes;
};
