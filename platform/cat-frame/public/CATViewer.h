// The viewer of a document window: what its 3D view shows. The stand-in keeps
// its background colour only (red, green and blue from 0 to 1); a new viewer
// has the host's default background.
#pragma once

class CATViewer {
 public:
  CATViewer() = default;
  CATViewer(const CATViewer&) = delete;
  CATViewer& operator=(const CATViewer&) = delete;

  void GetBackgroundColor(float& red, float& green, float& blue) const {
    red = _red;
    green = _green;
    blue = _blue;
  }
  void SetBackgroundColor(float red, float green, float blue) {
    _red = red;
    _green = green;
    _blue = blue;
  }

 private:
  float _red = 0.2f, _green = 0.2f, _blue = 0.4f;
};
