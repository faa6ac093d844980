// How images are printed: the form and the host's print options.
#pragma once

#include "CATPrintForm.h"

// Gathers the settings of a print as one value that CATPrinterDevice::Print takes by const
// reference; the setters store what they are given, without range checks.
class CATPrintParameters {
 public:
  void SetCurrentForm(const CATPrintForm& form) { _form = form; }
  const CATPrintForm& GetCurrentForm() const { return _form; }
  void SetMapToPaper(int on) { _mapToPaper = on; }
  int GetMapToPaper() const { return _mapToPaper; }
  void SetMargins(float left, float right, float top, float bottom) {
    _margins[0] = left;
    _margins[1] = right;
    _margins[2] = top;
    _margins[3] = bottom;
  }
  // Points at the object's own four floats, ordered left, right, top, bottom: a later SetMargins
  // shows through it, and it must not outlive the object.
  const float* GetMargins() const { return _margins; }
  void SetWhitePixel(int on) { _whitePixel = on; }
  int GetWhitePixel() const { return _whitePixel; }
  // The part of the image printed (the host's area code).
  void SetPrintArea(int code) { _area = code; }
  int GetPrintArea() const { return _area; }
  void SetClipToSheet(int on) { _clip = on; }
  int GetClipToSheet() const { return _clip; }
  void SetPrintDetailSheets(int on) { _details = on; }
  int GetPrintDetailSheets() const { return _details; }

 private:
  // Also carries the orientation, which has no setter here; it is 0 (portrait) until a form is
  // set.
  CATPrintForm _form;
  int _mapToPaper = 0, _whitePixel = 0, _area = 0, _clip = 0, _details = 0;
  float _margins[4] = {0, 0, 0, 0};
};
