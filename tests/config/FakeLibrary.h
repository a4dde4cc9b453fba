// A fake device library for the sequence tests: every entry point of a family's table is
// bound to a function that records the call (name and integer arguments), fails when a
// fault says so, and otherwise fills its outputs from a deterministic source that tests
// can override per entry point. Outputs are filled only on success, as the libraries do.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devicelib/EntryPointTables.h"

namespace korvane::config::testing {

struct FakeCall {
  std::string name;
  std::vector<std::int64_t> args;  // integer arguments in order
  std::string Text() const;        // "Name(1,2,3)"
};

struct FakeFault {
  int after = 0;   // calls of that name that succeed first
  int times = -1;  // failing calls after those (-1: all)
  std::int32_t result = 1;
};

class FakeLibrary {
 public:
  FakeLibrary();
  ~FakeLibrary();
  FakeLibrary(const FakeLibrary&) = delete;
  FakeLibrary& operator=(const FakeLibrary&) = delete;

  // The library the bound functions answer from (the most recently created one).
  static FakeLibrary& Current();

  // Binds every entry point of the table to this fake.
  static void Bind(devicelib::EntryPointsK58& table);
  static void Bind(devicelib::EntryPoints27Q& table);
  static void Bind(devicelib::EntryPoints27QDriver& table);
  static void Bind(devicelib::EntryPoints4820& table);
  static void Bind(devicelib::EntryPoints4870& table);
  static void Bind(devicelib::EntryPoints4890& table);

  // The value the fake gives for output `index` (counting every output value of the call,
  // bytes of a buffer included) of a call of `name` with integer arguments `args`.
  std::int32_t Output(const std::string& name, const std::vector<std::int64_t>& args,
                      int index) const;

  // Every call, in order.
  std::vector<FakeCall> calls;
  // Calls whose name starts with a setter or write prefix, as text.
  std::vector<std::string> Writes() const;
  // Texts of the calls of one name.
  std::vector<std::string> CallsOf(const std::string& name) const;
  std::vector<std::string> Names() const;

  std::map<std::string, FakeFault> faults;
  // Fixed outputs per name (index -> value); other outputs use the default source.
  std::map<std::string, std::vector<std::int32_t>> fixed;
  // A result to return (and no outputs) instead of 0 for the given name, every call.
  std::map<std::string, std::int32_t> results;
  // Contents of input buffers of the last call of each name.
  std::map<std::string, std::vector<std::uint8_t>> inputs;
  // Called for every call after it is recorded (for example to change faults mid-sequence).
  std::function<void(const FakeCall&)> on_call;

  template <typename... Args>
  std::int32_t Handle(const char* name, Args... args);

 private:
  std::int32_t ResultFor(const std::string& name);
  std::vector<std::size_t> BufferSizes(const FakeCall& call) const;

  std::map<std::string, int> counts_;
  FakeLibrary* previous_ = nullptr;
};

// --- call handling -----------------------------------------------------------------------

namespace detail {

inline void CollectInt(FakeCall& call, std::int32_t value) {
  call.args.push_back(value);
}
template <typename T>
void CollectInt(FakeCall&, T) {}

struct OutputState {
  const FakeLibrary* fake;
  const FakeCall* call;
  std::vector<std::size_t> sizes;  // byte pointer sizes in order
  std::size_t byte_pointer = 0;
  int index = 0;
  std::vector<std::uint8_t>* input;
};

inline void FillOne(OutputState& s, std::int32_t* out) {
  if (out != nullptr) *out = s.fake->Output(s.call->name, s.call->args, s.index);
  ++s.index;
}
inline void FillOne(OutputState& s, std::uint8_t* out) {
  const std::size_t size = s.byte_pointer < s.sizes.size() ? s.sizes[s.byte_pointer] : 1;
  ++s.byte_pointer;
  for (std::size_t i = 0; i < size; ++i) {
    const auto value =
        static_cast<std::uint8_t>(s.fake->Output(s.call->name, s.call->args, s.index++));
    if (out != nullptr) out[i] = value;
  }
}
inline void FillOne(OutputState& s, const std::uint8_t* in) {
  const std::size_t size = s.byte_pointer < s.sizes.size() ? s.sizes[s.byte_pointer] : 1;
  ++s.byte_pointer;
  if (in != nullptr) s.input->insert(s.input->end(), in, in + size);
}
template <typename T>
void FillOne(OutputState&, T) {}

// After a failed call only the input buffers are recorded.
inline void InputOnly(OutputState& s, const std::uint8_t* in) {
  FillOne(s, in);
}
inline void InputOnly(OutputState& s, std::uint8_t*) {
  ++s.byte_pointer;
}
template <typename T>
void InputOnly(OutputState&, T) {}

template <std::size_t N>
struct FixedName {
  char text[N];
  constexpr FixedName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

template <FixedName kName, typename Function>
struct FakeEntry;

template <FixedName kName, typename... Args>
struct FakeEntry<kName, std::int32_t (*)(Args...)> {
  static std::int32_t Call(Args... args) {
    return FakeLibrary::Current().Handle(kName.text, args...);
  }
};

}  // namespace detail

template <typename... Args>
std::int32_t FakeLibrary::Handle(const char* name, Args... args) {
  FakeCall call{name, {}};
  (detail::CollectInt(call, args), ...);
  const std::int32_t result = ResultFor(call.name);
  std::vector<std::uint8_t> input;
  detail::OutputState state{this, &call, BufferSizes(call), 0, 0, &input};
  // Inputs are always recorded; outputs only filled on success.
  if (result == 0) {
    (detail::FillOne(state, args), ...);
  } else {
    (detail::InputOnly(state, args), ...);
  }
  if (!input.empty()) inputs[call.name] = input;
  calls.push_back(call);
  if (on_call) on_call(call);
  return result;
}

}  // namespace korvane::config::testing
