// Folders the system names: the executable's folder, the temporary folder, the application data
// folder, and the one conversion of the system's backslash paths to platform paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::platform {

// Name of the application data folder below the user's data folder.
inline constexpr std::string_view kAppDataFolderName = "Tavrix_MacroBin";

// Folder of the running executable (empty when it cannot be determined).
std::filesystem::path ExecutableFolder();

// $TMPDIR when it is set to an absolute path, else "/tmp".
std::filesystem::path TempFolder();

// $XDG_DATA_HOME (or ~/.local/share when unset or relative) followed by "Tavrix_MacroBin".
// Does not create anything.
std::filesystem::path AppDataFolderPath();

// AppDataFolderPath(), created with all missing parents, each made with mode 0700 (the macro
// files in it are the user's own). Returns an empty path when the folder does not exist
// afterwards (for example a file of that name is in the way).
std::filesystem::path EnsureAppDataFolder();

// $XDG_CONFIG_HOME (or ~/.config when unset or relative) followed by "Korvane".
std::filesystem::path ConfigFolder();

// $XDG_RUNTIME_DIR when set to an absolute path, else the temp folder.
std::filesystem::path RuntimeFolder();

// "<temp folder>/korvane-<uid>": the user's own folder inside the shared temp folder. Nothing is
// created.
std::filesystem::path UserTempFolder();

// The program's private folder for temporary files and the crash dump: "$XDG_RUNTIME_DIR/korvane"
// when that variable is an absolute path (the session's folder is the user's alone), else
// UserTempFolder(). Nothing is created.
std::filesystem::path PrivateFolder();

// Makes `folder` with mode 0700 when it is missing (its parent must exist) and checks that it is
// a real folder of this user closed to everyone else. False, with the reason in `error`, when it
// cannot be made or belongs to someone else or is open to others: it is then not used.
bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// Converts a path written with the system's backslashes ("res\\Skin\\XML\\main.xml") into a
// platform path: every run of separators ('\\' or '/') becomes one '/'. A leading separator is
// kept (the path stays absolute); a trailing one is kept as one '/'.
std::string ToPlatformPath(std::string_view system_path);

}  // namespace korvane::platform
