// Stored pointer parameters with change broadcast and X acceleration.
#include "platform/SystemPointerParameters.h"

#include <charconv>
#include <string>

#include "platform/Folders.h"
#include "platform/XPointerAcceleration.h"

namespace korvane::platform {
namespace {

// Every value lives under this one key of the store file. The names below are value names inside
// it.
constexpr char kKey[] = "SystemParameters";
constexpr char kThreshold1[] = "MouseThreshold1";
constexpr char kThreshold2[] = "MouseThreshold2";
constexpr char kAcceleration[] = "MouseSpeed";
constexpr char kSpeed[] = "MouseSensitivity";
constexpr char kDoubleClick[] = "DoubleClickSpeed";
constexpr char kWheel[] = "WheelScrollLines";
// Acceleration levels run from 0 to this value; SetMouseAcceleration rejects anything outside that
// range.
constexpr int kMaxAccelerationLevel = 2;

}  // namespace

SystemPointerParameters::SystemPointerParameters(
    std::filesystem::path store_file, std::unique_ptr<PointerAccelerationBackend> backend)
    : store_(std::move(store_file)), backend_(std::move(backend)) {}

SystemPointerParameters& SystemPointerParameters::Current() {
  // A function-local static is built once, on the first call, with thread-safe initialisation. It
  // then lives until the process exits.
  static SystemPointerParameters parameters(ConfigFolder() / kStoreFileName,
                                            std::make_unique<XPointerAcceleration>());
  return parameters;
}

std::optional<int> SystemPointerParameters::ReadInt(std::string_view name) {
  const auto text = store_.ReadString(kKey, name);
  if (!text) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // from_chars must consume the whole text: "12" gives 12, but "12px", " 12" or an out-of-range
  // number give nothing. The getters then fall back to their defaults.
  if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

bool SystemPointerParameters::WriteInt(std::string_view name, int value) {
  return store_.WriteString(kKey, name, std::to_string(value));
}

MouseAcceleration SystemPointerParameters::GetMouseAcceleration() {
  const auto t1 = ReadInt(kThreshold1);
  const auto t2 = ReadInt(kThreshold2);
  const auto level = ReadInt(kAcceleration);
  // All three values must parse. If any is missing or malformed, the stored triple is ignored as a
  // whole rather than mixed with backend values.
  if (t1 && t2 && level) return MouseAcceleration{*t1, *t2, *level};
  if (backend_) {
    // The backend is asked only when the store lacks a full triple. If it also reports nothing,
    // the default {6, 10, 1} is returned.
    if (auto current = backend_->Current()) return *current;
  }
  return kDefaultAcceleration;
}

bool SystemPointerParameters::SetMouseAcceleration(const MouseAcceleration& a) {
  if (a.threshold1 < 0 || a.threshold2 < 0) return false;
  if (a.acceleration < 0 || a.acceleration > kMaxAccelerationLevel) return false;
  // The three values are one setting: stored together, never half of them.
  const std::string t1 = std::to_string(a.threshold1);
  const std::string t2 = std::to_string(a.threshold2);
  const std::string level = std::to_string(a.acceleration);
  const RegistryWrite writes[] = {
      {kKey, kThreshold1, t1}, {kKey, kThreshold2, t2}, {kKey, kAcceleration, level}};
  // A failed store stops here: the backend is not touched and no listener is told.
  if (!store_.WriteStrings(writes)) return false;
  // The backend's result is ignored, so a missing display does not fail the set once the values
  // are stored.
  if (backend_) backend_->Apply(a);
  Broadcast(PointerParameter::kMouseAcceleration);
  return true;
}

int SystemPointerParameters::GetMouseSpeed() {
  const auto speed = ReadInt(kSpeed);
  // A stored value out of range, such as 0 or 25, reads as the default 10, the same as a missing
  // one.
  if (!speed || *speed < kMinSpeed || *speed > kMaxSpeed) return kDefaultSpeed;
  return *speed;
}

bool SystemPointerParameters::SetMouseSpeed(int speed) {
  if (speed < kMinSpeed || speed > kMaxSpeed) return false;
  if (!WriteInt(kSpeed, speed)) return false;
  Broadcast(PointerParameter::kMouseSpeed);
  return true;
}

int SystemPointerParameters::GetDoubleClickTime() {
  const auto time = ReadInt(kDoubleClick);
  // Same rule: a stored 0 or 6000 reads as the default 500 ms.
  if (!time || *time < 1 || *time > kMaxDoubleClickTime) return kDefaultDoubleClickTime;
  return *time;
}

bool SystemPointerParameters::SetDoubleClickTime(int milliseconds) {
  if (milliseconds < 1 || milliseconds > kMaxDoubleClickTime) return false;
  if (!WriteInt(kDoubleClick, milliseconds)) return false;
  Broadcast(PointerParameter::kDoubleClickTime);
  return true;
}

int SystemPointerParameters::GetWheelScrollLines() {
  const auto lines = ReadInt(kWheel);
  // A stored value below kPageScroll, such as -5, reads as the default 3. A stored -1 passes
  // through as page scrolling.
  if (!lines || *lines < kPageScroll) return kDefaultWheelScrollLines;
  return *lines;
}

bool SystemPointerParameters::SetWheelScrollLines(int lines) {
  // kPageScroll (-1) is the only negative value accepted.
  if (lines < kPageScroll) return false;
  if (!WriteInt(kWheel, lines)) return false;
  Broadcast(PointerParameter::kWheelScrollLines);
  return true;
}

bool SystemPointerParameters::ApplyStoredAcceleration() {
  const auto t1 = ReadInt(kThreshold1);
  const auto t2 = ReadInt(kThreshold2);
  const auto level = ReadInt(kAcceleration);
  // Unlike GetMouseAcceleration, this has no fallback: a partial triple or a null backend gives
  // false.
  if (!t1 || !t2 || !level || !backend_) return false;
  return backend_->Apply(MouseAcceleration{*t1, *t2, *level});
}

int SystemPointerParameters::AddChangeListener(PointerChangeListener listener) {
  std::lock_guard lock(listeners_mutex_);
  // Ids count up from 1, so an id is not reused within this object.
  const int id = next_listener_id_++;
  // Each listener is held by shared_ptr, so a Broadcast snapshot keeps it alive even if it is
  // removed during that call.
  listeners_.emplace_back(id, std::make_shared<PointerChangeListener>(std::move(listener)));
  return id;
}

void SystemPointerParameters::RemoveChangeListener(int id) {
  std::lock_guard lock(listeners_mutex_);
  // An unknown id removes nothing.
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SystemPointerParameters::Broadcast(PointerParameter changed) {
  // Listeners run outside the lock, so one may add or remove listeners while being told.
  std::vector<std::shared_ptr<PointerChangeListener>> snapshot;
  {
    std::lock_guard lock(listeners_mutex_);
    // A listener removed after this copy is taken can still be called once in the current
    // broadcast.
    for (const auto& entry : listeners_) snapshot.push_back(entry.second);
  }
  for (const auto& listener : snapshot) {
    // An empty std::function is skipped rather than called, which would throw bad_function_call.
    if (*listener) (*listener)(changed);
  }
}

}  // namespace korvane::platform
