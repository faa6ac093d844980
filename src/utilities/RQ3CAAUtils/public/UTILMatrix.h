// A small matrix of doubles (rows and columns from 0) and the identity placement.
//
// Results: 0; 401 an index out of range; 402 sizes that differ; 404 a matrix
// that is not square. A failing operation changes nothing.
#pragma once

#include "WinTypes.h"

class UTILMatrix {
 public:
  // The identity placement: 1.0 at elements 0, 4 and 8, 0.0 at the other nine; returns 0.
  static HRESULT initMatrix(double placement[12]);

  // Zeros of that size.
  UTILMatrix(int rows, int cols);
  UTILMatrix(const UTILMatrix& other);
  ~UTILMatrix();

  int get_nblig() const { return _rows; }
  int get_nbcol() const { return _cols; }
  double** get_pp_mat() const { return _pp_mat; }

  HRESULT getElementij(int i, int j, double* value) const;
  HRESULT setElementij(int i, int j, double value);
  // Element by element.
  HRESULT add(const UTILMatrix& other);
  HRESULT multiply(const UTILMatrix& other);
  // Elements whose absolute value is below the limit become 0.0; returns 0.
  HRESULT roundZero(double limit);
  // `out` becomes the transpose (columns x rows); returns 0.
  HRESULT transpose(UTILMatrix* out) const;
  // Laplace expansion along the first column.
  HRESULT determinant(double* value) const;
  // Returns 0 and leaves the matrix unchanged.
  HRESULT invert();

 private:
  UTILMatrix();                              // 4 x 4 zeros
  UTILMatrix& operator=(const UTILMatrix&);  // does nothing
  bool isIndexValid(int i, int j) const;
  // `out` becomes the source without the given row and column.
  static HRESULT eraseLine(const UTILMatrix& source, UTILMatrix* out, int row, int col);
  void allocate(int rows, int cols);
  void release();

  int _rows = 0;
  int _cols = 0;
  double** _pp_mat = nullptr;
};
