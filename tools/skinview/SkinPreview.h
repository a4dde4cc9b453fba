// The skin preview: builds a skin with the toolkit's real builder in an off-screen SDL
// window (custom control classes become empty containers), lays it out at the skin's window
// size and writes the window as a PNG. Used by korvane-skinview and its tests.
#pragma once

#include <string>

namespace korvane::tools {

struct SkinPreviewOptions {
  std::string skin_file;  // the skin XML
  std::string output_png;
  std::string resource_dir;  // empty: the skin's folder, or its parent when that is "XML"
  int scale_percent = 100;
};

struct SkinPreviewResult {
  int exit_code = 0;  // 0 written, 1 bad skin, 2 bad options, 3 cannot render or write
  std::string message;
};

class SkinPreview {
 public:
  static constexpr int kMinScale = 50;
  static constexpr int kMaxScale = 400;
  // Window size used when a skin gives none.
  static constexpr int kFallbackWidth = 800;
  static constexpr int kFallbackHeight = 600;

  static SkinPreviewResult Run(const SkinPreviewOptions& options);
  // Parses "SKIN.xml OUT.png [--resource-dir DIR] [--scale PERCENT]"; exit_code 2 on errors.
  static SkinPreviewResult ParseArgs(int argc, const char* const* argv, SkinPreviewOptions& out);
  static std::string DefaultResourceDir(const std::string& skin_file);
};

}  // namespace korvane::tools
