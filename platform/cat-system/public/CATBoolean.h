// The host's boolean: one byte, 1 for true and 0 for false.
#pragma once

typedef unsigned char CATBoolean;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
