// Stored numbers read into save fields: the range is checked before any conversion.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "storage/StorageJson.h"

namespace {

using QuenlowSDK::Storage::StorageFormatError;
using QuenlowSDK::Storage::detail::ReadValue;

// A StorageFormatError counts as a refusal; another exception type escapes and fails the test.
template <typename I>
bool Reads(const char* text, I& out) {
  try {
    ReadValue(nlohmann::json::parse(text), out, "StartTime");
    return true;
  } catch (const StorageFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("'StartTime'"), std::string::npos) << e.what();
    return false;
  }
}

TEST(StorageJsonTest, IntegersOutOfRangeAreRefusedNamingTheField) {
  uint64_t u = 0;
  int64_t s = 0;
  int32_t i = 0;
  // 2^64 and 2^63 are where the largest values round to as doubles.
  for (const char* refused : {"18446744073709551616.0", "1.8446744073709552e19", "-1", "-1.0", "1e300", "2.5"})
    EXPECT_FALSE(Reads(refused, u)) << refused;
  // Without a decimal point, 2^63 parses as an unsigned integer, so the signed limit is tested on
  // that path as well as for doubles.
  for (const char* refused : {"9223372036854775808.0", "9223372036854775808", "-9.3e18"})
    EXPECT_FALSE(Reads(refused, s)) << refused;
  for (const char* refused : {"2147483648.0", "-2147483649", "1e10"}) EXPECT_FALSE(Reads(refused, i)) << refused;

  // Parsed as an integer this stays exact; as a double it would round up to 2^64 and be refused.
  ASSERT_TRUE(Reads("18446744073709551615", u));
  EXPECT_EQ(u, std::numeric_limits<uint64_t>::max());
  // Doubles just below 2^64 lie 2048 apart, so this text rounds to 2^64 - 2048.
  ASSERT_TRUE(Reads("1.8446744073709550e19", u));
  EXPECT_EQ(u, 18446744073709549568ull);
  // -2^63 is exact as a double, so the lower bound is inclusive.
  ASSERT_TRUE(Reads("-9223372036854775808.0", s));
  EXPECT_EQ(s, std::numeric_limits<int64_t>::min());
  ASSERT_TRUE(Reads("-2147483648.0", i));
  EXPECT_EQ(i, std::numeric_limits<int32_t>::min());
}

}  // namespace
