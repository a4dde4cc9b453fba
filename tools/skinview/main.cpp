// korvane-skinview SKIN.xml OUT.png [--resource-dir DIR] [--scale PERCENT]: renders a skin
// off screen with the real toolkit and writes it as PNG. No display needed.
#include <cstdio>

#include "tools/skinview/SkinPreview.h"

int main(int argc, char** argv) {
  using korvane::tools::SkinPreview;
  korvane::tools::SkinPreviewOptions options;
  auto parsed = SkinPreview::ParseArgs(argc, argv, options);
  if (parsed.exit_code != 0) {
    std::fprintf(stderr, "korvane-skinview: %s\n", parsed.message.c_str());
    return parsed.exit_code;
  }
  auto result = SkinPreview::Run(options);
  if (!result.message.empty()) {
    std::fprintf(stderr, "korvane-skinview: %s\n", result.message.c_str());
  }
  return result.exit_code;
}
