// One file of a document; its UID is its file name and "File_Version" the
// name's extension.
#pragma once

#include "CATUnicodeString.h"
#include "VekComponent.h"

class VekDocument;

class VekFile : public VekComponent {
 public:
  VekFile();
  explicit VekFile(CATUnicodeString fileName);
  ~VekFile();

  void linkDocument(VekDocument* document);
  // The first document of the file (a shared file lists several).
  VekDocument* getLinkedDocument();
};
