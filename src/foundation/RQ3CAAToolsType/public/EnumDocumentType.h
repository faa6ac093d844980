// The document types that the whole integration shares. The data model keeps
// them in the integer property "DocumentType" of its documents.
#pragma once

enum EnumDocumentType {
  DOCUMENT_TYPE_NONE = -1,
  DOCUMENT_TYPE_CATPRODUCT = 1,
  DOCUMENT_TYPE_CATPART = 2,
  DOCUMENT_TYPE_CATDRAWING = 3,
  DOCUMENT_TYPE_CATPROCESS = 4,
  DOCUMENT_TYPE_CATANALYSIS = 5,
  DOCUMENT_TYPE_MODEL = 6,
  DOCUMENT_TYPE_DESIGNTABLE = 7,
  DOCUMENT_TYPE_CATALOG = 8,
  DOCUMENT_TYPE_TXT = 9,
  DOCUMENT_TYPE_XLS = 10,
  DOCUMENT_TYPE_XLSX = 11,
  DOCUMENT_TYPE_XLSM = 12
};
