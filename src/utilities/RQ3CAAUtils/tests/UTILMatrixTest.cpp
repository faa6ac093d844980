/*
 * Checks matrix arithmetic on small matrices with results worked out by hand. fromRows() builds a
 * matrix from nested lists and at() reads one element back. The elements test carries one matrix
 * through a chain of operations, so each expected value depends on the steps before it.
 */
#include <gtest/gtest.h>

#include "UTILMatrix.h"

namespace {

// The first row sets the number of columns, so there must be at least one row.
UTILMatrix fromRows(std::initializer_list<std::initializer_list<double>> rows) {
  UTILMatrix m(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
  int i = 0;
  for (const auto& row : rows) {
    int j = 0;
    for (double v : row) m.setElementij(i, j++, v);
    ++i;
  }
  return m;
}

double at(const UTILMatrix& m, int i, int j) {
  // Stays as the result when the indices are refused, because getElementij() then leaves its
  // output alone.
  double v = -999;
  m.getElementij(i, j, &v);
  return v;
}

}  // namespace

TEST(UTILMatrixTest, InitMatrixIsTheIdentityPlacement) {
  double placement[12];
  // Filled with another value first, so that an element left unset would show.
  for (double& v : placement) v = 7.0;
  EXPECT_EQ(UTILMatrix::initMatrix(placement), S_OK);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(placement[k], (k == 0 || k == 4 || k == 8) ? 1.0 : 0.0) << k;
}

TEST(UTILMatrixTest, Determinant) {
  struct Case {
    UTILMatrix m;
    double det;
  };
  // The first is 2*(3*2-2*1) + 1*(1*1-3*1) = 8 - 2 = 6; in the last the second row is twice the
  // first, so the result is 0.
  Case cases[] = {
      {fromRows({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}), 6.0},
      {fromRows({{5}}), 5.0},
      {fromRows({{1, 2}, {3, 4}}), -2.0},
      {fromRows({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}}), 30.0},
      {fromRows({{1, 2, 3}, {2, 4, 6}, {0, 1, 1}}), 0.0},
  };
  for (Case& c : cases) {
    double d = -1;
    EXPECT_EQ(c.m.determinant(&d), S_OK);
    EXPECT_DOUBLE_EQ(d, c.det);
  }
  double d = 3;
  // A matrix that is not square has no determinant: the call gives 404 and sets the output to 0.
  EXPECT_EQ(UTILMatrix(2, 3).determinant(&d), 404);
  EXPECT_EQ(d, 0.0);
}

TEST(UTILMatrixTest, ElementsAndFailuresThatChangeNothing) {
  UTILMatrix m(2, 3);
  EXPECT_EQ(m.get_nblig(), 2);
  EXPECT_EQ(m.get_nbcol(), 3);
  EXPECT_EQ(at(m, 1, 2), 0.0);
  EXPECT_EQ(m.setElementij(1, 2, 4.5), S_OK);
  EXPECT_EQ(m.get_pp_mat()[1][2], 4.5);
  for (auto [i, j] : {std::pair{2, 0}, std::pair{0, 3}, std::pair{-1, 0}}) {
    double v = 1.5;
    EXPECT_EQ(m.getElementij(i, j, &v), 401);
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(m.setElementij(i, j, 9.0), 401);
  }

  UTILMatrix copy(m);
  EXPECT_EQ(at(copy, 1, 2), 4.5);
  copy.setElementij(0, 0, 2.0);
  EXPECT_EQ(at(m, 0, 0), 0.0);  // a copy of its own

  UTILMatrix other = fromRows({{1, 1, 1}, {2, 2, 2}});
  EXPECT_EQ(m.add(other), S_OK);
  EXPECT_EQ(at(m, 1, 2), 6.5);
  // Multiplies element by element, not row by column: (0 + 1) * 1 = 1 at (0, 0) and (4.5 + 2) * 2
  // = 13 at (1, 2).
  EXPECT_EQ(m.multiply(other), S_OK);
  EXPECT_EQ(at(m, 1, 2), 13.0);
  EXPECT_EQ(at(m, 0, 0), 1.0);
  UTILMatrix square(3, 3);
  EXPECT_EQ(m.add(square), 402);
  EXPECT_EQ(m.multiply(square), 402);
  EXPECT_EQ(at(m, 1, 2), 13.0);

  m.setElementij(0, 1, 1e-9);
  EXPECT_EQ(m.roundZero(1e-6), S_OK);
  EXPECT_EQ(at(m, 0, 1), 0.0);
  EXPECT_EQ(at(m, 1, 2), 13.0);

  UTILMatrix t(1, 1);
  // The target takes the new size itself, from 1 by 1 to 3 by 2, and the 13 at (1, 2) moves to (2,
  // 1).
  EXPECT_EQ(m.transpose(&t), S_OK);
  EXPECT_EQ(t.get_nblig(), 3);
  EXPECT_EQ(t.get_nbcol(), 2);
  EXPECT_EQ(at(t, 2, 1), 13.0);
  EXPECT_EQ(m.invert(), S_OK);
  EXPECT_EQ(at(m, 1, 2), 13.0);
}
