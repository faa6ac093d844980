/*
 * Looks up a named container in the current document, makes it when the lookup yields nothing, and
 * runs its CATInit. The document is taken from the current editor, so the product's window must
 * already be the current one. The container and CATInit pointers are counted and are released
 * before the method returns.
 */
#include "PVDEInitApplicativeContainer.h"

#include "CATAppliContServices.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATIContainer.h"
#include "CATInit.h"
#include "PVDConsole.h"

CATImplementClass(PVDEInitApplicativeContainer, Implementation, CATBaseUnknown, CATNull);

namespace {

const char kContext[] = "PVDEInitApplicativeContainer::initContainer";
const char kContainer[] = "PVDEProvider";
const char kContainerType[] = "PVDEProviderLT";
const char kSuperType[] = "CATFeatCont";

}  // namespace

PVDEInitApplicativeContainer::PVDEInitApplicativeContainer() = default;

PVDEInitApplicativeContainer::~PVDEInitApplicativeContainer() = default;

HRESULT PVDEInitApplicativeContainer::initContainer() {
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  CATDocument* document = editor ? editor->GetDocument() : nullptr;
  if (!document) {
    PVDWriteConsole(kContext, "Impossible to get the ApplicativeContainer, getActiveCATDocument failed");
    return E_FAIL;
  }
  CATIContainer* container = nullptr;
  HRESULT rc = CATGetApplicativeContainer(reinterpret_cast<void**>(&container), document, IID_CATIContainer,
                                          kContainer);
  if (FAILED(rc) || !container) {
    // Not finding the container is the ordinary case in a document that has none yet. The pointer
    // is cleared so that the test after the creation cannot take a leftover value for a container.
    container = nullptr;
    rc = CATCreateApplicativeContainer(reinterpret_cast<void**>(&container), document, kContainerType,
                                       IID_CATIContainer, kSuperType, kContainer);
  }
  if (FAILED(rc) || !container) {
    PVDWriteConsole(kContext, "Impossible to get the ApplicativeContainer");
    return E_FAIL;
  }
  CATInit* init = nullptr;
  if (FAILED(container->QueryInterface(IID_CATInit, reinterpret_cast<void**>(&init))) || !init) {
    PVDWriteConsole(kContext, "Impossible to initialize the ApplicativeContainer");
    container->Release();
    return E_FAIL;
  }
  // A container that was found goes through Init just as a new one does.
  init->Init(FALSE);
  init->Release();
  // Needs the container alive, so the last Release comes after it.
  CATOmbPerformAfterContainerCreation(container);
  PVDWriteConsole(kContext, "ApplicativeContainer was created and initialized");
  container->Release();
  return S_OK;
}
