// The constants one device page needs about its family: names of its skin, its container and
// its notifications. The shell's family registry holds the single table and hands each page
// its row when it creates the page, so no page repeats a family constant of its own.
#pragma once

#include <string_view>

#include "assign/DeviceFamily.h"

namespace korvane::pages {

struct PageIdentity {
  assign::DeviceFamily family = assign::DeviceFamily::k4820;
  std::string_view code;                  // "4820", as in control names
  std::string_view display_name;          // shown in the page header
  std::string_view skin_file;             // "XML\\MousePage_4820.xml"
  std::string_view container_name;        // "device_Mouse_4820_page"
  std::string_view read_notify;           // "READ_4820DATA"
  std::string_view write_notify;          // "WRITE_4820DATA"
  std::string_view connect_error_notify;  // "4820_Connet_Error"
};

// Notifications that every page reacts to.
inline constexpr char kNotifyUpdateProfile[] = "Update_Profile";
inline constexpr char kNotifyChangeLanguage[] = "Change_Language_Profile";

}  // namespace korvane::pages
