// The add-CATShape command, made by name: the header "Mav2AddCATShape"
// starts RQ3CAACmdAddCATShapeMain (command identifier 32). The library
// registers its creation function from its registration function, which the
// host runs when it loads "RQ3CAACmdAddCATShape":
//
//   RQ3CAACmdAddCATShapeTable().install();
//   catframe::userStarts("Mav2AddCATShape");
#pragma once

#include "RQ3CAACmdAddCATShapeMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdAddCATShape_COMMANDS(X) \
  X(RQ3CAACmdAddCATShapeMain, RQ3CAACmdAddCATShapeMain, "Mav2AddCATShape", 32)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdAddCATShape, RQ3CAACmdAddCATShape_COMMANDS);
