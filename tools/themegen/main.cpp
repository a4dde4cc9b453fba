// korvane-themegen: renders every image of the dark theme into a folder (normally
// res/Skin/Image) and, when a second folder is given, the colour picker's images into it
// (normally res/KorvaneSkin/Image). Run it after changing the palette or a drawing; commit
// its output.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/sdl/SdlFontCache.h"
#include "toolkit/sdl/SdlImageCache.h"
#include "toolkit/sdl/SdlRuntime.h"
#include "tools/themegen/ThemeAnimations.h"
#include "tools/themegen/ThemeImages.h"

int main(int argc, char** argv) {
  using namespace korvane;
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: korvane-themegen OUTPUT_FOLDER [PICKER_OUTPUT_FOLDER]\n");
    return 2;
  }
  std::vector<std::pair<std::filesystem::path, std::vector<tools::ThemeImage>>> jobs;
  jobs.emplace_back(argv[1], tools::ThemeImageTable());
  if (argc == 3) jobs.emplace_back(argv[2], tools::PickerImageTable());
  for (const auto& job : jobs) {
    std::error_code ec;
    std::filesystem::create_directories(job.first, ec);
    if (!std::filesystem::is_directory(job.first)) {
      std::fprintf(stderr, "korvane-themegen: cannot create folder %s\n", job.first.c_str());
      return 1;
    }
  }
  if (!toolkit::sdl::SdlRuntime::Acquire(false)) {
    std::fprintf(stderr, "korvane-themegen: %s\n", toolkit::sdl::SdlRuntime::LastError().c_str());
    return 1;
  }
  int failures = 0;
  {
    toolkit::sdl::SdlFontCache fonts;
    toolkit::sdl::SdlImageCache images;
    for (const auto& [out, table] : jobs) {
      for (const auto& image : table) {
        const std::string path = (out / image.file).string();
        if (!tools::SupersampledImage::Render(image.size, image.base, image.draw, path, fonts,
                                              images)) {
          std::fprintf(stderr, "korvane-themegen: cannot write %s\n", path.c_str());
          ++failures;
        }
      }
    }
    // Animations belong to the theme's own folder.
    for (const auto& anim : tools::ThemeAnimationTable()) {
      const std::string path = (jobs.front().first / anim.file).string();
      if (!tools::AnimatedImage::Render(anim.size, anim.background, anim.frame_count, anim.delay_cs,
                                        anim.draw, path, fonts, images)) {
        std::fprintf(stderr, "korvane-themegen: cannot write %s\n", path.c_str());
        ++failures;
      }
    }
  }
  toolkit::sdl::SdlRuntime::Release(false);
  return failures == 0 ? 0 : 1;
}
