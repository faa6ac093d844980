/*
 * Composes, inverts and compares placements held as twelve doubles: three rotation axes one after
 * another, then the translation at indices 9 to 11. Composition and inversion work in a local
 * array and construct the result from it, so neither operand changes. A null array given to the
 * constructor or to SetCoefficients yields the identity.
 */
#include "CATMathTransformation.h"

#include <cmath>
#include <cstring>

namespace {
const double kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// Element (row, column) of the rotation: the columns are the axes.
inline double rot(const double* c, int row, int column) { return c[3 * column + row]; }
}  // namespace

CATMathTransformation::CATMathTransformation() { std::memcpy(_c, kIdentity, sizeof _c); }

CATMathTransformation::CATMathTransformation(const double coefficients[12]) { SetCoefficients(coefficients); }

void CATMathTransformation::GetCoefficients(double* coefficients, int count) const {
  if (!coefficients) return;
  for (int i = 0; i < count && i < 12; ++i) coefficients[i] = _c[i];
}

void CATMathTransformation::SetCoefficients(const double coefficients[12]) {
  if (coefficients)
    std::memcpy(_c, coefficients, sizeof _c);
  else
    std::memcpy(_c, kIdentity, sizeof _c);
}

// The product applies other first, then this one. With a quarter turn about z and translation (1,
// 0, 0) here, and a pure translation (2, 0, 0) in other, the translation becomes (0, 2, 0) + (1,
// 0, 0) = (1, 2, 0).
CATMathTransformation CATMathTransformation::operator*(const CATMathTransformation& other) const {
  double r[12];
  const double* a = _c;
  const double* b = other._c;
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) {
      double v = 0;
      for (int k = 0; k < 3; ++k) v += rot(a, row, k) * rot(b, k, column);
      r[3 * column + row] = v;
    }
  for (int row = 0; row < 3; ++row) {
    double v = a[9 + row];
    for (int k = 0; k < 3; ++k) v += rot(a, row, k) * b[9 + k];
    r[9 + row] = v;
  }
  return CATMathTransformation(r);
}

CATMathTransformation CATMathTransformation::Inverse() const {
  double r[12];
  // The transposed rotation, and minus it applied to the translation.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) r[3 * column + row] = rot(_c, column, row);
  // Holds only for perpendicular unit axes: an axis scaled by 2 would stay scaled by 2 instead of
  // becoming one half.
  for (int row = 0; row < 3; ++row) {
    double v = 0;
    for (int k = 0; k < 3; ++k) v -= rot(r, row, k) * _c[9 + k];
    r[9 + row] = v;
  }
  return CATMathTransformation(r);
}

bool CATMathTransformation::IsIdentity() const { return *this == CATMathTransformation(); }

// Exact comparison without tolerance, so a placement multiplied by its inverse may miss the
// identity by rounding.
bool operator==(const CATMathTransformation& a, const CATMathTransformation& b) {
  for (int i = 0; i < 12; ++i)
    if (a._c[i] != b._c[i]) return false;
  return true;
}
