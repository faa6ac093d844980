/*
 * Looks up the Klix assembly configuration among a product's user properties, which arrive as two
 * parallel lists of names and values. One function copies out four identifying texts, and the
 * other only tests whether the dataset property exists. Both read the properties afresh on each
 * call and treat a failed read as nothing found.
 */
#include "RQ3CAAToolsAssyConfig.h"

#include "CATListOfCATUnicodeString.h"
#include "JNLManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"
#include "WinError.h"

// Returns 1 as soon as one of the four properties is present, so a caller that needs a particular
// text must test that text. Outputs without a matching property stay empty.
unsigned char RQ3CAAToolsAssyConfig::hasKlixAssyConfigProperty(CATIProduct* product,
                                                               CATUnicodeString& itemRevUID,
                                                               CATUnicodeString& datasetUID,
                                                               CATUnicodeString& namedRefUID,
                                                               CATUnicodeString& fileName) {
  itemRevUID = datasetUID = namedRefUID = fileName = "";
  unsigned char found = 0;
  RQ3CAAToolsCommon tools;
  CATListValCATUnicodeString names, values;
  if (SUCCEEDED(tools.getUserProperties(product, names, values))) {
    // The members are references, so assigning to value in the loop writes straight into the
    // caller's output, even though the table is const.
    const struct {
      const CATUnicodeString& name;
      CATUnicodeString& value;
    } wanted[] = {{_CteKLIX_ASSY_CONFIG_ITEM_REV_UID, itemRevUID},
                  {_CteKLIX_ASSY_CONFIG_DATASET_UID, datasetUID},
                  {_CteKLIX_ASSY_CONFIG_NAMED_REF_UID, namedRefUID},
                  {_CteKLIX_ASSY_CONFIG_FILE_NAME, fileName}};
    for (const auto& property : wanted) {
      const int at = names.Locate(property.name);
      // Positions start at 1 and 0 means absent. The upper bound covers a value list shorter than
      // the name list.
      if (at > 0 && at <= values.Size()) {
        property.value = values[at];
        found = 1;
      }
    }
  }
  if (RQ3CAADebugOptions::getDebugModeValue())
    JNLManager::getInstance()->writeMsg(
        "Function hasKlixAssyConfigProperty returns %d, o_itemrev_uid=[%s], o_dataset_uid=[%s], "
        "o_named_ref_uid=[%s], o_file_name=[%s]",
        static_cast<int>(found), itemRevUID.CastToCharPtr(), datasetUID.CastToCharPtr(),
        namedRefUID.CastToCharPtr(), fileName.CastToCharPtr());
  return found;
}

unsigned char RQ3CAAToolsAssyConfig::isAssyConfigRootProduct(CATIProduct* product) {
  RQ3CAAToolsCommon tools;
  CATListValCATUnicodeString names, values;
  // Its presence alone counts, whatever its value.
  unsigned char root = 0;
  if (SUCCEEDED(tools.getUserProperties(product, names, values)))
    root = names.Locate(_CteKLIX_ASSY_CONFIG_DATASET_UID) > 0 ? 1 : 0;
  JNLManager::getInstance()->writeMsg("Function isAssyConfigRootProduct returns %d", static_cast<int>(root));
  return root;
}
