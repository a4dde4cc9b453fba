// inotify watch of the simulated-device folder with per-device presence tracking.
#include "platform/DevsimFolderSource.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/PrivateFolder.h"
#include "platform/Folders.h"
#include "platform/RegularFile.h"

namespace korvane::platform {
namespace {

constexpr uint32_t kWatchMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::string_view kDeviceFileSuffix = ".json";
constexpr int64_t kRearmMs = 500;
// As the simulated libraries' own limit for a state file.
constexpr std::size_t kMaxDeviceFileBytes = 16u << 20;

int64_t WallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::filesystem::path DevsimFolderSource::DefaultFolder() {
  if (const char* dir = std::getenv("KORVANE_DEVSIM_DIR"); dir != nullptr && dir[0] != '\0') {
    return dir;
  }
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && run[0] != '\0') {
    return std::filesystem::path(run) / "korvane-devsim";
  }
  // The shared fallback is used only as this user's private folder, as the libraries do.
  std::filesystem::path folder = TempFolder() / ("korvane-devsim-" + std::to_string(getuid()));
  if (!base::EnsurePrivateFolder(folder)) return {};
  return folder;
}

DevsimFolderSource::DevsimFolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {
  inotify_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  Arm();
  Rescan(nullptr);  // devices present at start raise no event: the application reads them anyway
}

DevsimFolderSource::~DevsimFolderSource() {
  if (inotify_fd_ >= 0) close(inotify_fd_);
}

DevsimFolderSource::Presence DevsimFolderSource::Evaluate(std::string_view content,
                                                          int64_t now_ms) {
  Presence presence;
  presence.present = true;
  const auto doc = nlohmann::json::parse(content, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return presence;
  if (const auto it = doc.find("plugged");
      it != doc.end() && it->is_boolean() && !it->get<bool>()) {
    presence.present = false;
  }
  if (const auto it = doc.find("enumerations"); it != doc.end() && it->is_number_unsigned()) {
    presence.enumerations = it->get<uint64_t>();
  }
  if (const auto it = doc.find("reset_until_ms"); it != doc.end() && it->is_number_integer()) {
    const int64_t until = it->get<int64_t>();
    if (presence.present && until > now_ms) {
      presence.present = false;
      presence.back_at_ms = until;
    }
  }
  return presence;
}

bool DevsimFolderSource::IsDeviceFileName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return name.size() > kDeviceFileSuffix.size() && name.ends_with(kDeviceFileSuffix);
}

void DevsimFolderSource::Arm() {
  if (inotify_fd_ < 0 || watch_ >= 0 || folder_.empty()) return;
  base::CreateFoldersPrivately(folder_);
  watch_ = inotify_add_watch(inotify_fd_, folder_.c_str(), kWatchMask);
}

void DevsimFolderSource::Update(const std::string& name, std::vector<DeviceEvent>* events) {
  // Anything may stand in the folder under a device's name: only a regular file of sane size is
  // read, and a FIFO or a device in its place is no device.
  std::string content;
  const bool exists = ReadRegularFile(folder_ / name, kMaxDeviceFileBytes, &content) ==
                      RegularFileStatus::kOk;
  Presence now;
  if (exists) now = Evaluate(content, WallClockMs());
  const auto it = devices_.find(name);
  const Presence before = it != devices_.end() ? it->second : Presence{};
  if (exists) {
    devices_[name] = now;
  } else if (it != devices_.end()) {
    devices_.erase(it);
  }
  if (events == nullptr) return;
  if (before.present && !now.present) events->push_back(DeviceEvent::kRemoval);
  if (!before.present && now.present) events->push_back(DeviceEvent::kArrival);
  if (before.present && now.present && now.enumerations > before.enumerations) {
    events->push_back(DeviceEvent::kArrival);
  }
}

void DevsimFolderSource::Rescan(std::vector<DeviceEvent>* events) {
  std::vector<std::string> names;
  for (const auto& [name, presence] : devices_) names.push_back(name);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsDeviceFileName(name) && !devices_.contains(name)) names.push_back(name);
  }
  for (const auto& name : names) Update(name, events);
}

void DevsimFolderSource::Drain(std::vector<DeviceEvent>& events) {
  alignas(inotify_event) char buffer[4096];
  bool folder_gone = false;
  for (;;) {
    const ssize_t n = read(inotify_fd_, buffer, sizeof(buffer));
    if (n <= 0) break;
    for (ssize_t offset = 0; offset < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        folder_gone = true;
        continue;
      }
      if (event->len == 0) continue;
      const std::string name(event->name);
      if (IsDeviceFileName(name)) Update(name, &events);
    }
  }
  if (folder_gone && watch_ >= 0) {
    inotify_rm_watch(inotify_fd_, watch_);
    watch_ = -1;
    Rescan(&events);  // whatever went with the folder is removed
  }
}

void DevsimFolderSource::Tick(std::vector<DeviceEvent>& events) {
  if (watch_ < 0) {
    Arm();
    if (watch_ >= 0) Rescan(&events);
  }
  // Devices in the middle of a reset come back at a known time, without a file change.
  const int64_t now = WallClockMs();
  std::vector<std::string> due;
  for (const auto& [name, presence] : devices_) {
    if (presence.back_at_ms != 0 && presence.back_at_ms <= now) due.push_back(name);
  }
  for (const auto& name : due) Update(name, &events);
}

int DevsimFolderSource::NextTickMs() const {
  // A folder that is gone (or could not be watched) is looked for again now and then.
  int64_t next = watch_ < 0 && inotify_fd_ >= 0 && !folder_.empty() ? kRearmMs : -1;
  const int64_t now = WallClockMs();
  for (const auto& [name, presence] : devices_) {
    if (presence.back_at_ms == 0) continue;
    const int64_t wait = presence.back_at_ms > now ? presence.back_at_ms - now : 0;
    if (next < 0 || wait < next) next = wait;
  }
  return static_cast<int>(next);
}

}  // namespace korvane::platform
