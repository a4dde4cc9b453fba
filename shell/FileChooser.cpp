// The file dialogs as two calls.
#include "shell/FileChooser.h"

#include "shell/FileDialog.h"

namespace korvane::shell {

namespace {

std::string Choose(FileDialogMode mode, const std::vector<FileFilter>* filter, const char* title,
                   const char* initial_folder) {
  FileDialogModel model(
      mode, filter != nullptr ? *filter : DefaultFileFilters(),
      initial_folder != nullptr ? std::filesystem::path(initial_folder) : std::filesystem::path());
  FileDialog dialog(std::move(model), title != nullptr ? title : kDefaultFileDialogTitle);
  return dialog.Run();
}

}  // namespace

std::string ChooseSaveFile(const std::vector<FileFilter>* filter, const char* title,
                           const char* initial_folder) {
  return Choose(FileDialogMode::kSave, filter, title, initial_folder);
}

std::string ChooseOpenFile(const std::vector<FileFilter>* filter, const char* title,
                           const char* initial_folder) {
  return Choose(FileDialogMode::kOpen, filter, title, initial_folder);
}

}  // namespace korvane::shell
