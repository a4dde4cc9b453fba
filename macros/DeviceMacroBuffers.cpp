// Decoding of device macro buffers.
#include "macros/DeviceMacroBuffers.h"

#include <algorithm>

#include "macros/MacroCodec.h"
#include "macros/MacroNameCodec.h"

namespace korvane::macros {

std::size_t ReadDataBufferSize48xx(DeviceFamily family) {
  // k4890 gets the larger read buffer (488 bytes); the other 48xx families use 256.
  return family == DeviceFamily::k4890 ? kRead4890DataBuffer : kRead48xxDataBuffer;
}

MacroEntry DecodeDeviceMacro48xx(DeviceFamily family, std::span<const std::uint8_t> name_buffer,
                                 std::span<const std::uint8_t> data_buffer, std::int32_t id,
                                 std::int32_t length) {
  // Only this many leading bytes of the name buffer are decoded: 16 on 4890, 18 otherwise, or
  // fewer if the buffer given is shorter.
  const std::size_t name_span =
      family == DeviceFamily::k4890 ? kRead4890NameSpan : kRead48xxNameSpan;
  // A device length of -5 keeps 0 bytes; 300 with a 256-byte buffer keeps 256.
  const std::size_t keep =
      std::min(static_cast<std::size_t>(std::max<std::int32_t>(length, 0)), data_buffer.size());
  return {DecodeNameField(name_buffer.first(std::min(name_span, name_buffer.size()))),
          {data_buffer.begin(), data_buffer.begin() + keep},
          id};
}

MacroEntry DecodeDeviceMacro27Q(bool driver, std::span<const std::uint8_t> name_buffer,
                                std::span<const std::uint8_t> data_buffer, std::int32_t address) {
  // 27Q Driver keeps the whole buffer, while 27Q cuts it with TrimByLengthField.
  std::vector<std::uint8_t> data =
      driver ? std::vector<std::uint8_t>(data_buffer.begin(), data_buffer.end())
             : TrimByLengthField(data_buffer);
  return {DecodeNameField(name_buffer.first(std::min(kRead27QNameBuffer, name_buffer.size()))),
          std::move(data), address};
}

std::vector<std::uint8_t> DataBuffer(std::span<const std::uint8_t> data, std::size_t size) {
  std::vector<std::uint8_t> buffer(size, 0);
  // Data longer than size is cut; 3 bytes with size 8 give those 3 bytes followed by 5 zeros.
  std::copy_n(data.begin(), std::min(size, data.size()), buffer.begin());
  return buffer;
}

}  // namespace korvane::macros
