// Static helpers over the host's application frame: activating an instance in
// the specification tree, the host's release, the highlighted set and whether
// the host runs in batch.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;
class CATHSO;
class CATIProduct;

class APIApplicationFrame {
 public:
  APIApplicationFrame();
  ~APIApplicationFrame();

  // Makes the instance, with its fathers up to the root product, the document's
  // UI-active object, as a double click in the tree would. Returns the result of
  // asking the instance for the host's UI activation.
  static HRESULT activateInstance(CATDocument* document, CATIProduct* instance);

  // The host's release number in decimal (28 for V5R28), from the host's level
  // information, else from the automation object's system configuration;
  // E_FAIL with an empty text when neither gives a number.
  static HRESULT getCATIARelease(CATUnicodeString& release);
  // The current editor's highlighted set (the editor's, not counted); E_FAIL
  // and null without current editor.
  static HRESULT getHSO(CATHSO*& hso);
  // True when the host's automation object reports the application as not
  // visible; false when it is visible or when there is no frame or no object.
  static bool isInBatchMode();
};
