/*
 * Checks the character forms of protocol fields: hexadecimal digits, single-character values,
 * padded names and the XOR check character. Numbers and names are encoded and then read back,
 * except where a field is too narrow for its value.
 */
#include "protocol/digits.h"

#include <gtest/gtest.h>

#include "protocol/bcc.h"

namespace protocol {
namespace {

// Each digit is '0' plus four bits, so ten to fifteen become : ; < = > ? instead of letters. 500
// is 1F4h and travels as 01?4.
TEST(Digits, ValuesTravelAsFixedWidthDigitsMostSignificantFirst) {
  struct Case {
    std::uint32_t value;
    std::size_t width;
    std::string_view digits;
  } cases[] = {
      {0x87, 4, "0087"},      {500, 4, "01?4"},     {255, 2, "??"},  {720, 3, "2=0"},
      {0x100000, 6, "100000"}, {0x1ABCDE, 6, "1:;<=>"}, {0x12345, 2, "45"},  // too wide: low digits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDigits(c.value, c.width), c.digits) << c.value;
    // Skips values cut to their low digits. The shift holds for widths up to 7; width 8 would
    // shift a 32-bit value by 32, which is undefined.
    if (c.value < (1u << (4 * c.width))) {
      EXPECT_EQ(DecodeDigits(c.digits), c.value) << c.digits;
    }
  }
}

TEST(Digits, DecodingRefusesAnythingButDigits) {
  // '/' and '@' are the neighbours just outside '0' to '?'; nine digits would exceed 32 bits.
  for (std::string_view bad : {"", "0A00", "00 0", "@000", "/000", "000000000"})
    EXPECT_EQ(DecodeDigits(bad), std::nullopt) << bad;
  EXPECT_EQ(DecodeDigits("????????"), 0xFFFFFFFFu);
}

TEST(Digits, SingleCharacterFieldsAreOffsetFromTheDigitZero) {
  EXPECT_EQ(EncodeH1(0), '0');
  EXPECT_EQ(EncodeH1(15), '?');
  EXPECT_EQ(EncodeH1(79), '\x7F');
  EXPECT_EQ(DecodeH1('?'), 15);
  EXPECT_EQ(DecodeH1('\x7F'), 79);
  EXPECT_EQ(DecodeH1(' '), -16);
  EXPECT_EQ(DecodeH1('\xFF'), 0xFF - 0x30);  // bytes are unsigned on the line
}

TEST(Digits, NameFieldIsPaddedWithCaretsAndReadBackUpToTheFirstCaret) {
  struct Case {
    std::string_view file_name, field, name_back;
  } cases[] = {
      {"AB.SPM", "AB^^^^^^", "AB"},
      {"ABCDEFGH.TBM", "ABCDEFGH", "ABCDEFGH"},
      {"--------.RPM", "--------", "--------"},
      {"ABC1", "ABC1^^^^", "ABC1"},
      {".SPM", "^^^^^^^^", ""},
      {"ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH"},
      {"V1.2.TBM", "V1^^^^^^", "V1"},  // the name part ends at the first dot
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeName(c.file_name), c.field) << c.file_name;
    EXPECT_EQ(DecodeName(c.field), c.name_back) << c.field;
  }
  EXPECT_EQ(DecodeName("A^BC^^^^"), "A");
}

TEST(Bcc, IsTheXorOfAllCharacters) {
  EXPECT_EQ(Bcc(""), 0);
  EXPECT_EQ(Bcc("\x0F\xF0\x01"), 0xFE);
  // The characters before the final E cancel to zero, leaving E itself.
  EXPECT_EQ(Bcc("--------008700040000101?4006400640000000E"), 'E');  // the default ramp record
}

}  // namespace
}  // namespace protocol
