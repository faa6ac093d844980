/*
 * Finds which PDM item revision stands behind one CATIA object, asks the companion for its summary
 * and shows the information dialog near the mouse. startShowInformationFactory drives the run: it
 * takes an object from the listener or from selectedObject, getFileName turns it into a file name,
 * and itemRevisionOf reads the UID from that file's side file. Where that yields nothing for a
 * product, the run climbs to a father and tries that father's file. placeDialog comes last, after
 * the request has gone out. Object and interface pointers travel with a reference that the
 * receiving code releases.
 */
#include "RQ3CAACmdShowInformationFactory.h"

#include <cstdlib>

#include "APIDialog.h"
#include "CATApplicationFrame.h"
#include "CATCSO.h"
#include "CATDlgDocument.h"
#include "CATDocument.h"
#include "CATIDesignTable.h"
#include "CATIProduct.h"
#include "CATPathElement.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "IWActiveViewerFeedbackListener.h"
#include "IWDialog.h"
#include "PROCManager.h"
#include "RQ3CAAUtilsOSWindows.h"
#include "SOCKManager.h"
#include "WinBase.h"
#include "WinUser.h"

const CATUnicodeString RQ3CAACmdShowInformationFactory::_CteCLASS_NAME("RQ3CAACmdShowInformationFactory::");

namespace {

const int kCommand = 112;
const int kErrFailed = 6501;
// Compared for x and y separately, so a move of 4 pixels in both directions still counts as
// resting.
const int kMouseTolerance = 4;  // pixels the mouse may move between the pick and the run
const int kDefaultDpi = 96;
const int kDistance = 50;  // below the mouse, at 96 DPI
const char kItemRevisionTag[] = "<ItemRevUID>";

// A non-null result carries the reference that QueryInterface added, so the caller must release
// it. A null object and an unsupported interface both give null.
template <class T>
T* query(CATBaseUnknown* object, const IID& iid) {
  T* out = nullptr;
  if (object && SUCCEEDED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return out;
  return nullptr;
}

// Compares the exact type name, so an object of a derived type does not match its base type's
// name.
bool isA(CATBaseUnknown* object, const char* type) {
  return object && object->IsA() && CATUnicodeString(object->IsA()) == type;
}

}  // namespace

// selectedObject accepts these types alone. The design table and document branches of getFileName
// therefore serve objects that come from the listener.
RQ3CAACmdShowInformationFactory::RQ3CAACmdShowInformationFactory() {
  _shown_types.Append("MechanicalPart");
  _shown_types.Append("ASMPRODUCT");
}

RQ3CAACmdShowInformationFactory::~RQ3CAACmdShowInformationFactory() = default;

// Returns the object with an added reference, which the run releases at its end.
CATBaseUnknown* RQ3CAACmdShowInformationFactory::selectedObject() {
  CATCSO* cso = nullptr;
  if (FAILED(_tools.getCSO(cso)) || !cso || cso->GetSize() != 1) return nullptr;
  CATPathElement* path = (*cso)[0];
  // Walks from the end of the path to its root, so the innermost shown type wins: in product,
  // part, body the body is passed over and the part is returned, not the product. A null path
  // starts at -1 and skips the loop.
  for (int i = path ? path->GetSize() - 1 : -1; i >= 0; --i) {
    CATBaseUnknown* element = (*path)[i];
    if (element && element->IsA() && _shown_types.Locate(CATUnicodeString(element->IsA())) > 0) {
      element->AddRef();
      return element;
    }
  }
  return nullptr;
}

// The type decides how the name is obtained. The result stays empty when an interface cannot be
// had, and the caller then reads no side file.
CATUnicodeString RQ3CAACmdShowInformationFactory::getFileName(CATBaseUnknown* object) {
  CATUnicodeString fileName;
  if (!object) return fileName;
  if (isA(object, "DesignTable")) {
    if (CATIDesignTable* table = query<CATIDesignTable>(object, IID_CATIDesignTable)) {
      _tools.getDesignTableFullFilename(table, fileName);
      table->Release();
    }
  } else if (isA(object, "MechanicalPart")) {
    _tools.getDocumentNameFromMechanicalPartRoot(object, fileName);
  } else if (isA(object, "ASMPRODUCT")) {
    if (CATIProduct* product = query<CATIProduct>(object, IID_CATIProduct)) {
      // A component is identified by its product path instead of a document's file name.
      if (_tools.isComponent(product)) {
        fileName = _tools.getProductPath(product);
      } else {
        CATDocument* document = nullptr;
        _tools.getDocumentFileName(product, document, fileName);
      }
      product->Release();
    }
  } else if (auto* document = dynamic_cast<CATDocument*>(object)) {
    fileName = document->StorageName();
  }
  return fileName;
}

CATUnicodeString RQ3CAACmdShowInformationFactory::itemRevisionOf(const CATUnicodeString& fileName,
                                                                 bool& readFailed) {
  CATUnicodeString uid;
  CATListValCATUnicodeString lines;
  readFailed = FAILED(_tools.readDatTools(fileName, CATUnicodeString(), lines));
  if (readFailed) return uid;
  const int at = lines.Locate(kItemRevisionTag);
  // Locate counts from 1 and gives 0 when the tag is absent. The UID is the entry after the tag:
  // with the tag fourth of seven entries, at is 4 and the fifth is taken. A tag in last place has
  // nothing after it and leaves the UID empty.
  if (at > 0 && at < lines.Size()) uid = lines[at + 1];
  return uid;
}

void RQ3CAACmdShowInformationFactory::placeDialog(IWDialog* dialog, const POINT& mouse) {
  int width = IWDialog::CteWINDOW_WIDTH, height = IWDialog::CteWINDOW_HEIGHT, distance = kDistance;
  unsigned dpiX = kDefaultDpi, dpiY = kDefaultDpi;
  // Without a DPI the sizes stay as they are for 96. At 144 the distance becomes 50 * 144 / 96 =
  // 75.
  if (SUCCEEDED(RQ3CAAUtilsOSWindows::getDpi(&dpiX, &dpiY))) {
    width = MulDiv(IWDialog::CteWINDOW_WIDTH, static_cast<int>(dpiX), kDefaultDpi);
    height = MulDiv(IWDialog::CteWINDOW_HEIGHT, static_cast<int>(dpiY), kDefaultDpi);
    distance = MulDiv(kDistance, static_cast<int>(dpiY), kDefaultDpi);
  }
  int x = mouse.x, y = mouse.y + distance;
  // An empty area means that no window was found to ask for its monitor, and the position is then
  // left uncorrected.
  RECT area{0, 0, 0, 0};
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  CATDlgDocument* document = frame ? frame->GetApplicationDocument() : nullptr;
  if (document) area = RQ3CAAUtilsOSWindows::monitorWorkAreaFromWindow(document->GetWindowHandle());
  // With a work area of 1920 x 1040 and a dialog of 525 x 825, a mouse at (1800, 900) first gives
  // y = 975; only 120 and 65 pixels remain, so the dialog moves to (1395, 215).
  if (area.right > area.left && area.bottom > area.top) {
    // Pulled back inside the work area near its right and bottom edges.
    if (area.right - x < width) x = area.right - width;
    if (area.bottom - y < height) y = area.bottom - height;
  }
  RECT position{x, y, area.right, area.bottom};
  APIDialog::setRectPosition(dialog, &position, 1);
  dialog->SetVisibility(CATDlgShow);
}

HRESULT RQ3CAACmdShowInformationFactory::startShowInformationFactory() {
  EMHOperation op(_CteCLASS_NAME, "startShowInformationFactory");
  IWDialog* dialog = IWDialog::getInstance();
  HRESULT rc = PROCManager::getInstance()->setProcessFromCommand(kCommand);
  if (FAILED(rc)) {
    // The failure path ends the process state too, as the normal end does.
    op.fail(kErrFailed, "PROCManager::setProcessFromCommand");
    releaseProcess();
    return op.end(rc);
  }
  POINT mouse{0, 0};
  GetCursorPos(&mouse);

  // The object: the listener's (taken once), else the selection's.
  CATBaseUnknown* object = nullptr;
  bool fromMouse = false;
  IWActiveViewerFeedbackListener* listener = IWActiveViewerFeedbackListener::getInstance();
  if (listener && listener->getObjectToShow()) {
    object = listener->getObjectToShow();
    // The run takes its own reference before the listener is reset, so the object stays valid
    // whatever the reset gives up.
    object->AddRef();
    // Reset before the distance check, so a pick that is then rejected cannot turn up again in the
    // next run.
    listener->resetObjectToShow();
    const POINT picked = listener->getCursorPos();
    fromMouse = true;
    // A pick at (300, 400) is dropped with the mouse at (305, 400) and kept at (304, 396). A
    // dropped pick does not fall back to the selection: the run ends without showing anything.
    if (std::abs(mouse.x - picked.x) > kMouseTolerance || std::abs(mouse.y - picked.y) > kMouseTolerance) {
      object->Release();
      object = nullptr;
    }
  } else {
    object = selectedObject();
  }

  if (object) {
    const CATUnicodeString fileName = getFileName(object);
    // Starts as true so that an object without a file name is treated like one whose side file
    // could not be read. The value is handed on to the secondary part check below.
    bool readFailed = true;
    CATUnicodeString uid;
    if (!fileName.IsNull()) uid = itemRevisionOf(fileName, readFailed);
    if (uid.IsNull() && isA(object, "ASMPRODUCT")) {
      // A component or a secondary part shows the item of the nearest father that is neither.
      if (CATIProduct* product = query<CATIProduct>(object, IID_CATIProduct)) {
        unsigned char secondary = 0;
        if (!_tools.isComponent(product))
          _tools.isElementSecondaryPart(product, readFailed ? 1 : 0, CATUnicodeString(), secondary);
        CATIProduct* parent = nullptr;
        if (_tools.isComponent(product) || secondary) {
          CATIProduct* current = product;
          // The loop releases each product it leaves, so it needs a reference of its own here; the
          // one held by product is released after the search.
          current->AddRef();
          while (current) {
            CATIProduct* father = nullptr;
            // The father's reference passes to current when the climb goes on, or to parent when
            // it ends, and is released there.
            const bool found = SUCCEEDED(_tools.getParent(current, father)) && father;
            current->Release();
            // Cleared so that no released pointer is left behind when the climb stops at the top.
            current = nullptr;
            if (!found) break;
            unsigned char fatherSecondary = 0;
            if (!_tools.isComponent(father))
              _tools.isElementSecondaryPart(father, 1, CATUnicodeString(), fatherSecondary);
            if (!_tools.isComponent(father) && !fatherSecondary) {
              parent = father;
              break;
            }
            current = father;
          }
        }
        if (parent) {
          CATDocument* document = nullptr;
          CATUnicodeString parentFile;
          _tools.getDocumentFileName(parent, document, parentFile);
          bool parentReadFailed = true;
          // Only this one father is asked. If its side file names no item revision either, the UID
          // stays empty and the climb is not resumed.
          if (!parentFile.IsNull()) uid = itemRevisionOf(parentFile, parentReadFailed);
          parent->Release();
        }
        product->Release();
      }
    }
    // A selected object goes even without an item revision: the companion tells the user.
    if (!uid.IsNull() || !fromMouse) {
      SOCKManager* companion = _p_socket ? _p_socket : ENVManager::getInstance()->getSocket();
      if (companion) companion->showInformationCommand(uid);
      // The dialog is placed even when there is no companion to send the request to.
      if (dialog) placeDialog(dialog, mouse);
    }
    object->Release();
  }
  releaseProcess();
  // A run that found nothing to show also ends with S_OK.
  return op.end(S_OK);
}
