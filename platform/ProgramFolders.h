// Where the program's own files are: its data (skins, images and language files under res/,
// the default configuration images, shipped macro stores and seed groups) and its device
// libraries. Every lookup of a file the program ships goes through this one class.
//
// Two layouts, told apart by where the executable is:
//   installed     PREFIX/bin/korvane, data in PREFIX/share/korvane, device libraries in
//                 PREFIX/lib/korvane (the paths relative to bin/ are fixed when it is built)
//   build folder  everything beside the executable (build/bin, its res link, the libraries)
// The working directory and the source tree never take part.
#pragma once

#include <filesystem>
#include <string>

namespace korvane::platform {

class ProgramFolders {
 public:
  // The folders of the running program (found once, from /proc/self/exe).
  static const ProgramFolders& Running();

  // The folders of a program whose executable lies in `executable_folder`: installed when
  // the data folder of the installed layout is there, else the build folder's layout.
  static ProgramFolders ForExecutableFolder(const std::filesystem::path& executable_folder);

  bool Installed() const { return installed_; }
  // Holds res/ (skins, images, languages), the default configuration images, the stores
  // shipped with the program and the seed folders of the folder stores.
  const std::filesystem::path& DataFolder() const { return data_; }
  // DataFolder() / "res".
  std::filesystem::path ResourceFolder() const { return data_ / "res"; }
  // The device libraries ("libTavrix_4820.so" ...).
  const std::filesystem::path& LibraryFolder() const { return libraries_; }

 private:
  bool installed_ = false;
  std::filesystem::path data_;
  std::filesystem::path libraries_;
};

// True when only the current user or root can change what `folder` holds: the folder is
// owned by one of them and writable by neither its group nor others, and so is every
// folder above it, except that a sticky folder above (as /tmp) may be writable by all,
// since nobody else can rename or remove what is in it. Otherwise false, and `why` says
// which folder failed.
bool IsFolderSafeToLoadFrom(const std::filesystem::path& folder, std::string* why = nullptr);

}  // namespace korvane::platform
