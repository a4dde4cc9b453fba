// The block handed to a transfer thread: the window that receives the finishing message, the
// request code, the device side of each page the transfer addresses (registry order K58,
// 27Q, 27Q Driver, 4820, 4870, 4890; null for pages not addressed or not in the skin) and
// the state shared with the main window.
//
// Every page of the job was marked BeginTransfer by the main window before the thread
// started; the routine ends each page's transfer as soon as it is done with that page, so
// the page can show its store while the others are still being read.
//
// The job belongs to its thread and is freed when the thread ends. It holds the pages'
// PageDevice objects by shared ownership, so a thread that outlives the window still works
// on live objects; its finishing message then reaches no window and is dropped.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "pages/PageDevice.h"
#include "shell/FamilyRegistry.h"
#include "toolkit/UITypes.h"

namespace korvane::shell {

// What the main window and its transfer thread share.
struct TransferState {
  // True from the start of a transfer thread until just before it posts its finishing message.
  std::atomic<bool> running{false};
  // Transfer threads that have not yet returned (they still touch the message queue after
  // `running` is cleared).
  std::atomic<int> threads_alive{0};
};

struct TransferJob {
  toolkit::UIWindowHandle window = toolkit::kNullWindow;
  int32_t request_code = 0;
  std::array<std::shared_ptr<pages::PageDevice>, kFamilyCount> pages{};
  std::shared_ptr<TransferState> state;
  // Reads the pointer settings before the pages of a read-all (empty: skipped).
  std::function<void()> read_pointer_settings;
};

using TransferRoutine = void (*)(TransferJob& job);

// Read-all: pointer settings, then ReadDevice of every page of the job in registry order,
// then MSG_TRANSFER_FINISHED.
void ReadAllDevicesProc(TransferJob& job);
// Write: WriteDevice(request code) of every page of the job in registry order, then
// MSG_TRANSFER_FINISHED.
void WriteDeviceProc(TransferJob& job);

}  // namespace korvane::shell
