// A document of the session: one object per loaded document, owned by the
// session (documents handed out are neither counted nor locked for the caller).
//
// Its late type (IsA) is the document type: "CATPart", "CATProduct",
// "CATDrawing", "CATProcess", "CATAnalysis", "catalog", "cgr", "model",
// "CATShape", "wrl", "jt", ... It answers CATILinkableObject (itself),
// CATIDocRoots (its root product), CATInit (its root container),
// CATISpaEnvironment, CATIEditor (its editor), CATIProviders (its provider
// list, emptied when the document leaves the session) and the automation view
// CATIADocument; a drawing also CATIDftDocumentServices and
// CATIADrawingDocument, an analysis CATISamAccess. IsAKindOf holds for the
// document type and "CATDocument", for the object and its meta-class alike.
//
// A document stored on disk is a small text file of the stand-in (see
// docs/platform.md, "The CATIA model"); its storage name is the path it was
// opened or saved under, or the DLName form (U+0001 U+0002 "\" DLName "\" file).
#pragma once

#include "CATBoolean.h"
#include "CATIADocument.h"
#include "CATIADrawingDocument.h"
#include "CATIAPartDocument.h"
#include "CATIDftDocumentServices.h"
#include "CATIDocRoots.h"
#include "CATIEditor.h"
#include "CATILinkableObject.h"
#include "CATIProviders.h"
#include "CATISamAccess.h"
#include "CATISpaEnvironment.h"
#include "CATInit.h"
#include "CATListOfCATDocument.h"
#include "CATModelObject.h"
#include "CATUnicodeString.h"
#include "CATUuid.h"

namespace catmodel {
namespace impl {
struct DocumentData;
}  // namespace impl
}  // namespace catmodel

class CATIContainer;
class CATIDocEnvironment;
class CATIDocId;

class CATDocument : public CATModelObject,
                    public CATILinkableObject,
                    public CATIDocRoots,
                    public CATInit,
                    public virtual CATIADocument,
                    public CATIADrawingDocument,
                    public CATIAPartDocument,
                    public CATIDftDocumentServices,
                    public CATISamAccess,
                    public CATISpaEnvironment,
                    public CATIEditor,
                    public CATIProviders {
 public:
  static const CATMetaClass* MetaObject();
  static const char* ClassName();
  static const IID& ClassId();
  static CATBaseUnknown* CreateItself();
  // The meta-class of the document type (its base is CATDocument's).
  const CATMetaClass* GetMetaObject() const override;

  // The document type.
  const char* IsA() const override;
  using CATModelObject::QueryInterface;
  HRESULT QueryInterface(const IID& iid, void** out) override;

  // The full path, or the DLName form; a new document's name until it is saved.
  CATUnicodeString StorageName() const;
  // The file name (the storage name after its last separator).
  CATUnicodeString DisplayName() const;
  // The document's identifier; E_FAIL when it has no descriptor.
  HRESULT GetDocumentDescriptor(CATUuid& uuid) const;
  // True once the document has a file: opened from one or saved.
  CATBoolean IsSaved() const;
  // The unsaved-changes flag (set by every change, cleared by a save).
  CATBoolean IsDirty() const;
  void SetDirty(CATBoolean dirty = TRUE);
  // Whether the other document links to this one (an instance of its root, a
  // shape representation, a cgr cache file).
  CATBoolean IsPointedBy(CATDocument* other) const;
  // Appends the loaded documents that link to this one, in session order.
  HRESULT IsPointedBy(CATListPtrCATDocument& pointing) const;
  // The document's identifier (counted), through which its environment is
  // known: "DLName" for a document stored under a logical name, else "File"
  // until SetDocEnvironment; E_FAIL once it left the session.
  HRESULT GetDocId(CATIDocId** id);
  // Moves the document to the environment (CATDocEnvManager::GetEnvironment).
  HRESULT SetDocEnvironment(CATIDocEnvironment* environment);
  // The container of the document's containers (counted): it lists the root
  // container and the applicative containers (ListMembersHere "CATIContainer").
  CATIContainer* GetCompoundContainer();

  // CATILinkableObject
  CATDocument* GetDocument() override;
  // CATIDocRoots
  CATListValCATBaseUnknown_var* GiveDocRoots() override;
  // CATInit
  void* GetRootContainer(const char* interfaceName) override;
  void Init(CATBoolean destroyExistingData) override;
  // CATIADocument
  HRESULT get_Name(CATBSTR& name) override;
  HRESULT get_Parent(CATBaseDispatch*& parent) override;
  HRESULT get_Saved(CAT_VARIANT_BOOL& saved) override;
  HRESULT get_FullName(CATBSTR& fullName) override;
  HRESULT Save() override;
  HRESULT SaveAs(const CATBSTR& fileName) override;
  HRESULT Close() override;
  // CATIAPartDocument (a part)
  HRESULT get_Part(CATIAPart*& part) override;
  // CATIADrawingDocument
  HRESULT get_Sheets(CATIADrawingSheets*& sheets) override;
  HRESULT get_Standard(CatDrawingStandard& standard) override;
  HRESULT put_Standard(CatDrawingStandard standard) override;
  // CATIDftDocumentServices
  HRESULT GetDrawing(const IID& iid, void** drawing) override;
  // CATISamAccess
  HRESULT GetSpecContainer(const IID& iid, void** container) override;
  // CATISpaEnvironment
  HRESULT Init() override;
  // CATIEditor
  CATFrmEditor* GetEditor() override;
  // CATIProviders
  HRESULT AddProvider(const IID& iid, CATBaseUnknown* provider) override;
  HRESULT ListProviders(const IID& iid, CATListValCATBaseUnknown_var** providers) override;

  ~CATDocument() override;

 private:
  friend struct catmodel::impl::Access;
  CATDocument();
  catmodel::impl::DocumentData* _d;
};
