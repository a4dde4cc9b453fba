// The two transfer thread routines.
#include "shell/TransferJob.h"

#include "shell/ReadProgress.h"
#include "toolkit/CPaintManagerUI.h"

namespace korvane::shell {

namespace {

void Finish(TransferJob& job) {
  if (job.state) job.state->running.store(false);
  toolkit::CPaintManagerUI::PostMessage(job.window, kMsgTransferFinished);
  if (job.state) job.state->threads_alive.fetch_sub(1);
}

}  // namespace

void ReadAllDevicesProc(TransferJob& job) {
  if (job.read_pointer_settings) job.read_pointer_settings();
  for (auto& page : job.pages) {
    if (!page) continue;
    page->ReadDevice();  // a failed page does not stop the others
    page->EndTransfer();
  }
  Finish(job);
}

void WriteDeviceProc(TransferJob& job) {
  for (auto& page : job.pages) {
    if (!page) continue;
    page->WriteDevice(job.request_code);
    page->EndTransfer();
  }
  Finish(job);
}

}  // namespace korvane::shell
