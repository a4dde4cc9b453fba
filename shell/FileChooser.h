// The file dialogs every part uses to pick configuration and macro files. Null arguments
// take the defaults: the filter "Bin File" / "*.bin", the title "Please Seleted File", the
// current folder. The save dialog appends "bin" to a name without extension and asks before
// replacing a file; the open dialog accepts existing files only. Both return the chosen
// full path, or an empty text when the user cancels.
#pragma once

#include <string>
#include <vector>

#include "shell/FileDialogModel.h"

namespace korvane::shell {

std::string ChooseSaveFile(const std::vector<FileFilter>* filter = nullptr,
                           const char* title = nullptr, const char* initial_folder = nullptr);
std::string ChooseOpenFile(const std::vector<FileFilter>* filter = nullptr,
                           const char* title = nullptr, const char* initial_folder = nullptr);

}  // namespace korvane::shell
