// Big-endian UTF-16 name fields.
#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroNameCodec.h"

namespace korvane::macros {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NameCodec_Encode, WritesBigEndianZeroPadded) {
  // Each character becomes one 16-bit code unit, high byte first, and the rest of the field is
  // zero-filled.
  EXPECT_EQ(EncodeNameField("M1", 8), (Bytes{0x00, 0x4D, 0x00, 0x31, 0, 0, 0, 0}));
  // "é" is U+00E9, "€" U+20AC.
  EXPECT_EQ(EncodeNameField("é€", 6), (Bytes{0x00, 0xE9, 0x20, 0xAC, 0, 0}));
  // An empty name yields a field of zeros of the requested size.
  EXPECT_EQ(EncodeNameField("", 4), (Bytes{0, 0, 0, 0}));
}

TEST(NameCodec_Encode, CutsToTheFieldInCodeUnits) {
  // 16 bytes hold 8 code units, so only the first 8 of the 10 letters are kept.
  const Bytes field = EncodeNameField("ABCDEFGHIJ", 16);
  ASSERT_EQ(field.size(), 16u);
  EXPECT_EQ(DecodeNameField(field), "ABCDEFGH") << "a full field has no terminator";
  // U+1F600 takes two code units; it must not be split by the cut.
  const Bytes emoji = EncodeNameField("ABC\xF0\x9F\x98\x80", 8);
  // After ABC only one unit of room is left, so the two-unit character is dropped whole and the
  // last unit stays zero.
  EXPECT_EQ(emoji, (Bytes{0x00, 0x41, 0x00, 0x42, 0x00, 0x43, 0x00, 0x00}));
  const Bytes fits = EncodeNameField("AB\xF0\x9F\x98\x80", 8);
  // AB leaves exactly two units, so the surrogate pair fits and the field ends without a zero
  // unit.
  EXPECT_EQ(fits, (Bytes{0x00, 0x41, 0x00, 0x42, 0xD8, 0x3D, 0xDE, 0x00}));
  EXPECT_EQ(DecodeNameField(fits), "AB\xF0\x9F\x98\x80");
}

TEST(NameCodec_Decode, StopsAtFirstZeroUnitAndToleratesBadInput) {
  // Decoding ends at the first zero unit, and the B after it is ignored.
  EXPECT_EQ(DecodeNameField(Bytes{0x00, 0x41, 0x00, 0x00, 0x00, 0x42}), "A");
  EXPECT_EQ(DecodeNameField(Bytes{0x00, 0x41, 0x00}), "A") << "odd trailing byte";
  EXPECT_EQ(DecodeNameField(Bytes{0xD8, 0x3D, 0x00, 0x41}),
            "\xEF\xBF\xBD"
            "A")
      << "a lone surrogate becomes U+FFFD";
  EXPECT_EQ(DecodeNameField(Bytes{}), "");
}

TEST(NameCodec_Utf8, BrokenInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16("A\xFF"
                        "B"),
            (std::u16string{u'A', 0xFFFD, u'B'}));
  // A cut-off three-byte sequence gives one replacement character per leftover byte.
  EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), (std::u16string{0xFFFD, 0xFFFD}));
  EXPECT_EQ(Utf8ToUtf16("\xC0\x80"), (std::u16string{0xFFFD, 0xFFFD})) << "overlong form";
  // Length is counted in UTF-16 code units, so a four-byte UTF-8 character counts as 2.
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Zoë ✓")), "Zoë ✓");
}

}  // namespace
}  // namespace korvane::macros
