// A placement: a 3x3 rotation and a translation, held as the host's 12
// coefficients: the three axis vectors (the columns of the rotation) one after
// the other, then the translation. The default is the identity.
#pragma once

class CATMathTransformation {
 public:
  CATMathTransformation();
  // From 12 coefficients in the order above.
  explicit CATMathTransformation(const double coefficients[12]);

  // Writes the first count coefficients (count at most 12).
  void GetCoefficients(double* coefficients, int count = 12) const;
  void SetCoefficients(const double coefficients[12]);
  double GetCoefficient(int index) const { return (index >= 0 && index < 12) ? _c[index] : 0.0; }

  // This placement followed by other expressed in its frame (this x other).
  CATMathTransformation operator*(const CATMathTransformation& other) const;
  // The inverse placement (the rotation is taken as orthonormal).
  CATMathTransformation Inverse() const;
  bool IsIdentity() const;

  friend bool operator==(const CATMathTransformation& a, const CATMathTransformation& b);
  friend bool operator!=(const CATMathTransformation& a, const CATMathTransformation& b) { return !(a == b); }

 private:
  double _c[12];
};
