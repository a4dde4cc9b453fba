// Configuration images: the simulated libraries' own format for a whole device
// configuration, as saved to files and imported from them.
//
// Layout (all multi-byte values big-endian), padded with zeros to the image size:
//
//   offset  size  field
//   0       4     magic "KVCI"
//   4       2     format version (1)
//   6       2     family tag (0x4820, 0x4870, 0x4890, ...)
//   8       4     payload length
//   12      4     CRC-32 (IEEE) of the payload
//   16      n     payload, the family's settings field by field
//
// An image whose magic, version, family, length or checksum does not match is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvane::devsim {

inline constexpr size_t kImageHeaderSize = 16;
inline constexpr uint16_t kImageVersion = 1;
inline constexpr uint8_t kImageMagic[4] = {'K', 'V', 'C', 'I'};

uint32_t Crc32(std::span<const uint8_t> data);

// Builds an image of `image_size` bytes around `payload`. Empty when it does not fit.
std::vector<uint8_t> SealImage(uint16_t family_tag, std::span<const uint8_t> payload,
                               size_t image_size);

// Checks `image` and returns its payload; false when the image is damaged or belongs
// to another family.
bool OpenImage(std::span<const uint8_t> image, uint16_t family_tag, std::vector<uint8_t>* payload);

}  // namespace korvane::devsim
