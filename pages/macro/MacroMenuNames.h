// Notifications the macro panels' context menus send to the list they were opened on (the
// menu items carry these names), shared by the file panel and the folder panel.
#pragma once

#include <string_view>

namespace korvane::pages::macro {

inline constexpr std::string_view kMenuNew = "menu_Name_New";
inline constexpr std::string_view kMenuRename = "menu_Name_ChangeName";
inline constexpr std::string_view kMenuDelete = "menu_Name_Delete";
inline constexpr std::string_view kMenuEditStep = "menu_Content_Edit";
inline constexpr std::string_view kMenuDeleteStep = "menu_Content_Delete";
inline constexpr std::string_view kMenuExportAll = "menu_Name_Export";
inline constexpr std::string_view kMenuImportAll = "menu_Name_Import";
inline constexpr std::string_view kMenuExportOne = "menu_Name_Export_Single";
inline constexpr std::string_view kMenuImportOne = "menu_Name_Import_Single";
// New group: an item of the folder panel; the file panel has no groups and hides it.
inline constexpr std::string_view kMenuNewGroup = "menu_Name_New_File";

}  // namespace korvane::pages::macro
