// The world of the design-table tests: the tools' world with short ways to
// read a list of tables, and the checksum of a text as md5sum gives it.
#pragma once

#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATIDesignTable.h"
#include "CATISpecObject.h"
#include "CATModelStandIn.h"
#include "RQ3CAAToolsCommon.h"
#include "ToolsTestWorld.h"

class DesignTableTestWorld : public ToolsTestWorld {
 protected:
  // The names of the tables of a list, in order.
  static std::vector<std::string> names(const CATListValCATISpecObject_var& tables) {
    std::vector<std::string> out;
    for (int i = 1; i <= tables.Size(); ++i)
      out.push_back(!tables[i] ? "<null>" : text(tables[i]->GetName()));
    return out;
  }
  std::vector<std::string> tablesOf(CATDocument* document, RQ3CAAToolsSwitchMgt* switcher = nullptr) {
    CATListValCATISpecObject_var tables;
    EXPECT_EQ(tools.getDesignTableList(document, switcher, 0, tables), S_OK);
    return names(tables);
  }
  static std::vector<std::string> strings(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.Size(); ++i) out.push_back(text(list[i]));
    return out;
  }
  static CATListValCATUnicodeString texts(const std::vector<std::string>& values) {
    CATListValCATUnicodeString list;
    for (const std::string& v : values) list.Append(unicode(v));
    return list;
  }
  static CATIDesignTable_var table(CATDocument* document, const std::string& name) {
    return CATIDesignTable_var(CATBaseUnknown_var(catmodel::findDesignTable(document, name)));
  }

  RQ3CAAToolsCommon tools;
};
