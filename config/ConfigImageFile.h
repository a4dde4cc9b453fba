// Configuration image files: opaque device images read into a fixed buffer and written
// whole. The program never looks inside an image; it only guards the buffer.
//
//   read:  a missing or unreadable file fails; a file longer than the buffer is refused
//          (nothing is read, so the device is never handed a cut image); a shorter file
//          is padded with zero bytes up to the buffer size.
//   write: the file is replaced atomically (temporary file beside it, then rename).
//
// Default images ship in the instance folder. Their system names begin with a backslash
// and are appended to the folder as they stand; the path helper turns them into a path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace korvane::config {

// Image buffer sizes.
inline constexpr std::size_t kImageSize = 2048;
inline constexpr std::size_t kImageSize27QDriver = 40960;

enum class ImageReadStatus { kOk, kMissing, kTooLong };

struct ImageReadResult {
  ImageReadStatus status = ImageReadStatus::kMissing;
  std::size_t file_length = 0;  // bytes taken from the file (the rest of the buffer is zero)
};

// Reads `path` into `buffer`, which is resized to `capacity` bytes and zero-filled first.
ImageReadResult ReadImageFile(const std::filesystem::path& path, std::size_t capacity,
                              std::vector<std::uint8_t>* buffer);

// Writes `image` to `path` atomically. False when the file cannot be written.
bool WriteImageFile(const std::filesystem::path& path, std::span<const std::uint8_t> image);

// The default image names of each family, in the system's form.
using DefaultImageNames = std::array<std::string_view, 3>;
inline constexpr DefaultImageNames kDefaultImages4820{
    "\\MRVX4820BData_Cfg1.bin", "\\MRVX4820BData_Cfg2.bin", "\\MRVX4820BData_Cfg3.bin"};
inline constexpr DefaultImageNames kDefaultImages4870{
    "\\MRVX4870BData_Cfg1.bin", "\\MRVX4870BData_Cfg2.bin", "\\MRVX4870BData_Cfg3.bin"};
inline constexpr DefaultImageNames kDefaultImages4890{
    "\\MRVX48x9207CData_Cfg1.bin", "\\MRVX48x9207CData_Cfg2.bin", "\\MRVX48x9207CData_Cfg3.bin"};
inline constexpr DefaultImageNames kDefaultImages27Q{
    "\\MRVX27qData_Cfg1.bin", "\\MRVX27qData_Cfg2.bin", "\\MRVX27qData_Cfg3.bin"};
inline constexpr DefaultImageNames kDefaultImages27QDriver{"\\Driver_MRVX27qData_Cfg1.bin",
                                                           "\\Driver_MRVX27qData_Cfg2.bin",
                                                           "\\Driver_MRVX27qData_Cfg3.bin"};
// The keyboard's default image is opened by its bare name, relative to the current
// directory of the process.
inline constexpr std::string_view kDefaultImageK58 = "DefaultData_1.bin";

// The n-th (1-3) default image of a family inside `instance_folder`; empty for other n.
std::filesystem::path DefaultImagePath(const std::filesystem::path& instance_folder,
                                       const DefaultImageNames& names, int n);

}  // namespace korvane::config
