// The refusals of settings a family does not have.
#include "ctl/FamilyController.h"

namespace korvane::ctl {

Outcome FamilyController::Refuse(std::string_view what) const {
  return {false, std::string(assign::FamilyName(Family())) + " cannot " + std::string(what) +
                     "; nothing was written"};
}

Outcome FamilyController::SetProfile(int) {
  return Refuse("switch profiles");
}
Outcome FamilyController::SetDpi(int, int, std::optional<Colour>) {
  return Refuse("set DPI stages");
}
Outcome FamilyController::SetStages(int, std::optional<int>) {
  return Refuse("set the stage count");
}
Outcome FamilyController::SetReportRate(int) {
  return Refuse("set the report rate");
}
Outcome FamilyController::SetLed(const LedRequest&) {
  return Refuse("set the lighting");
}
Outcome FamilyController::SetButton(int, int, const assign::KeyFunction&) {
  return Refuse("set button functions");
}
Outcome FamilyController::SaveImage(const std::filesystem::path&) {
  return Refuse("save configuration images");
}
Outcome FamilyController::ImportImage(const std::filesystem::path&) {
  return Refuse("import configuration images");
}
Outcome FamilyController::RestoreImage(int) {
  return Refuse("restore default configurations");
}
Outcome FamilyController::UploadMacro(const std::filesystem::path&, const std::string&) {
  return Refuse("upload macros");
}
Outcome FamilyController::DeleteMacro(const std::string&) {
  return Refuse("delete macros");
}

}  // namespace korvane::ctl
