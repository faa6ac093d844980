// The geometry data of one body of a document; its UID is the body's name.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

class VekDocument;

class VekGeoDatas : public VekComponent {
 public:
  VekGeoDatas();
  // With a document: UID = body name, filed by the document under DOC_GEODATAS.
  VekGeoDatas(VekDocument* document, CATUnicodeString bodyName);
  ~VekGeoDatas();

  // The text property "display_name".
  CATUnicodeString getBody();
  CATUnicodeString getSignature();
};
