// Closing an editor through the interactive session.
#include <algorithm>
#include <vector>

#include "CATFrmEditor.h"
#include "CATSession.h"
#include "ModelImpl.h"

HRESULT CATSession::Close(CATFrmEditor* editor) {
  HRESULT hr;
  if (Faulted("Close", hr)) return hr;
  std::vector<CATFrmEditor*>& editors = _d->editors;
  // A null, closed or unlisted editor is refused here, so Close below runs on an open editor that
  // this session still lists.
  if (!editor || editor->IsClosed() || std::find(editors.begin(), editors.end(), editor) == editors.end())
    return E_FAIL;
  editor->Close();
  return S_OK;
}
