// The tool object through which the libraries reach the CATIA session: its
// documents and windows, product structures, selection, shape representations,
// work modes, PDM metadata and document links. Callers construct one on the
// stack wherever they need an operation; it holds no data.
//
// The operations are grouped by theme below; each theme has its own source file
// (src/structure for documents and structure, src/metadata for PDM metadata,
// src/links for document links).
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "EnumDocumentType.h"

class RQ3CAAToolsCommon : public CATBaseUnknown {
  CATDeclareClass;

 public:
  RQ3CAAToolsCommon();
  virtual ~RQ3CAAToolsCommon();

  // ---- Documents in session and identity

  // ---- Work modes

  // ---- Product-structure navigation

  // ---- Shape representations

  // ---- PDM metadata: result file

  // ---- PDM metadata: side files, identity, properties, design tables
};
