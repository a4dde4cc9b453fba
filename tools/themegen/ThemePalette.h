// The colours of Korvane's dark theme. Skins use the same values as "#AARRGGBB" texts;
// docs/skin-guide.md lists them for skin authors.
#pragma once

#include "toolkit/UITypes.h"

namespace korvane::tools::palette {

using toolkit::UIColor;

inline constexpr UIColor kWindow = 0xFF1B1E24;   // window background
inline constexpr UIColor kPanel = 0xFF22262D;    // caption bar, side panels, lists
inline constexpr UIColor kSurface = 0xFF2C313A;  // buttons, combos
inline constexpr UIColor kSurfaceHot = 0xFF363C47;
inline constexpr UIColor kSurfacePushed = 0xFF24282F;
inline constexpr UIColor kSurfaceDisabled = 0xFF23262C;
inline constexpr UIColor kField = 0xFF16181D;  // edits, tracks
inline constexpr UIColor kBorder = 0xFF3B424E;
inline constexpr UIColor kBorderHot = 0xFF556072;
inline constexpr UIColor kAccent = 0xFF3D8BFD;  // selection, focus, values
inline constexpr UIColor kAccentHot = 0xFF5E9FFF;
inline constexpr UIColor kAccentPushed = 0xFF2A6FD6;
inline constexpr UIColor kText = 0xFFE6E9EF;
inline constexpr UIColor kTextMuted = 0xFF9AA3B2;
inline constexpr UIColor kTextDisabled = 0xFF5C6370;
inline constexpr UIColor kDanger = 0xFFE5484D;  // close button, warnings
inline constexpr UIColor kDangerPushed = 0xFFC23A3F;
inline constexpr UIColor kShadow = 0xFF000000;

}  // namespace korvane::tools::palette
