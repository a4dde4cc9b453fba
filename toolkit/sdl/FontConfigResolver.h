// Finds the font file for a face name and style through fontconfig, so no font path is
// ever written into the program. Unknown faces fall back to fontconfig's best match.
#pragma once

#include <map>
#include <string>
#include <tuple>

namespace korvane::toolkit::sdl {

struct ResolvedFont {
  std::string path;
  int index = 0;                  // face index inside a collection file
  bool synthetic_bold = false;    // the file is not bold; the renderer must embolden
  bool synthetic_italic = false;  // the file is upright; the renderer must slant
  bool found = false;
};

class FontConfigResolver {
 public:
  // The face used when a skin names none.
  static constexpr const char* kDefaultFace = "DejaVu Sans";

  ResolvedFont Resolve(const std::string& face_name, bool bold, bool italic);

  // Loads fontconfig's configuration and font cache on a helper thread, so that this work
  // overlaps opening the first window. Resolve waits for it. Calling it again does nothing.
  static void StartWarmUp();

 private:
  std::map<std::tuple<std::string, bool, bool>, ResolvedFont> cache_;
};

}  // namespace korvane::toolkit::sdl
