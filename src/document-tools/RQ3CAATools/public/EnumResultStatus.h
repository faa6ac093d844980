// The status that the first line of the result file "results" gives.
#pragma once

enum EnumResultStatus {
  RESULT_STATUS_ERROR = -1,  // an error, an unknown first line, or no file
  RESULT_STATUS_OK = 0,
  RESULT_STATUS_CANCELLED = 1  // ":cancel" or ":user_cancel"
};
