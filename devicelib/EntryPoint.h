// One typed entry of the binding's table: the address of an exported function, or
// nothing. Calling an unresolved entry returns the entry's failure value instead of
// jumping to an empty address, so a family whose library or name is missing simply
// stays not connected.
#pragma once

#include <cstdint>
#include <string_view>

#include "devicelib/EntryPointTypes.h"

namespace korvane::devicelib {

// The keyboard's macro write reports failure as -1; every other entry point as any
// non-zero value.
constexpr int32_t MissingResultFor(std::string_view name) {
  return name == "Device_WriteMacroData" ? kResultMacroWriteFailed : kResultMissingEntryPoint;
}

template <typename Signature, int32_t kMissingResult>
class EntryPoint;

template <typename... Args, int32_t kMissingResult>
class EntryPoint<int32_t(Args...), kMissingResult> {
 public:
  using Function = int32_t (*)(Args...);

  void Bind(void* address) { function_ = reinterpret_cast<Function>(address); }
  bool Resolved() const { return function_ != nullptr; }
  Function Address() const { return function_; }
  static constexpr int32_t MissingResult() { return kMissingResult; }

  int32_t operator()(Args... args) const {
    if (function_ == nullptr) return kMissingResult;
    return function_(args...);
  }

 private:
  Function function_ = nullptr;
};

}  // namespace korvane::devicelib
