// The factory recoil presets of the simulated mice.
#include "devsim/families/FactoryFirePresets.h"

#include <array>

namespace korvane::devsim {

namespace {

// One part of a preset: shots, per-shot X and Y, interval, indicator colour.
struct GunPart {
  uint8_t shots;
  int8_t x;
  int8_t y;
  uint16_t interval_ms;
  std::array<uint8_t, 3> colour;
  uint16_t wait_before_ms;  // a delay ahead of the first move; 0: none
};

// Record order of the ten-record layout: AKM, M16, M4, UMP9, SCAR-L, 5.56 mm (two parts),
// 7.62 mm (three parts).
constexpr std::array<GunPart, 10> kTenRecords{{
    {30, 0, 6, 100, {230, 60, 40}, 40},
    {20, 0, 4, 75, {240, 170, 30}, 0},
    {30, 1, 5, 86, {60, 200, 90}, 0},
    {25, 0, 3, 92, {60, 140, 240}, 0},
    {20, -1, 5, 96, {170, 90, 230}, 0},
    {10, 0, 4, 90, {240, 240, 240}, 0},
    {20, 1, 6, 90, {240, 240, 240}, 0},
    {8, 0, 7, 100, {250, 120, 20}, 0},
    {12, 1, 9, 100, {250, 120, 20}, 0},
    {10, 1, 11, 100, {250, 120, 20}, 0},
}};

// The seven-record layout: the 5.56 mm and 7.62 mm presets in one record each.
constexpr std::array<GunPart, 7> kSevenRecords{{
    kTenRecords[0],
    kTenRecords[1],
    kTenRecords[2],
    kTenRecords[3],
    kTenRecords[4],
    {30, 0, 5, 90, {240, 240, 240}, 0},
    {30, 1, 9, 100, {250, 120, 20}, 0},
}};

constexpr uint8_t kRepeat = 0xFD;
constexpr uint8_t kDelay = 0xFE;
constexpr uint8_t kMove48xx = 0x04;
constexpr uint8_t kMoveY27Q = 0xFA;
constexpr uint16_t kDelayUnit27Q = 8;

FactoryFireRecord Record(const GunPart& part, std::vector<uint8_t> steps, std::size_t size) {
  steps.resize(size, 0);
  FactoryFireRecord record;
  record.data = std::move(steps);
  record.red = part.colour[0];
  record.green = part.colour[1];
  record.blue = part.colour[2];
  return record;
}

const GunPart& PartAt(std::size_t index, bool seven_presets) {
  if (seven_presets) return kSevenRecords[index % kSevenRecords.size()];
  return kTenRecords[index % kTenRecords.size()];
}

}  // namespace

std::vector<FactoryFireRecord> FactoryFireRecords48xx(std::size_t record_count,
                                                      std::size_t data_size, bool seven_presets) {
  std::vector<FactoryFireRecord> records;
  for (std::size_t i = 0; i < record_count; ++i) {
    const GunPart& part = PartAt(i, seven_presets);
    std::vector<uint8_t> steps;
    if (part.wait_before_ms != 0) {
      steps.insert(steps.end(), {kDelay, static_cast<uint8_t>(part.wait_before_ms >> 8),
                                 static_cast<uint8_t>(part.wait_before_ms & 0xFF)});
    }
    steps.insert(steps.end(),
                 {kRepeat, part.shots, kMove48xx, static_cast<uint8_t>(part.x),
                  static_cast<uint8_t>(part.y), kDelay, static_cast<uint8_t>(part.interval_ms >> 8),
                  static_cast<uint8_t>(part.interval_ms & 0xFF)});
    FactoryFireRecord record = Record(part, std::move(steps), data_size);
    // The SCAR-L pulls right: the factory adjustment compensates a little.
    if (i == 4) record.x_adjust = 1;
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<FactoryFireRecord> FactoryFireRecords27Q(std::size_t record_count,
                                                     std::size_t data_size) {
  std::vector<FactoryFireRecord> records;
  for (std::size_t i = 0; i < record_count; ++i) {
    const GunPart& part = PartAt(i, false);
    // The last part of a preset stops; earlier parts hand over to the next record.
    const bool last_part = i < 5 || i == 6 || i == 9;
    std::vector<uint8_t> steps{static_cast<uint8_t>(last_part ? 1 : 0)};
    if (part.wait_before_ms != 0) {
      steps.insert(steps.end(),
                   {kDelay, static_cast<uint8_t>(part.wait_before_ms / kDelayUnit27Q)});
    }
    steps.insert(steps.end(), {kRepeat, static_cast<uint8_t>(part.shots - 1), 0, 0, kMoveY27Q,
                               static_cast<uint8_t>(part.y), kDelay,
                               static_cast<uint8_t>(part.interval_ms / kDelayUnit27Q)});
    FactoryFireRecord record = Record(part, std::move(steps), data_size);
    record.y_adjust = static_cast<int8_t>(i == 0 ? 1 : 0);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace korvane::devsim
