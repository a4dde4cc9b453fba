// XRecord backend of the input hooks.
#include "platform/XRecordInputSource.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/KeysymVirtualKeys.h"
#include "platform/MouseButtonMessages.h"

namespace korvane::platform {
namespace {

// X key codes start at 8; the rest is the kernel's key number.
constexpr unsigned kKeycodeOffset = 8;
constexpr int kStartTimeoutMs = 3000;
constexpr int kStartPollMs = 10;

void OnRecordReply(XPointer closure, XRecordInterceptData* data) {
  auto* self = reinterpret_cast<XRecordInputSource*>(closure);
  if (data->category == XRecordStartOfData) self->MarkRecording();
  if (data->category == XRecordFromServer && data->data != nullptr) {
    self->HandleRecorded(data->data, static_cast<size_t>(data->data_len) * 4);
  }
  XRecordFreeData(data);
}

}  // namespace

XRecordInputSource::XRecordInputSource(std::string display_name)
    : display_name_(std::move(display_name)) {}

XRecordInputSource::~XRecordInputSource() {
  Stop();
}

void XRecordInputSource::CloseDisplays() {
  if (data_ != nullptr) XCloseDisplay(data_);
  if (control_ != nullptr) XCloseDisplay(control_);
  data_ = control_ = nullptr;
}

bool XRecordInputSource::Start(InputEventSink* sink) {
  if (thread_.joinable() || sink == nullptr) return false;
  const char* name = display_name_.empty() ? nullptr : display_name_.c_str();
  control_ = XOpenDisplay(name);
  data_ = XOpenDisplay(name);
  int major = 0;
  int minor = 0;
  if (control_ == nullptr || data_ == nullptr || !XRecordQueryVersion(control_, &major, &minor)) {
    CloseDisplays();
    return false;
  }

  LoadKeyboardMapping();

  XRecordRange* range = XRecordAllocRange();
  if (range == nullptr) {
    CloseDisplays();
    return false;
  }
  range->device_events.first = KeyPress;
  range->device_events.last = ButtonRelease;      // KeyPress..ButtonRelease: no pointer motion
  range->delivered_events.first = MappingNotify;  // keyboard layout changes
  range->delivered_events.last = MappingNotify;
  XRecordClientSpec clients = XRecordAllClients;
  context_ = XRecordCreateContext(control_, 0, &clients, 1, &range, 1);
  XFree(range);
  if (context_ == 0) {
    CloseDisplays();
    return false;
  }
  XSync(control_, False);
  // The start of data may be handled while the enable request is sent, so the state it sets
  // must be ready before.
  sink_ = sink;
  translator_ = KeyMessageTranslator();
  recording_ = false;
  if (!XRecordEnableContextAsync(data_, context_, OnRecordReply,
                                 reinterpret_cast<XPointer>(this))) {
    XRecordFreeContext(control_, context_);
    context_ = 0;
    sink_ = nullptr;
    CloseDisplays();
    return false;
  }
  XFlush(data_);

  // Wait until the server confirms that recording runs, so that no event that happens after
  // Start returns is missed.
  const int x_fd = ConnectionNumber(data_);
  for (int waited = 0; !recording_ && waited < kStartTimeoutMs; waited += kStartPollMs) {
    XRecordProcessReplies(data_);
    if (recording_) break;
    pollfd pfd{x_fd, POLLIN, 0};
    poll(&pfd, 1, kStartPollMs);
  }
  if (!recording_) {
    Stop();
    return false;
  }

  stopping_ = false;
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    Stop();
    return false;
  }
  return true;
}

void XRecordInputSource::Run() {
  const int x_fd = ConnectionNumber(data_);
  while (!stopping_) {
    // Replies already read into Xlib's buffer would not wake poll: process them first.
    XRecordProcessReplies(data_);
    pollfd fds[2] = {{x_fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[0].revents & (POLLERR | POLLHUP)) break;  // the server went away
  }
}

void XRecordInputSource::Stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wake_fd_, &one, sizeof(one));
    thread_.join();
  }
  if (context_ != 0 && control_ != nullptr) {
    XRecordDisableContext(control_, context_);
    XRecordFreeContext(control_, context_);
    XSync(control_, False);
    context_ = 0;
  }
  CloseDisplays();
  if (wake_fd_ >= 0) close(wake_fd_);
  wake_fd_ = -1;
  sink_ = nullptr;
}

void XRecordInputSource::LoadKeyboardMapping() {
  int max_keycode = 0;
  XDisplayKeycodes(control_, &min_keycode_, &max_keycode);
  int per_code = 0;
  const int count = max_keycode - min_keycode_ + 1;
  KeySym* syms =
      XGetKeyboardMapping(control_, static_cast<KeyCode>(min_keycode_), count, &per_code);
  keys_.assign(static_cast<size_t>(std::max(count, 0)), KeyLevels{});
  if (syms == nullptr) return;
  for (int i = 0; i < count; ++i) {
    keys_[i].unshifted = per_code > 0 ? static_cast<uint32_t>(syms[i * per_code]) : 0;
    keys_[i].shifted = per_code > 1 ? static_cast<uint32_t>(syms[i * per_code + 1]) : 0;
  }
  XFree(syms);
}

void XRecordInputSource::HandleRecorded(const unsigned char* data, size_t size) {
  if (sink_ == nullptr || size < sizeof(xEvent)) return;
  xEvent event;
  std::memcpy(&event, data, sizeof(event));
  const int type = event.u.u.type & 0x7F;
  const unsigned detail = event.u.u.detail;
  const uint32_t time = event.u.keyButtonPointer.time;
  switch (type) {
    case KeyPress:
    case KeyRelease: {
      const int index = static_cast<int>(detail) - min_keycode_;
      if (index < 0 || index >= static_cast<int>(keys_.size())) return;
      const bool num_lock = (event.u.keyButtonPointer.state & Mod2Mask) != 0;
      const uint32_t vk = KeyVirtualKey(keys_[index].unshifted, keys_[index].shifted, num_lock);
      if (vk == 0) return;  // keys without a virtual key are not reported
      sink_->OnKeyboard(translator_.Translate(vk, type == KeyPress, detail - kKeycodeOffset, time));
      return;
    }
    case ButtonPress:
    case ButtonRelease: {
      const auto message = XButtonToMouseMessage(detail, type == ButtonPress);
      if (!message) return;
      MouseHookEvent mouse;
      mouse.message = message->message;
      mouse.mouse_data = message->mouse_data;
      mouse.x = event.u.keyButtonPointer.rootX;
      mouse.y = event.u.keyButtonPointer.rootY;
      mouse.time = time;
      sink_->OnMouse(mouse);
      return;
    }
    case MappingNotify:
      // Another layout: read the mapping again. This asks the server on the control connection,
      // which the backend thread owns while it runs (Start and Stop use it only around it).
      if (event.u.mappingNotify.request == MappingKeyboard) LoadKeyboardMapping();
      return;
    default:
      return;
  }
}

}  // namespace korvane::platform
