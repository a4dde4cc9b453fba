// What the 4820 page holds against what the mouse holds (its simulator state), for the tests
// that end with "nothing refused or lost is shown as done".
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/MouseConfig4820.h"

namespace korvane::testing {

// Differences between the page's store and the device, as readable lines.
inline std::vector<std::string> StoreAgainstDevice(const config::MouseConfig4820& store,
                                                   const nlohmann::json& device) {
  std::vector<std::string> differences;
  // Records one line whenever the device value is not an integer or differs from the stored
  // number, e.g. "stage count: page 3, mouse 5". A string or float on the device counts as a
  // difference even if it reads the same.
  const auto expect = [&](const std::string& what, long long stored, const nlohmann::json& value) {
    if (!value.is_number_integer() || value.get<long long>() != stored)
      differences.push_back(what + ": page " + std::to_string(stored) + ", mouse " + value.dump());
  };
  expect("profile", store.current_profile, device["profile"]);
  expect("stage count", store.stage_count, device["stage_count"]);
  expect("current stage", store.current_stage, device["current_stage"]);
  // Walks the page's stages only, so stages the device holds beyond them go unchecked.
  for (size_t i = 0; i < store.dpi_stages.size(); ++i) {
    const nlohmann::json& stage = device["stages"][i];
    const auto& stored = store.dpi_stages[i];
    expect("stage step " + std::to_string(i), stored.step, stage["step"]);
    // The device keeps each colour as an array ordered red, green, blue.
    expect("stage red " + std::to_string(i), stored.red, stage["colour"][0]);
    expect("stage green " + std::to_string(i), stored.green, stage["colour"][1]);
    expect("stage blue " + std::to_string(i), stored.blue, stage["colour"][2]);
  }
  expect("report rate", store.report_rate, device["report_rate"]);
  expect("LED mode", store.led_mode, device["led"]["mode"]);
  expect("LED speed", store.led_speed, device["led"]["speed"]);
  expect("LED brightness", store.led_brightness, device["led"]["brightness"]);
  for (size_t i = 0; i < store.fire_slots.size(); ++i) {
    // The stored count_minus_one is compared as it is, with no offset added.
    expect("fire count " + std::to_string(i), store.fire_slots[i].count_minus_one,
           device["fire_keys"][i]["count"]);
    expect("fire interval " + std::to_string(i), store.fire_slots[i].interval,
           device["fire_keys"][i]["interval"]);
  }
  for (size_t p = 0; p < store.key_lists.size(); ++p) {
    for (const auto& slot : store.key_lists[p]) {
      // Every byte of a slot gets the same label, so one slot can add several identical-looking
      // lines.
      for (size_t b = 0; b < slot.function.size(); ++b) {
        expect("key " + std::to_string(p) + "/" + std::to_string(slot.index), slot.function[b],
               device["keys"][p][slot.index][b]);
      }
    }
  }
  // Empty means the two agree on every checked field.
  return differences;
}

}  // namespace korvane::testing
