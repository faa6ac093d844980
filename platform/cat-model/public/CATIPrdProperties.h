// Properties of a product: the description of an instance, the PDM properties
// of its reference (definition, revision, nomenclature, reference description,
// source) and the reference's user properties. An instance answers the
// reference's properties for its reference; a reference's own description is
// the one GetDescriptionInst gives for it.
//
// Every operation fails (E_FAIL) for a product whose document has left the
// session or whose reference is not loaded (reference properties only); a
// change makes the document that stores it modified.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATIParmPublisher;
extern const IID IID_CATIPrdProperties;

class CATIPrdProperties : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT GetDescriptionInst(CATUnicodeString& description) = 0;
  virtual HRESULT SetDescriptionInst(const CATUnicodeString& description) = 0;

  // ---- The reference's PDM properties ----
  virtual HRESULT GetDefinition(CATUnicodeString& definition) = 0;
  virtual HRESULT SetDefinition(const CATUnicodeString& definition) = 0;
  virtual HRESULT GetRevision(CATUnicodeString& revision) = 0;
  virtual HRESULT SetRevision(const CATUnicodeString& revision) = 0;
  virtual HRESULT GetNomenclature(CATUnicodeString& nomenclature) = 0;
  virtual HRESULT SetNomenclature(const CATUnicodeString& nomenclature) = 0;
  virtual HRESULT GetDescriptionRef(CATUnicodeString& description) = 0;
  virtual HRESULT SetDescriptionRef(const CATUnicodeString& description) = 0;
  // 0 unknown, 1 made, 2 bought (a document may hold any other number: it is given as it is).
  virtual HRESULT GetSource(int& source) = 0;

  // The publisher of the reference's user properties (counted); with create 0,
  // E_FAIL and null when the reference has none yet.
  virtual HRESULT GetUserProperties(CATIParmPublisher*& publisher, int create = 0) = 0;
};
CATDeclareHandler(CATIPrdProperties, CATBaseUnknown);
