// System pointer parameters: mouse acceleration triple, pointer speed (1-20), double-click time
// and wheel scroll lines.
//
// The values persist in a registry-format file beside the registry ("pointer.txt" in the config
// folder, key "SystemParameters"); the acceleration also takes effect on the X server through the
// backend when a display is available. Every successful set is broadcast to the registered
// listeners, on the thread that made the change.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/FileRegistry.h"
#include "platform/PointerAccelerationBackend.h"

namespace korvane::platform {

enum class PointerParameter {
  kMouseAcceleration,
  kMouseSpeed,
  kDoubleClickTime,
  kWheelScrollLines
};

using PointerChangeListener = std::function<void(PointerParameter changed)>;

class SystemPointerParameters {
 public:
  static constexpr std::string_view kStoreFileName = "pointer.txt";
  static constexpr int kMinSpeed = 1;
  static constexpr int kMaxSpeed = 20;
  static constexpr int kMaxDoubleClickTime = 5000;
  static constexpr int kPageScroll = -1;  // wheel lines value meaning one screen per notch

  // The system's values where nothing is stored yet.
  static constexpr MouseAcceleration kDefaultAcceleration{6, 10, 1};
  static constexpr int kDefaultSpeed = 10;
  static constexpr int kDefaultDoubleClickTime = 500;
  static constexpr int kDefaultWheelScrollLines = 3;

  // `backend` may be null (no real effect, values are only stored).
  SystemPointerParameters(std::filesystem::path store_file,
                          std::unique_ptr<PointerAccelerationBackend> backend);

  // The process-wide parameters: config folder store, X server backend on $DISPLAY.
  static SystemPointerParameters& Current();

  // A stored acceleration wins; else what the backend reports; else the default.
  MouseAcceleration GetMouseAcceleration();
  // Thresholds >= 0, acceleration 0-2; stored, then applied to the backend (best effort).
  bool SetMouseAcceleration(const MouseAcceleration& acceleration);

  int GetMouseSpeed();
  bool SetMouseSpeed(int speed);  // 1-20

  int GetDoubleClickTime();
  bool SetDoubleClickTime(int milliseconds);  // 1-5000

  int GetWheelScrollLines();
  bool SetWheelScrollLines(int lines);  // >= 0, or kPageScroll

  // Applies the stored acceleration to the backend (the X server forgets it between sessions).
  // False when nothing is stored or the backend could not apply it.
  bool ApplyStoredAcceleration();

  // Returns an id for RemoveChangeListener.
  int AddChangeListener(PointerChangeListener listener);
  void RemoveChangeListener(int id);

 private:
  std::optional<int> ReadInt(std::string_view name);
  bool WriteInt(std::string_view name, int value);
  void Broadcast(PointerParameter changed);

  FileRegistry store_;
  std::unique_ptr<PointerAccelerationBackend> backend_;
  std::mutex listeners_mutex_;
  int next_listener_id_ = 1;
  std::vector<std::pair<int, std::shared_ptr<PointerChangeListener>>> listeners_;
};

}  // namespace korvane::platform
