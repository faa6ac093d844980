// Lists of documents: the host's documents, never counted or owned by the list.
#pragma once

#include "CATListOfValues.h"

CATLISTP_DECLARE(CATDocument);
