// The element kinds written from the table of field positions
// (VekDMToXMLCommands.cpp), and what the fields of one element are written
// from. The elements of a catalog-specific document and of a design table
// stand for their document: it is their component.
#pragma once

#include "CATUnicodeString.h"
#include "VekDMToXML.h"
#include "WinError.h"

namespace vekdesc {

// The columns of the table: import, BRR, spreadsheet, life cycle, state
// details, state-details secondary, status update; a catalog-specific
// document in save phase 1 (also the state details), save phase 2, BRR,
// spreadsheet, import; a design table in save phase 1, save phase 2, BRR,
// state details, life cycle, spreadsheet, import (the kinds from C1 on stand
// for their document, those from D1 on are design tables). kNoKind: nothing
// is written.
enum Kind {
  IM,
  BR,
  SS,
  LC,
  SD,
  SX,
  US,
  C1,
  C2,
  CB,
  CS,
  CI,
  D1,
  D2,
  DB,
  DD,
  DL,
  DS,
  DI,
  kKinds,
  kNoKind = -1
};

// The kind of element the running request writes for a catalog-specific
// document, and for a design table.
Kind catalogSpecificKind();
Kind designTableKind();

}  // namespace vekdesc

struct VekDMToXML::ElementSources {
  ElementSources(unsigned char occurrence, VekSession* session, VekComponent* component, VekItem* item,
                 VekDocument* document, VekFile* file, VekRelativeOccurrence* relativeOccurrence = nullptr,
                 VekComponent* parentComponent = nullptr, VekItem* parentItem = nullptr,
                 VekDocument* parentDocument = nullptr, VekFile* parentFile = nullptr)
      : occurrence(occurrence),
        session(session),
        component(component),
        item(item),
        document(document),
        file(file),
        relativeOccurrence(relativeOccurrence),
        parentComponent(parentComponent),
        parentItem(parentItem),
        parentDocument(parentDocument),
        parentFile(parentFile) {}

  unsigned char occurrence;
  VekSession* session;
  VekComponent* component;
  VekItem* item;
  VekDocument* document;
  VekFile* file;
  VekRelativeOccurrence* relativeOccurrence;
  VekComponent* parentComponent;
  VekItem* parentItem;
  VekDocument* parentDocument;
  VekFile* parentFile;
  // IM, SS and the first elements of a catalog-specific document and of a
  // design table: the marking flag, the component's own modified flag, the
  // flag to write and whether the document was written already.
  unsigned char marking = 0;
  int ownModified = -1;
  int modified = -1;
  bool alreadyWritten = false;
  // SX: the secondary document, its display name and the version in it, and
  // the result of the primary document's default-item lookup.
  VekComponent* secondary = nullptr;
  CATUnicodeString displayName;
  CATUnicodeString version;
  HRESULT result = S_OK;
};
