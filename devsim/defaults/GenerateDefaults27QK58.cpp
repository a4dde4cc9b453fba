// korvane-devsim-defaults-27qk58 FOLDER: writes the shipped default files of the
// simulated 27Q, 27Q Driver and K58 families into FOLDER (the build runs it for the bin
// folder, the application's instance folder):
//
//   MRVX27qData_Cfg1.bin ... Cfg3.bin          27Q images, 2048 bytes
//   Driver_MRVX27qData_Cfg1.bin ... Cfg3.bin   27Q Driver images, 40960 bytes, with the
//                                              variant's mode bytes at offset 160
//   DefaultData_1.bin                          K58 EEPROM image, 2048 bytes; byte 80 + i
//                                              is the default code of key i
//   DriverTempCPIAndLedData.bin                the 27Q Driver mode bytes of default 1
//
// Each file is replaced atomically.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "devsim/families/KeyboardK58Settings.h"
#include "devsim/families/Mouse27QSettings.h"
#include "devsim/families/Mouse27QTraits.h"

namespace {

namespace devsim = korvane::devsim;

struct MouseDefaults {
  const devsim::Mouse27QTraits& (*traits)();
  const char* prefix;  // file name up to the variant number
};

const MouseDefaults kMice[] = {
    {devsim::Traits27Q, "MRVX27qData_Cfg"},
    {devsim::Traits27QDriver, "Driver_MRVX27qData_Cfg"},
};

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, size_t size) {
  if (bytes.size() == size && WriteFile(path, bytes)) return true;
  std::cerr << "korvane-devsim-defaults-27qk58: cannot write " << path << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: korvane-devsim-defaults-27qk58 FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const auto& mouse : kMice) {
    const devsim::Mouse27QTraits& traits = mouse.traits();
    for (int variant = 1; variant <= 3; ++variant) {
      const auto image =
          devsim::EncodeImage27Q(traits, devsim::FactorySettings27Q(traits, variant));
      const auto path = folder / (std::string(mouse.prefix) + std::to_string(variant) + ".bin");
      if (!Write(path, image, traits.image_size)) return 1;
    }
  }
  if (!Write(folder / "DefaultData_1.bin", devsim::EncodeImageK58(devsim::FactorySettingsK58()),
             devsim::kImageSizeK58)) {
    return 1;
  }
  const auto mode = devsim::FactorySettings27Q(devsim::Traits27QDriver(), 1).mode_bytes;
  if (!Write(folder / "DriverTempCPIAndLedData.bin", {mode.begin(), mode.end()},
             devsim::kModeByteCount27Q)) {
    return 1;
  }
  return 0;
}
