// Static helpers that read the links CATIA keeps in a document's applicative
// containers: flattening links of electrical products, external links of
// drawings and multi-model links. Only this library depends on the host's
// object-modeler and specification frameworks. No journal, no error records:
// everything is told by the results.
//
// Documents returned or listed are the host's (not counted); a document opened
// here stays loaded in the session.
#pragma once

#include "CATListOfCATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;
class CATIContainer;
class CATISpecAttrAccess;
class CATISpecAttrKey;

class APICATDocument {
 public:
  static const CATUnicodeString _CteCATCOMPPLY_TYPE;
  static const CATUnicodeString _CteCATELECBEHAVIOURCONT_TYPE;
  static const CATUnicodeString _CteCATSPECXMAN_TYPE;
  static const CATUnicodeString _CteCATXDLREPOSITORY_TYPE;
  static const CATUnicodeString _CteCATXDOCLINKCONT_TYPE;
  static const CATUnicodeString _Cte_CONTEXT_ATTR_NAME;
  static const CATUnicodeString _Cte_ELEC_FMBD_LINK_ATTR_NAME;
  static const CATUnicodeString _Cte_ELEC_TYPE_ATTR_NAME;

  APICATDocument();
  ~APICATDocument();

  // The electrical products the document points to through flattening links:
  // names (storage name when resolved, else the stored existing ".CATProduct"
  // path) each listed once, with the loaded document or null at the same
  // position. 0 (empty lists) for a null document, E_FAIL without electrical
  // behaviour container.
  static HRESULT getFlatteningPointedDocs(CATDocument* document, CATListValCATUnicodeString& fileNames,
                                          CATListPtrCATDocument& documents);
  // Resolves every flattening link (opening its stored file when load is set
  // and the link does not resolve) and lists the linked electrical products
  // that the document points to. E_FAIL for a null document or one without
  // electrical behaviour container.
  static HRESULT linkPointedFlatteningDocs(CATDocument* document, unsigned char load,
                                           CATListPtrCATDocument& documents);
  // Opens the file of the first flattening link whose stored path is exactly
  // path and links it: 0 with the linked document, E_FAIL otherwise (no such
  // link, open failed, already linked, no resolution).
  static HRESULT loadAndLinkPointedFlatteningDoc(CATDocument* document, const CATUnicodeString& path,
                                                 CATDocument*& loaded);
  // The documents a drawing's external links point to (opened when needed),
  // each once. Always 0.
  static HRESULT getPointedDocumentsByExternalLinkForDWG(CATDocument* drawing,
                                                         CATListPtrCATDocument& documents);
  // Re-points the unresolved multi-model links to the loaded documents of the
  // same file name in folder. E_FAIL when a resolved link's document is not
  // pointed by the document; a failed re-link gives its code.
  static HRESULT linkPointedMMLDocs(CATDocument* document, const CATUnicodeString& folder);
  static unsigned char isElectricalCATProduct(CATDocument* document);
  // Whether a part holds a composite ply ("CATCompPly") in its root container.
  static unsigned char hasPly(CATDocument* document);
  // Whether child is the document of a direct child's reference of parent's root.
  static unsigned char isParentDocument(CATDocument* parent, CATDocument* child);

 private:
  // The applicative container of that late type, counted; E_FAIL and null when none.
  static HRESULT getCATElecBehaviourCont(CATDocument* document, CATIContainer*& container);
  static HRESULT getCATXDocLinkCont(CATDocument* document, CATIContainer*& container);
  // The stored path of a link: the first stored text ending in ".CATProduct"
  // when that file exists (respectively ".CATPart", unchecked); empty otherwise. Always 0.
  static HRESULT getCATProductPointedByElecFmbdLink(CATISpecAttrAccess* access, CATISpecAttrKey* key,
                                                    CATUnicodeString& path);
  static HRESULT getCATPartPointedByMMLLink(CATISpecAttrAccess* access, CATISpecAttrKey* key,
                                            CATUnicodeString& path);
};
