// Decoding of the buffers macros are read from devices in.
#include <gtest/gtest.h>

#include <vector>

#include "macros/DeviceMacroBuffers.h"
#include "macros/MacroNameCodec.h"

namespace korvane::macros {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(DeviceBuffers_48xx, ClampsLengthAndConvertsTheNameSpan) {
  // The data is filled with 0x21, so only the length argument decides how many bytes are decoded.
  Bytes name = EncodeNameField("ABCDEFGHIJ", kRead48xxNameBuffer);
  Bytes data(kRead48xxDataBuffer, 0x21);
  const MacroEntry e = DecodeDeviceMacro48xx(DeviceFamily::k4820, name, data, 0x0203, 5);
  // The 4890 converts fewer name bytes than the 4820 and gives eight characters.
  EXPECT_EQ(e.name, "ABCDEFGHI") << "4820 converts 18 bytes";
  EXPECT_EQ(e.data.size(), 5u);
  EXPECT_EQ(e.id, 0x0203);
  EXPECT_EQ(DecodeDeviceMacro48xx(DeviceFamily::k4890, name, data, 1, 9).name, "ABCDEFGH");
  // A length above the read buffer is clamped to its size, and a negative length gives empty data.
  EXPECT_EQ(DecodeDeviceMacro48xx(DeviceFamily::k4820, name, data, 1, 100000).data.size(),
            kRead48xxDataBuffer);
  EXPECT_TRUE(DecodeDeviceMacro48xx(DeviceFamily::k4820, name, data, 1, -4).data.empty());
}

TEST(DeviceBuffers_27Q, KeepsMacroUpToChecksum) {
  // The 27Q decoder takes the macro's length from the data itself, with no length argument.
  const Bytes name = EncodeNameField("Spray", kRead27QNameBuffer);
  Bytes data(kRead27QDataBuffer, 0);
  const Bytes macro{0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0xDF};
  std::copy(macro.begin(), macro.end(), data.begin());
  const MacroEntry e = DecodeDeviceMacro27Q(false, name, data, 0x121);
  EXPECT_EQ(e, (MacroEntry{"Spray", macro, 0x121}));
  // Setting byte 1 to 0xFF makes the decoded length exceed the buffer, so the result is clamped.
  data[1] = 0xFF;
  EXPECT_EQ(DecodeDeviceMacro27Q(false, name, data, 0x121).data.size(), kRead27QDataBuffer)
      << "a length beyond the buffer is clamped";
  // With the driver flag set, the driver buffer size sets the limit.
  Bytes driver_data(kRead27QDriverDataBuffer, 0);
  EXPECT_EQ(DecodeDeviceMacro27Q(true, name, driver_data, 0x40).data.size(),
            kRead27QDriverDataBuffer);
  // DataBuffer cuts the macro down to the requested size, or pads it up to that size.
  EXPECT_EQ(DataBuffer(macro, 4), (Bytes{0x01, 0x06, 0xFD, 0x00}));
  EXPECT_EQ(DataBuffer(macro, 10).size(), 10u);
}

}  // namespace
}  // namespace korvane::macros
