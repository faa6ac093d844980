// PDM attributes as CATIA knowledge parameters: the one place that turns the
// PDM side's attribute triples (name, value text, type code) into parameters
// of a document and reads them back.
//
// Type codes: "s" text, "i" integer, "b" boolean, "d" real (or, on update, a
// dimensioned value in the magnitude's current unit); any other code is text.
// A value holding "@=@" is a list: the parameter takes its first element and
// keeps the list, without duplicates, in its list attribute "ListOfValues".
// Booleans are true for "1", "TRUE" (any case) and the empty text. Numbers use
// "." as decimal point whatever the locale.
//
// One object per process (getInstance), of the default or the PX1 variant as
// the configuration says on the first call; it is never destroyed. Results
// are 0 (or another non-negative code) or a failure; failures are journalled
// and reported to the error handler, never shown. Host user-interface thread only.
#pragma once

#include "CATBaseUnknown.h"
#include "CATICkeType.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATRawColldouble.h"
#include "CATRawCollint.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;
class CATICkeMagnitude;
class CATICkeParameterSet;
class CATICkeParm;
class CATICkeParmFactory;
class CATIParmPublisher;
class CATIProduct;
class CATISpecAttrAccess;
class CATISpecAttrKey;
class CATISpecObject;
class EMHOperation;

class RQ3CAAToolsCADDOCProperties : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // Context of the journal and error records: "RQ3CAAToolsCADDOCProperties::" + operation.
  static const CATUnicodeString _CteCLASS_NAME;

  // The process's object, made on the first call (PX1 variant when the
  // configuration says PX1 is available); null when it cannot be made.
  static RQ3CAAToolsCADDOCProperties* getInstance();
  ~RQ3CAAToolsCADDOCProperties() override;

  // ---- Reference properties (the variants') ----
  virtual HRESULT updatePartNumber(CATIProduct* product, const CATUnicodeString& partNumber) = 0;
  virtual HRESULT setReferenceProperties(CATIProduct* product, CATListValCATUnicodeString& names,
                                         CATListValCATUnicodeString& values) = 0;
  virtual HRESULT setReferencePropertiesForForeignFile(CATIProduct* product,
                                                       CATListValCATUnicodeString& names,
                                                       CATListValCATUnicodeString& values) = 0;

  // ---- One parameter ----
  // A new parameter of the type code made with the factory and published last
  // by the publisher. userMode makes it a user parameter shown to the user,
  // rename gives it the name again, readOnly makes it read-only (last, so it
  // wins over userMode). E_FAIL, nothing made, for a value the type cannot
  // take or a list without element.
  static HRESULT createParameter(CATICkeParmFactory* factory, CATIParmPublisher* publisher,
                                 CATUnicodeString name, CATUnicodeString value, CATUnicodeString type,
                                 unsigned char readOnly, unsigned char userMode, unsigned char rename);
  // Gives an existing parameter the value. A list replaces the parameter's list;
  // a single value on a parameter that has a list becomes its value and the
  // first element of its list (X on A, B gives X, A, B). A type that is none
  // of the codes "i", "b", "d" has the host read the text, and gives the
  // host's result (a text the parameter's type refuses fails, the value stays).
  // A null parameter: 0.
  static HRESULT updateParameter(CATICkeParm* parameter, CATUnicodeString name, CATUnicodeString value,
                                 CATUnicodeString type);
  // Writes the values as the feature's list attribute of that name (texts,
  // reals or integers), adding it when it is missing.
  static void setAttributeOnCATISpecObject(CATISpecObject* feature, CATUnicodeString key,
                                           CATListValCATUnicodeString values);
  static void setAttributeOnCATISpecObject(CATISpecObject* feature, CATUnicodeString key,
                                           CATRawColldouble values);
  static void setAttributeOnCATISpecObject(CATISpecObject* feature, CATUnicodeString key,
                                           CATRawCollint values);
  // The value is a list: it holds "@=@".
  static unsigned char isMultipleValuesParameter(const CATUnicodeString& value);

  // ---- Parameter sets of parts, products, analyses and processes ----
  // The parameter set of a feature, held by its attribute "_AttrForLiterals"
  // (else "_FtrList"), else "UserParameters": a component, or the first set of
  // a list that is not "ExternalParameterSet". Null set (counted when found) when none.
  HRESULT getParameterSet(CATISpecObject* feature, CATICkeParameterSet*& set);
  // A new set "Parameters.1" made in the container of the feature's publisher
  // and published by the feature (set counted).
  static HRESULT createParameterSet(CATISpecObject* feature, CATICkeParameterSet*& set);
  // Repaints the set's node in the specification tree.
  static HRESULT redrawParametersNode(CATICkeParameterSet* set);
  // The set's parameters (a new list the caller deletes) with, in the same
  // positions, their names, value texts, type names and lock flags ("TRUE"/"FALSE").
  HRESULT getListOfParameters(CATICkeParameterSet* set, CATListValCATBaseUnknown_var*& parameters,
                              CATListValCATUnicodeString& names, CATListValCATUnicodeString& values,
                              CATListValCATUnicodeString& types, CATListValCATUnicodeString& locks);
  // Appends "<prefix>.<name>" and the value of each parameter of the set (a
  // list joined with "@=@", booleans "1"/"0") after the entries the list holds.
  HRESULT appendAttributesWithParamsList(CATICkeParameterSet* set, CATUnicodeString prefix,
                                         CATListValCATUnicodeString& list);
  // Writes the attributes into the parameter set of the part of the feature's
  // document, creating the set and the missing parameters when the
  // configuration creates properties for the mapping; locked parameters are
  // left alone (a line in the process log names each parameter not written,
  // with ownerName). The three lists are parallel: a name beyond the values
  // or the types is not written (a journal line names it), the others are.
  // needUpdate: the part needs an update.
  HRESULT setMechanicalPartParameters(CATUnicodeString ownerName, CATISpecObject* feature,
                                      CATListValCATUnicodeString names, CATListValCATUnicodeString values,
                                      CATListValCATUnicodeString types, unsigned char& needUpdate);
  // The same, into the parameter set of the product reference's feature itself.
  HRESULT setReferenceProductParameters(CATUnicodeString ownerName, CATISpecObject* feature,
                                        CATListValCATUnicodeString names, CATListValCATUnicodeString values,
                                        CATListValCATUnicodeString types);
  // The same for the analysis manager of an analysis and for the first process
  // of a process document: only parameters whose full name has no "\" are
  // written; the configured read-only names are created read-only.
  static HRESULT setAnalysisParameters(CATDocument* document, CATListValCATUnicodeString names,
                                       CATListValCATUnicodeString values, CATListValCATUnicodeString types);
  static HRESULT setProcessParameters(CATDocument* document, CATListValCATUnicodeString names,
                                      CATListValCATUnicodeString values, CATListValCATUnicodeString types);

  // ---- Attributes read back: name, value, name, value ... ----
  // Appended after what the list holds, each name once; "ItemID", "ItemRevID"
  // and "ItemRev_Name" are followed by "Definition", "Revision" and
  // "QOF_ItemRevName" with the same value, and "Definition", "Revision",
  // "QOF_ItemRevName", "QOF_DatasetUid", "QOF_DatasetLastVersion" end up there
  // (empty) when missing. Parameters of sub-features ("\" in the name) are left out.
  static HRESULT retrieveAnalysisAttributes(CATDocument* document, CATListValCATUnicodeString& list);
  static HRESULT retrieveDrawingAttributes(CATDocument* document, CATListValCATUnicodeString& list);
  static HRESULT retrieveProcessAttributes(CATDocument* document, CATListValCATUnicodeString& list);
  // The electrical attributes of a part's root product ("CATIA" + name, value),
  // read by the optional electrical wrapper library; the list is emptied
  // first. 0 and an empty list without the wrapper; E_INVALIDARG for a null
  // document or one that is not a part.
  static HRESULT getElectricalParameters(CATDocument* document, CATListValCATUnicodeString& list);

 protected:
  RQ3CAAToolsCADDOCProperties();
  // Stores a new variant object unless there is one already.
  static void setSingleton(RQ3CAAToolsCADDOCProperties* instance);
  HRESULT releaseClassVariables();

  // The list of values of a parameter joined with "@=@", current first and
  // duplicates removed (a dimensioned parameter's in the current unit). Empty
  // when the list attribute is empty.
  static HRESULT getParamMultipleValues(CATISpecAttrAccess* access, CATISpecAttrKey* key,
                                        const CATUnicodeString& name, CATICkeType_var type,
                                        const CATUnicodeString& current, CATUnicodeString& joined);
  // A value of the storage unit shown in the current unit, and the reverse.
  static HRESULT getParamValueInCurrentUnit(CATICkeMagnitude* magnitude, const double& value,
                                            CATUnicodeString& text);
  static HRESULT getParamValueInStorageUnit(CATICkeMagnitude* magnitude, const double& value,
                                            CATUnicodeString& text);
  HRESULT getParameterSetByAttributKey(CATISpecAttrKey* key, CATISpecAttrAccess* access,
                                       CATICkeParameterSet*& set);

 private:
  // The writers of parts and products once the set is known.
  HRESULT writeIntoSet(const CATUnicodeString& ownerName, CATICkeParameterSet* set, bool setIsNew,
                       CATListValCATUnicodeString& names, CATListValCATUnicodeString& values,
                       CATListValCATUnicodeString& types, unsigned char createMissing);
  // The feature's set (made when missing and createMissing says so; `found`
  // journalled when it is there) and the attributes written into it. A step of
  // op: when it ends op (no set) its result is the operation's.
  HRESULT writeIntoSetOf(EMHOperation& op, const CATUnicodeString& ownerName, CATISpecObject* feature,
                         const char* found, CATListValCATUnicodeString& names,
                         CATListValCATUnicodeString& values, CATListValCATUnicodeString& types,
                         unsigned char createMissing);
  // The writers of analyses and processes once the owner is known.
  static HRESULT writeTopLevelParameters(const char* operation, bool journalEach, CATISpecObject* owner,
                                         CATBaseUnknown* searched, CATICkeParmFactory* factory,
                                         CATListValCATUnicodeString& names,
                                         CATListValCATUnicodeString& values,
                                         CATListValCATUnicodeString& types);
  // A parameter's value for the PDM side: its list of values, or its value text.
  static CATUnicodeString pdmValue(CATICkeParm* parameter, const CATUnicodeString& name);
  static RQ3CAAToolsCADDOCProperties* _singleton;
};
