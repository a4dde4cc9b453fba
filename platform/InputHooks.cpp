// Hook registry and hand-over of backend events to the UI thread.
#include "platform/InputHooks.h"

#include <algorithm>

namespace korvane::platform {

// Shared with the tasks in flight, so that a task that runs after the hooks object is gone finds
// no procedures instead of a dangling pointer.
struct InputHooks::State {
  struct Hook {
    HookId id;
    std::shared_ptr<KeyboardHookProc> keyboard;
    std::shared_ptr<MouseHookProc> mouse;
  };
  std::mutex mutex;
  HookId next_id = 1;
  std::vector<Hook> hooks;  // most recent last

  template <typename Pick>
  auto Snapshot(Pick pick) {
    std::lock_guard lock(mutex);
    std::vector<decltype(pick(hooks.front()))> procs;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
      if (auto proc = pick(*it)) procs.push_back(std::move(proc));
    }
    return procs;
  }
  bool StillInstalled(const void* proc) {
    std::lock_guard lock(mutex);
    return std::any_of(hooks.begin(), hooks.end(), [&](const Hook& h) {
      return h.keyboard.get() == proc || h.mouse.get() == proc;
    });
  }
};

class InputHooks::Sink final : public InputEventSink {
 public:
  explicit Sink(std::weak_ptr<State> state, UiThreadDispatcher dispatcher)
      : state_(std::move(state)), dispatcher_(std::move(dispatcher)) {}

  void OnKeyboard(const KeyboardHookEvent& event) override {
    dispatcher_([weak = state_, event] {
      auto state = weak.lock();
      if (!state) return;
      for (const auto& proc : state->Snapshot([](const State::Hook& h) { return h.keyboard; })) {
        // A procedure may remove a later one while running; removed ones are skipped.
        if (state->StillInstalled(proc.get())) (*proc)(event);
      }
    });
  }

  void OnMouse(const MouseHookEvent& event) override {
    dispatcher_([weak = state_, event] {
      auto state = weak.lock();
      if (!state) return;
      for (const auto& proc : state->Snapshot([](const State::Hook& h) { return h.mouse; })) {
        if (state->StillInstalled(proc.get())) (*proc)(event);
      }
    });
  }

 private:
  std::weak_ptr<State> state_;
  UiThreadDispatcher dispatcher_;
};

InputHooks::InputHooks(std::unique_ptr<InputEventSource> backend, UiThreadDispatcher dispatcher)
    : state_(std::make_shared<State>()), backend_(std::move(backend)) {
  sink_ = std::make_unique<Sink>(state_, std::move(dispatcher));
}

InputHooks::~InputHooks() {
  if (backend_running_) backend_->Stop();
}

HookId InputHooks::Install(KeyboardHookProc keyboard, MouseHookProc mouse) {
  if (!backend_) return kNoHook;
  if (!backend_running_) {
    if (!backend_->Start(sink_.get())) return kNoHook;
    backend_running_ = true;
  }
  std::lock_guard lock(state_->mutex);
  const HookId id = state_->next_id++;
  State::Hook hook{id, nullptr, nullptr};
  if (keyboard) hook.keyboard = std::make_shared<KeyboardHookProc>(std::move(keyboard));
  if (mouse) hook.mouse = std::make_shared<MouseHookProc>(std::move(mouse));
  state_->hooks.push_back(std::move(hook));
  return id;
}

HookId InputHooks::InstallKeyboardHook(KeyboardHookProc proc) {
  if (!proc) return kNoHook;
  return Install(std::move(proc), nullptr);
}

HookId InputHooks::InstallMouseHook(MouseHookProc proc) {
  if (!proc) return kNoHook;
  return Install(nullptr, std::move(proc));
}

void InputHooks::RemoveHook(HookId id) {
  bool now_empty = false;
  {
    std::lock_guard lock(state_->mutex);
    std::erase_if(state_->hooks, [id](const State::Hook& h) { return h.id == id; });
    now_empty = state_->hooks.empty();
  }
  // Nothing to observe for: stop the backend, so no input is watched without need.
  if (now_empty && backend_running_) {
    backend_->Stop();
    backend_running_ = false;
  }
}

bool InputHooks::HasHooks() const {
  std::lock_guard lock(state_->mutex);
  return !state_->hooks.empty();
}

}  // namespace korvane::platform
