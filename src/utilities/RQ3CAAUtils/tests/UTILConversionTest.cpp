/*
 * Pins the text forms that UTILConversion writes and what it reads back, including input it cannot
 * parse.
 */
#include <gtest/gtest.h>

#include "UTILConversion.h"

TEST(UTILConversionTest, Booleans) {
  EXPECT_EQ(UTILConversion::booleanToString(true), "TRUE");
  EXPECT_EQ(UTILConversion::booleanToString(false), "FALSE");
  for (const char* t : {"TRUE", "True", "true"}) EXPECT_TRUE(UTILConversion::stringToBoolean(t)) << t;
  // A trailing space is enough to make the text false, so the input is not trimmed before it is
  // compared.
  for (const char* t : {"YES", "1", "", "TRUE ", "FALSE"})
    EXPECT_FALSE(UTILConversion::stringToBoolean(t)) << t;
}

TEST(UTILConversionTest, Integers) {
  EXPECT_EQ(UTILConversion::intToString(-42), "-42");
  EXPECT_EQ(UTILConversion::intToString(0), "0");
  EXPECT_EQ(UTILConversion::stringToInt("-42"), -42);
  EXPECT_EQ(UTILConversion::stringToInt(" 17"), 17);
  // Text without a number gives 0, so the result alone cannot tell it from a real zero.
  EXPECT_EQ(UTILConversion::stringToInt(""), 0);
  EXPECT_EQ(UTILConversion::stringToInt("abc"), 0);
}

TEST(UTILConversionTest, Doubles) {
  EXPECT_EQ(UTILConversion::doubleToString(1.5), "1.5");
  // "%g" turns to exponent form once the exponent reaches the precision, here 20 against 6.
  EXPECT_EQ(UTILConversion::doubleToString(1e20), "1e+20");
  EXPECT_EQ(UTILConversion::doubleToString(0.1234567), "0.123457");  // "%g" keeps six digits
  EXPECT_DOUBLE_EQ(UTILConversion::stringToDouble("2.25"), 2.25);
  EXPECT_DOUBLE_EQ(UTILConversion::stringToDouble("-1e-3"), -0.001);
  EXPECT_DOUBLE_EQ(UTILConversion::stringToDouble("x"), 0.0);
  EXPECT_DOUBLE_EQ(UTILConversion::stringToDouble(""), 0.0);
}
