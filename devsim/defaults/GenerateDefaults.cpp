// korvane-devsim-defaults FOLDER: writes the shipped default configuration images of
// the simulated 48xx families into FOLDER (the build runs it for the bin folder).
// Three distinct, valid images per family; each file is replaced atomically.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "devsim/families/Mouse48xxSettings.h"
#include "devsim/families/Mouse48xxTraits.h"

namespace {

using korvane::devsim::Mouse48xxTraits;

struct DefaultFiles {
  const Mouse48xxTraits& (*traits)();
  const char* prefix;  // file name up to the variant number
};

const DefaultFiles kFamilies[] = {
    {korvane::devsim::Traits4820, "MRVX4820BData_Cfg"},
    {korvane::devsim::Traits4870, "MRVX4870BData_Cfg"},
    {korvane::devsim::Traits4890, "MRVX48x9207CData_Cfg"},
};

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: korvane-devsim-defaults FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const auto& family : kFamilies) {
    const Mouse48xxTraits& traits = family.traits();
    for (int variant = 1; variant <= 3; ++variant) {
      const auto image = korvane::devsim::EncodeImage(
          traits, korvane::devsim::FactorySettings(traits, variant, /*strip_model=*/false));
      const auto path = folder / (std::string(family.prefix) + std::to_string(variant) + ".bin");
      if (image.size() != korvane::devsim::kImageSize || !WriteFile(path, image)) {
        std::cerr << "korvane-devsim-defaults: cannot write " << path << "\n";
        return 1;
      }
    }
  }
  return 0;
}
