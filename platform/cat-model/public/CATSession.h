// The host session: the documents loaded in this process, in load order. One
// session exists at a time (Create_Session, or the builder of CATModelStandIn.h);
// its late type is "CATSession", so code extensions registered in the
// dictionary for "CATSession" (the customer entry points, the mask manager)
// answer through QueryInterface. It opens documents interactively
// (CATIIniInteractiveSession).
#pragma once

#include "CATIIniInteractiveSession.h"
#include "CATListOfCATDocument.h"
#include "CATModelObject.h"

namespace catmodel {
namespace impl {
struct SessionData;
}  // namespace impl
}  // namespace catmodel

class CATSession : public CATModelObject, public CATIIniInteractiveSession {
  CATDeclareClass;

 public:
  // The session of the process; null when there is none.
  static CATSession* GetPtrSession();

  // The session's name, as given when it was created.
  const char* GetID() const;
  // The loaded documents in load order (the list is the session's and stays
  // valid until the next open or removal); null when no document is loaded.
  const CATListPtrCATDocument* ListDocuments() const;

  // CATIIniInteractiveSession
  HRESULT Open(const char* path, CATBoolean readOnly, CATFrmEditor** editor) override;
  HRESULT Close(CATFrmEditor* editor) override;
  HRESULT SaveAs(CATFrmEditor* editor, const char* path, const char* format) override;

  ~CATSession() override;

 private:
  friend struct catmodel::impl::Access;
  explicit CATSession(const char* name);
  catmodel::impl::SessionData* _d;
};
