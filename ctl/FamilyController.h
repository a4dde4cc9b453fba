// One family's device as the command line drives it: read everything, change one setting,
// move configuration images and macros. Implementations sit on the family's device
// sequences of config/ and macros/ and report what the device holds afterwards.
//
// Every change reads the device back and compares: `ok` is true only when the device holds
// what was asked. A family that has no such setting refuses it (the default methods), and
// nothing is written.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "assign/KeyFunction.h"
#include "ctl/DeviceView.h"
#include "ctl/FunctionWords.h"

namespace korvane::ctl {

struct Outcome {
  bool ok = false;
  std::string message;  // what the device accepted, or why nothing was written
};

using Colour = std::array<int, 3>;

struct LedRequest {
  int mode = 0;
  std::optional<int> speed;
  std::optional<bool> full_brightness;
};

class FamilyController {
 public:
  virtual ~FamilyController() = default;

  // Opens and reads the device; false when it does not answer.
  virtual bool Read() = 0;
  virtual DeviceView View() const = 0;
  // The function words of this device (its macros and fire slots included).
  virtual FunctionWords Words() const = 0;

  virtual Outcome SetProfile(int profile);
  virtual Outcome SetDpi(int stage, int step, std::optional<Colour> colour);
  virtual Outcome SetStages(int count, std::optional<int> current);
  virtual Outcome SetReportRate(int hz);
  virtual Outcome SetLed(const LedRequest& request);
  virtual Outcome SetButton(int profile, int button, const assign::KeyFunction& function);
  virtual Outcome SaveImage(const std::filesystem::path& path);
  virtual Outcome ImportImage(const std::filesystem::path& path);
  virtual Outcome RestoreImage(int n);
  virtual Outcome UploadMacro(const std::filesystem::path& hex_file, const std::string& name);
  virtual Outcome DeleteMacro(const std::string& name);

 protected:
  // "27q cannot set the report rate"
  Outcome Refuse(std::string_view what) const;
  virtual assign::DeviceFamily Family() const = 0;
};

}  // namespace korvane::ctl
