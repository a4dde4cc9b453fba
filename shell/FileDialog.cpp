// The file dialog window.
#include "shell/FileDialog.h"

#include "shell/WarrningMessage.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::shell {

namespace {
constexpr char kFolderSuffix[] = "/";
}  // namespace

FileDialog::FileDialog(FileDialogModel model, std::string title)
    : model_(std::move(model)), title_(std::move(title)) {}

std::string FileDialog::Run() {
  if (Create(toolkit::kNullWindow, title_, toolkit::kWindowPopup) == toolkit::kNullWindow)
    return {};
  ShowModal();
  return result_;
}

void FileDialog::InitWindow() {
  CenterWindow();
  SetWindowText(title_);
  if (auto* title = FindControl("title_text")) title->SetText(title_);
  list_ = FindControl("file_list");
  name_edit_ = FindControl("file_name");
  if (auto* combo = static_cast<toolkit::CComboUI*>(
          FindControl("file_filter") != nullptr ? FindControl("file_filter")->GetInterface("Combo")
                                                : nullptr)) {
    for (const FileFilter& filter : model_.Filters()) {
      auto* item = new toolkit::CListLabelElementUI();
      item->SetText(filter.name + " (" + filter.pattern + ")");
      combo->Add(item);
    }
    combo->SelectItem(model_.FilterIndex(), false, false);
  }
  ShowEntries();
}

void FileDialog::ShowEntries() {
  if (auto* path = FindControl("folder_path")) path->SetText(model_.Folder().string());
  entries_ = model_.Entries();
  auto* list =
      list_ != nullptr ? static_cast<toolkit::CListUI*>(list_->GetInterface("List")) : nullptr;
  if (list == nullptr) return;
  list->RemoveAll();
  for (const FileDialogEntry& entry : entries_) {
    auto* row = new toolkit::CListLabelElementUI();
    row->SetText(entry.is_folder ? entry.name + kFolderSuffix : entry.name);
    list->Add(row);
  }
}

void FileDialog::SetError(const std::string& text) {
  if (auto* error = FindControl("error_text")) error->SetText(text);
}

void FileDialog::OnRowClicked(int index, bool activate) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const FileDialogEntry entry = entries_[static_cast<size_t>(index)];
  if (entry.is_folder) {
    if (activate && model_.ShowFolder(model_.Folder() / entry.name)) {
      SetError({});
      ShowEntries();
    }
    return;
  }
  if (name_edit_ != nullptr) name_edit_->SetText(entry.name);
  if (activate) Confirm(entry.name);
}

void FileDialog::Confirm(const std::string& typed) {
  const FileDialogDecision decision = model_.Decide(typed);
  switch (decision.kind) {
    case FileDialogDecision::Kind::kShowFolder:
      model_.ShowFolder(decision.path);
      if (name_edit_ != nullptr) name_edit_->SetText({});
      SetError({});
      ShowEntries();
      return;
    case FileDialogDecision::Kind::kRefuse:
      SetError(decision.reason);
      return;
    case FileDialogDecision::Kind::kAskOverwrite:
      if (!WarrningMessage::Ask(GetHWND(), decision.path.filename().string() +
                                               " already exists.\nDo you want to replace it?")) {
        return;
      }
      break;
    case FileDialogDecision::Kind::kAccept:
      break;
  }
  result_ = decision.path.string();
  Close(toolkit::kIdOk);
}

void FileDialog::Notify(toolkit::TNotifyUI& msg) {
  if (msg.pSender == nullptr) return;
  const std::string& name = msg.pSender->GetName();
  const std::string& type = msg.sType;
  if (toolkit::EqualsNoCase(type, toolkit::kNotifyClick)) {
    if (toolkit::EqualsNoCase(name, "btn_ok")) {
      Confirm(name_edit_ != nullptr ? name_edit_->GetText() : std::string());
    } else if (toolkit::EqualsNoCase(name, "btn_cancel") ||
               toolkit::EqualsNoCase(name, "btn_colse")) {
      result_.clear();
      Close(toolkit::kIdCancel);
    } else if (toolkit::EqualsNoCase(name, "btn_up")) {
      if (model_.ShowParent()) ShowEntries();
    }
    return;
  }
  if (toolkit::EqualsNoCase(type, toolkit::kNotifyReturn) && msg.pSender == name_edit_) {
    Confirm(name_edit_->GetText());
    return;
  }
  if (toolkit::EqualsNoCase(type, toolkit::kNotifyItemSelect) &&
      toolkit::EqualsNoCase(name, "file_filter")) {
    model_.SetFilterIndex(static_cast<int>(msg.wParam));
    ShowEntries();
    return;
  }
  const bool click = toolkit::EqualsNoCase(type, toolkit::kNotifyItemClick);
  const bool activate = toolkit::EqualsNoCase(type, toolkit::kNotifyItemActivate);
  if ((!click && !activate) || list_ == nullptr) return;
  auto* list = static_cast<toolkit::CListUI*>(list_->GetInterface("List"));
  auto* item =
      static_cast<toolkit::CListLabelElementUI*>(msg.pSender->GetInterface("ListLabelElement"));
  if (list != nullptr && item != nullptr &&
      item->GetOwner() == static_cast<toolkit::IListOwnerUI*>(list)) {
    OnRowClicked(item->GetIndex(), activate);
  }
}

}  // namespace korvane::shell
