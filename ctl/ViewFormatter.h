// `show` output: a text for people and a JSON document for scripts (its fields are
// documented in docs/ctl.md and kept stable).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "ctl/DeviceView.h"

namespace korvane::ctl {

nlohmann::json ViewToJson(const DeviceView& view);
std::string ViewToText(const DeviceView& view);

}  // namespace korvane::ctl
