/*
 * Identifies a body by its UID and attaches it to a document on construction.
 */
#include "VekGeoDatas.h"

#include <cstdio>

#include "VekConstants.h"
#include "VekDocument.h"

VekGeoDatas::VekGeoDatas() { set_ClassName(_CteVekGEODATAS_CLASSNAME); }

VekGeoDatas::VekGeoDatas(VekDocument* document, CATUnicodeString bodyName) {
  set_ClassName(_CteVekGEODATAS_CLASSNAME);
  // Without a document the object keeps its class name but gets no UID or link.
  if (!document) {
    std::printf("error: doc is NULL!\n");
    return;
  }
  set_UID(bodyName);
  document->linkBody(this);
}

VekGeoDatas::~VekGeoDatas() {}

CATUnicodeString VekGeoDatas::getBody() { return getStringProperty(_CteVekPROP_DISPLAY_NAME); }

CATUnicodeString VekGeoDatas::getSignature() { return get_UID(); }
