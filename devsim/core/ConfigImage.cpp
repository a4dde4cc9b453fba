// Sealing and checking configuration images.
#include "devsim/core/ConfigImage.h"

#include <array>
#include <cstring>

#include "devsim/core/ByteCodec.h"

namespace korvane::devsim {
namespace {

// Builds the lookup table for the reflected CRC-32 polynomial 0xEDB88320, the CRC used by zlib.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

}  // namespace

// Starts from all ones and inverts at the end, as standard CRC-32 does; the table is built once,
// on the first call.
uint32_t Crc32(std::span<const uint8_t> data) {
  static const std::array<uint32_t, 256> kTable = MakeCrcTable();
  uint32_t crc = 0xFFFFFFFFu;
  for (const uint8_t byte : data) crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> SealImage(uint16_t family_tag, std::span<const uint8_t> payload,
                               size_t image_size) {
  // Returns an empty vector when the header alone does not fit or the payload overflows the image.
  // The static_assert makes the header 16 bytes, so a 2048-byte image takes at most 2032 payload
  // bytes.
  if (image_size < kImageHeaderSize || payload.size() > image_size - kImageHeaderSize) return {};
  static_assert(sizeof(kImageMagic) + 2 + 2 + 4 + 4 == kImageHeaderSize);
  std::vector<uint8_t> image(image_size, 0);
  // Writes `value` big-endian in `bytes` bytes, most significant byte first.
  auto put = [&](size_t offset, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
      image[offset + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
    }
  };
  std::memcpy(image.data(), kImageMagic, sizeof(kImageMagic));
  put(4, kImageVersion, 2);
  put(6, family_tag, 2);
  put(8, static_cast<uint32_t>(payload.size()), 4);
  put(12, Crc32(payload), 4);
  // Bytes past the payload stay zero, and an empty payload skips the copy.
  if (!payload.empty())
    std::memcpy(image.data() + kImageHeaderSize, payload.data(), payload.size());
  return image;
}

// Fails on a short header, wrong magic, version or tag, a length beyond the image, or a CRC
// mismatch; *payload is written only on success.
bool OpenImage(std::span<const uint8_t> image, uint16_t family_tag, std::vector<uint8_t>* payload) {
  ByteReader reader(image);
  uint8_t magic[4];
  reader.Bytes(magic);
  const uint16_t version = reader.U16();
  const uint16_t tag = reader.U16();
  const uint32_t length = reader.U32();
  const uint32_t crc = reader.U32();
  if (!reader.Ok() || std::memcmp(magic, kImageMagic, sizeof magic) != 0) return false;
  if (version != kImageVersion || tag != family_tag) return false;
  // reader.Ok() has already proved the image holds the whole header, so this subtraction cannot
  // underflow.
  if (length > image.size() - kImageHeaderSize) return false;
  const auto body = image.subspan(kImageHeaderSize, length);
  if (Crc32(body) != crc) return false;
  payload->assign(body.begin(), body.end());
  return true;
}

}  // namespace korvane::devsim
