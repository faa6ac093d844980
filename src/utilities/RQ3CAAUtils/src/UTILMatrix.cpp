/*
 * Keeps a matrix of doubles as an array of row pointers, with element access, entry-by-entry
 * arithmetic, transposition and a recursive determinant. Operations that change the shape build a
 * complete result first and then hand its storage over. Bad sizes and indices are traced and
 * returned as small positive codes, for which FAILED() is false, so callers compare with S_OK as
 * determinant does.
 */
#include "UTILMatrix.h"

#include <cmath>

#include "UTILTrace.h"

using utiltrace::trace;

namespace {

const HRESULT kBadIndex = 401;
const HRESULT kDifferentSizes = 402;
const HRESULT kNotSquare = 404;

}  // namespace

HRESULT UTILMatrix::initMatrix(double placement[12]) {
  for (int k = 0; k < 12; ++k) placement[k] = 0.0;
  // Entries 0, 4 and 8 are the diagonal of the leading nine values, which gives an identity; the
  // last three stay zero.
  placement[0] = placement[4] = placement[8] = 1.0;
  return S_OK;
}

UTILMatrix::UTILMatrix() { allocate(4, 4); }

UTILMatrix::UTILMatrix(int rows, int cols) { allocate(rows, cols); }

UTILMatrix::UTILMatrix(const UTILMatrix& other) {
  allocate(other._rows, other._cols);
  for (int i = 0; i < _rows; ++i)
    for (int j = 0; j < _cols; ++j) _pp_mat[i][j] = other._pp_mat[i][j];
}

UTILMatrix::~UTILMatrix() { release(); }

UTILMatrix& UTILMatrix::operator=(const UTILMatrix&) { return *this; }

void UTILMatrix::allocate(int rows, int cols) {
  // Negative sizes become 0. The extra slot per array keeps each allocation non-empty and leaves
  // room for the closing null row pointer; the trailing () sets every entry to 0.0.
  _rows = rows > 0 ? rows : 0;
  _cols = cols > 0 ? cols : 0;
  _pp_mat = new double*[static_cast<size_t>(_rows) + 1];
  for (int i = 0; i < _rows; ++i) _pp_mat[i] = new double[static_cast<size_t>(_cols) + 1]();
  _pp_mat[_rows] = nullptr;
}

void UTILMatrix::release() {
  // A matrix whose storage was handed over has a null pointer here, so its destructor frees
  // nothing.
  if (!_pp_mat) return;
  for (int i = 0; i < _rows; ++i) delete[] _pp_mat[i];
  delete[] _pp_mat;
  _pp_mat = nullptr;
  _rows = _cols = 0;
}

bool UTILMatrix::isIndexValid(int i, int j) const { return i >= 0 && i < _rows && j >= 0 && j < _cols; }

HRESULT UTILMatrix::getElementij(int i, int j, double* value) const {
  if (!isIndexValid(i, j)) {
    trace("UTILMatrix::getElementij", "Bad index %d %d\n", i, j);
    return kBadIndex;
  }
  if (value) *value = _pp_mat[i][j];
  return S_OK;
}

HRESULT UTILMatrix::setElementij(int i, int j, double value) {
  if (!isIndexValid(i, j)) {
    trace("UTILMatrix::setElementij", "Bad index %d %d\n", i, j);
    return kBadIndex;
  }
  _pp_mat[i][j] = value;
  return S_OK;
}

HRESULT UTILMatrix::add(const UTILMatrix& other) {
  const char* context = "UTILMatrix::add";
  if (other._rows != _rows || other._cols != _cols) {
    trace(context, "Different sizes (%d,%d) vs. (%d,%d)\n", _rows, _cols, other._rows, other._cols);
    trace(context, "No changes saved\n");
    return kDifferentSizes;
  }
  for (int i = 0; i < _rows; ++i)
    for (int j = 0; j < _cols; ++j) _pp_mat[i][j] += other._pp_mat[i][j];
  return S_OK;
}

HRESULT UTILMatrix::multiply(const UTILMatrix& other) {
  const char* context = "UTILMatrix::multiply";
  if (other._rows != _rows || other._cols != _cols) {
    trace(context, "Different sizes (%d,%d) vs. (%d,%d)\n", _rows, _cols, other._rows, other._cols);
    trace(context, "No changes saved\n");
    return kDifferentSizes;
  }
  // Entry by entry, not rows by columns, which is why both sizes must be equal.
  for (int i = 0; i < _rows; ++i)
    for (int j = 0; j < _cols; ++j) _pp_mat[i][j] *= other._pp_mat[i][j];
  return S_OK;
}

// The comparison is strict: an entry whose magnitude equals the limit stays, and a limit of 0
// changes nothing.
HRESULT UTILMatrix::roundZero(double limit) {
  for (int i = 0; i < _rows; ++i)
    for (int j = 0; j < _cols; ++j)
      if (std::fabs(_pp_mat[i][j]) < limit) _pp_mat[i][j] = 0.0;
  return S_OK;
}

HRESULT UTILMatrix::transpose(UTILMatrix* out) const {
  if (!out) return E_INVALIDARG;
  UTILMatrix result(_cols, _rows);
  for (int i = 0; i < _rows; ++i)
    for (int j = 0; j < _cols; ++j) result._pp_mat[j][i] = _pp_mat[i][j];
  // `out` may be this matrix: swap the storage only once the result is complete.
  out->release();
  out->_rows = result._rows;
  out->_cols = result._cols;
  out->_pp_mat = result._pp_mat;
  // The rows now belong to `out`; without this the destructor of `result` would free them too.
  result._pp_mat = nullptr;
  return S_OK;
}

// Copies the source without one row and one column. For a 3x3 source with row 1 and column 0, rows
// 0 and 2 and columns 1 and 2 remain, as a 2x2 result. `out` may be the source itself, since it is
// released only after the copy.
HRESULT UTILMatrix::eraseLine(const UTILMatrix& source, UTILMatrix* out, int row, int col) {
  const char* context = "UTILMatrix::eraseLine";
  if (source._rows != source._cols) {
    trace(context, "Square matrix needed\n");
    return kNotSquare;
  }
  if (!out || !source.isIndexValid(row, col)) {
    trace(context, "Bad index %d %d\n", row, col);
    trace(context, "No changes saved\n");
    return kBadIndex;
  }
  UTILMatrix result(source._rows - 1, source._cols - 1);
  // `r` and `c` count the places filled in the result, so they stand still when a row or column is
  // skipped.
  for (int i = 0, r = 0; i < source._rows; ++i) {
    if (i == row) continue;
    for (int j = 0, c = 0; j < source._cols; ++j) {
      if (j == col) continue;
      result._pp_mat[r][c++] = source._pp_mat[i][j];
    }
    ++r;
  }
  out->release();
  out->_rows = result._rows;
  out->_cols = result._cols;
  out->_pp_mat = result._pp_mat;
  result._pp_mat = nullptr;
  return S_OK;
}

HRESULT UTILMatrix::determinant(double* value) const {
  if (value) *value = 0.0;
  if (_rows != _cols) {
    trace("UTILMatrix::determinant", "Square matrix needed\n");
    return kNotSquare;
  }
  if (!value) return E_INVALIDARG;
  if (_rows == 1) {
    *value = _pp_mat[0][0];
    return S_OK;
  }
  if (_rows == 2) {
    *value = _pp_mat[0][0] * _pp_mat[1][1] - _pp_mat[0][1] * _pp_mat[1][0];
    return S_OK;
  }
  double sum = 0.0;
  // Expands along the first column, with signs +, -, + for a 3x3 matrix. Each level calls itself
  // once per row, so the cost grows like a factorial of the size. A 0x0 matrix skips the loop and
  // gives 0.
  for (int i = 0; i < _rows; ++i) {
    UTILMatrix minor(_rows - 1, _cols - 1);
    HRESULT rc = eraseLine(*this, &minor, i, 0);
    if (rc != S_OK) return rc;
    double sub = 0.0;
    rc = minor.determinant(&sub);
    if (rc != S_OK) return rc;
    sum += (i % 2 == 0 ? 1.0 : -1.0) * _pp_mat[i][0] * sub;
  }
  *value = sum;
  return S_OK;
}

HRESULT UTILMatrix::invert() { return S_OK; }
