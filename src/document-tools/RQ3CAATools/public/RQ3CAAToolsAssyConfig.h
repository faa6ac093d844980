// The PDM identity of an assembly configuration, carried by a product as four
// user properties ("KlixAssyConfigItemRevUID", "KlixAssyConfigDatasetUID",
// "KlixAssyConfigNamedRefUID", "KlixAssyConfigFileName"). Read only.
#pragma once

#include "CATUnicodeString.h"

class CATIProduct;

class RQ3CAAToolsAssyConfig {
 public:
  // True when the product carries at least one of the four properties; the
  // values of those present are given (the others stay empty). False, all
  // empty, when the properties cannot be read.
  static unsigned char hasKlixAssyConfigProperty(CATIProduct* product, CATUnicodeString& itemRevUID,
                                                 CATUnicodeString& datasetUID, CATUnicodeString& namedRefUID,
                                                 CATUnicodeString& fileName);
  // True when the product carries "KlixAssyConfigDatasetUID" (whatever its value):
  // the root of an assembly configuration.
  static unsigned char isAssyConfigRootProduct(CATIProduct* product);
};
