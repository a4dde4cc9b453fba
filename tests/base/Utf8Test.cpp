// UTF-8 encoding at each length boundary.
#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace korvane::base {
namespace {

// The cases sit at each edge of UTF-8's lengths: one byte up to 0x7F, two up to 0x7FF, three up to
// 0xFFFF and four up to 0x10FFFF.
TEST(Utf8_Append, EncodesEachLengthAtItsBoundaries) {
  struct Case {
    char32_t code_point;
    std::string bytes;
  };
  // The NUL case is built with std::string(1, '\0') because a "\0" literal would convert to an
  // empty string.
  const Case cases[] = {
      {U'\0', std::string(1, '\0')},  {U'A', "A"},
      {0x7F, "\x7F"},                  {0x80, "\xC2\x80"},
      {U'é', "\xC3\xA9"},              {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},         {U'€', "\xE2\x82\xAC"},
      {0xFFFD, "\xEF\xBF\xBD"},        {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},   {U'😀', "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    // Starting from "x" checks that AppendUtf8 appends to the string and keeps what was there.
    std::string out = "x";
    AppendUtf8(out, c.code_point);
    EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<uint32_t>(c.code_point);
  }
}

}  // namespace
}  // namespace korvane::base
