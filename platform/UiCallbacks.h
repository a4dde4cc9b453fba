// Callback types through which platform watchers hand work to the application's UI thread.
//
// The platform layer knows no toolkit. A watcher that runs on its own thread (device changes,
// input hooks) delivers through these small function types, which the application wires to its
// toolkit's message queue; tests supply queue-backed versions.
#pragma once

#include <cstdint>
#include <functional>

namespace korvane::platform {

// Posts a Windows-style message to a window. Must be callable from any thread and must not block
// on the UI thread.
using WindowMessagePoster = std::function<void(uint32_t msg, uintptr_t wparam, intptr_t lparam)>;

// Runs a task on the UI thread, later, in the order of posting. Must be callable from any thread.
using UiThreadDispatcher = std::function<void(std::function<void()>)>;

}  // namespace korvane::platform
