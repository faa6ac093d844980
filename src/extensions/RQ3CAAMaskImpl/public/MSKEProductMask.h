// The mask of a product as a data extension of "ASMPRODUCT". The value lives in
// an extension feature of the product ("`MSKExtensionLT`@`MSKCatalog.CATfct`"),
// in the applicative container "MSKContainer" of the document that holds the
// product; the container and the catalog's startup instance are made on the
// document's first mask.
#pragma once

#include "MSKIProductMask.h"

class CATIOsmExtendable;

class MSKEProductMask : public MSKIProductMask {
  CATDeclareClass;

 public:
  static const char* const _CteEXTENSION_ID;    // "`MSKExtensionLT`@`MSKCatalog.CATfct`"
  static const char* const _CteCONTAINER;       // "MSKContainer"
  static const char* const _CteCONTAINER_TYPE;  // "CATFeatCont"
  static const char* const _CteSTARTUP;         // "MSKExtensionLT"
  static const char* const _CteCATALOG;         // "MSKCatalog.CATfct"
  static const char* const _CteCLIENT_ID;       // "MSK"

  MSKEProductMask();
  ~MSKEProductMask() override;

  HRESULT setMask(int value) override;
  HRESULT getMask(int* value) override;
  HRESULT removeAllMasks() override;

 private:
  MSKEProductMask(const MSKEProductMask&) = delete;
  MSKEProductMask& operator=(const MSKEProductMask&) = delete;
  // Adds the mask extension to the product, making the document's container first when needed.
  HRESULT createExtension(CATIOsmExtendable* extendable);
  void redraw();
};

CATBaseUnknown* CreateTIEMSKIProductMaskMSKEProductMask();
