// The file dialog window (class "FileDialog", skin "XML\FileDialog.xml"), modal, driven by a
// FileDialogModel. Controls: "title_text", "folder_path", "btn_up", "file_list" (a row per
// entry; folders end in "/"), "file_name" (edit), "file_filter" (combo), "error_text",
// "btn_ok", "btn_cancel", "btn_colse".
//
// A click on a row puts a file's name into "file_name"; a double click opens a folder or
// chooses a file. OK decides through the model; an existing file in the save dialog is
// confirmed with the message dialog first.
#pragma once

#include <string>

#include "shell/FileDialogModel.h"
#include "toolkit/WindowImplBase.h"

namespace korvane::shell {

class FileDialog : public toolkit::WindowImplBase {
 public:
  FileDialog(FileDialogModel model, std::string title);

  // Runs the dialog; the chosen path, or an empty text when cancelled.
  std::string Run();

  std::string GetWindowClassName() const override { return "FileDialog"; }
  std::string GetSkinFolder() override { return "res\\Skin\\"; }
  std::string GetSkinFile() override { return "XML\\FileDialog.xml"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;

  const FileDialogModel& Model() const { return model_; }

 private:
  void ShowEntries();
  void OnRowClicked(int index, bool activate);
  void Confirm(const std::string& typed);
  void SetError(const std::string& text);

  FileDialogModel model_;
  std::string title_;
  std::vector<FileDialogEntry> entries_;
  std::string result_;
  toolkit::CControlUI* list_ = nullptr;
  toolkit::CControlUI* name_edit_ = nullptr;
};

}  // namespace korvane::shell
