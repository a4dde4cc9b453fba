// The fake device library of the sequence tests.
#include "tests/config/FakeLibrary.h"

#include <stdexcept>

namespace korvane::config::testing {

namespace {

// Each constructor makes its fake current and each destructor restores the one before it. Nested
// fakes therefore form a stack and must be destroyed in reverse order of creation.
FakeLibrary* g_current = nullptr;

// Byte-pointer sizes (in argument order) of the entry points that pass buffers; every
// other byte pointer is one byte.
const std::map<std::string, std::vector<std::size_t>>& BufferTable() {
  // Sizes are listed per byte pointer in argument order. For example, Device_GetMacroData's first
  // byte pointer is 32 bytes and its second 144. A name that is not listed gets an empty list, so
  // each of its byte pointers counts as one byte.
  static const std::map<std::string, std::vector<std::size_t>> table{
      {"Device_GetProFileData", {216}},
      {"Device_WriteProFileData", {216}},
      {"Device_GetMacroData", {32, 144}},
      {"Device_WriteMacroData", {32, 144}},
      {"Device_WriteEEpromData", {2048}},
      {"Device_ReadEEPromData", {2048}},
      {"EEPROM_Save_Configuration_4820", {2048}},
      {"EEPROM_Save_Configuration_4870", {2048}},
      {"EEPROM_Write_Configuration_4820", {2048}},
      {"EEPROM_Write_Configuration_4870", {2048}},
      {"EEPROM_Write_Configuration_4890", {2048}},
      {"Devcie_Get_Device_Data_4890", {2048}},
      {"Device_Get_Fire_Macro_Data_4820", {24, 1, 1}},
      {"Device_Get_Fire_Macro_Data_4890", {24, 1, 1}},
      {"Device_Get_Fire_Macro_Data_4870", {32, 1, 1}},
      {"Device_Set_Fire_Macro_Data_4820", {24}},
      {"Device_Set_Fire_Macro_Data_4890", {24}},
      {"Device_Set_Fire_Macro_Data_4870", {32}},
      {"Devcie_Get_Led_Mode_Data_4820", {8}},
      {"Devcie_Set_Led_Mode_Data_4820", {8}},
      {"Device_Get_Device_Data_27Q", {2048}},
      {"Device_Get_Device_Data_27Q_Driver", {40960}},
      {"Device_Get_Fire_YAxis_27Q", {4}},
      {"Device_Get_Fire_Buffer_27Q", {24}},
      {"Device_Set_Fire_Buffer_27Q", {24}},
  };
  return table;
}

}  // namespace

// For example, name "F" with args {1,2} gives "F(1,2)", and with no args gives "F()".
std::string FakeCall::Text() const {
  std::string text = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ",";
    text += std::to_string(args[i]);
  }
  return text + ")";
}

// The fake that was current before is saved here so that the destructor can restore it.
FakeLibrary::FakeLibrary() : previous_(g_current) {
  g_current = this;
}
FakeLibrary::~FakeLibrary() {
  g_current = previous_;
}

FakeLibrary& FakeLibrary::Current() {
  // An entry point called while no fake is alive throws here instead of dereferencing null.
  if (g_current == nullptr) throw std::logic_error("no FakeLibrary alive");
  return *g_current;
}

// The params part of each (name, params) pair in the entry-point lists is ignored. The stringized
// name becomes a FixedName template argument, so each slot gets its own static FakeEntry::Call.
// That function forwards its own name to the current fake, using the slot's own pointer type.
#define KORVANE_FAKE_BIND(name, params)    \
  table.name.Bind(reinterpret_cast<void*>( \
      &detail::FakeEntry<#name, typename decltype(table.name)::Function>::Call));

void FakeLibrary::Bind(devicelib::EntryPointsK58& table) {
  KORVANE_ENTRY_POINTS_K58(KORVANE_FAKE_BIND)
}
void FakeLibrary::Bind(devicelib::EntryPoints27Q& table) {
  KORVANE_ENTRY_POINTS_27Q(KORVANE_FAKE_BIND)
}
void FakeLibrary::Bind(devicelib::EntryPoints27QDriver& table) {
  KORVANE_ENTRY_POINTS_27Q_DRIVER(KORVANE_FAKE_BIND)
}
void FakeLibrary::Bind(devicelib::EntryPoints4820& table) {
  KORVANE_ENTRY_POINTS_4820(KORVANE_FAKE_BIND)
}
void FakeLibrary::Bind(devicelib::EntryPoints4870& table) {
  KORVANE_ENTRY_POINTS_4870(KORVANE_FAKE_BIND)
}
void FakeLibrary::Bind(devicelib::EntryPoints4890& table){
    KORVANE_ENTRY_POINTS_4890(KORVANE_FAKE_BIND)}
#undef KORVANE_FAKE_BIND

// Fixed values win only for indexes inside the vector. A fixed {1} covers index 0, and index 1
// onward falls through to the hash.
std::int32_t FakeLibrary::Output(const std::string& name, const std::vector<std::int64_t>& args,
                                 int index) const {
  const auto found = fixed.find(name);
  if (found != fixed.end() && index < static_cast<int>(found->second.size())) {
    return found->second[index];
  }
  // A value that depends on the name, the arguments and the output position, in 1-200,
  // so a value stored in the wrong field or for the wrong index shows.
  std::uint32_t hash = 2166136261u;
  // This is the 32-bit FNV-1a offset basis and prime. Each argument is cut to its low 32 bits, and
  // the index is offset by 7919 so that index 0 still changes the hash. The remainder of hash %
  // 200 runs from 0 to 199, so the result runs from 1 to 200 and is never 0, the success value.
  auto mix = [&hash](std::uint32_t value) {
    hash ^= value;
    hash *= 16777619u;
  };
  for (char c : name) mix(static_cast<unsigned char>(c));
  for (std::int64_t a : args) mix(static_cast<std::uint32_t>(a));
  mix(static_cast<std::uint32_t>(index) + 7919u);
  return static_cast<std::int32_t>(hash % 200) + 1;
}

std::int32_t FakeLibrary::ResultFor(const std::string& name) {
  // The count goes up before any early return, so calls answered from results also count toward a
  // fault's after.
  const int count = counts_[name]++;
  // A fixed result takes precedence over any fault for that name.
  if (const auto r = results.find(name); r != results.end()) return r->second;
  const auto f = faults.find(name);
  if (f == faults.end()) return 0;
  const FakeFault& fault = f->second;
  // Example: with after 1 and times 1, call 0 succeeds, call 1 returns the fault's result, and
  // call 2 onward succeed. With times -1, every call from after onward fails.
  if (count < fault.after) return 0;
  if (fault.times >= 0 && count >= fault.after + fault.times) return 0;
  return fault.result;
}

std::vector<std::size_t> FakeLibrary::BufferSizes(const FakeCall& call) const {
  // The image setters of the 27Q families are given their size as an argument.
  if (call.name == "Device_Set_Device_Data_27Q" ||
      call.name == "Device_Set_Device_Data_27Q_Driver") {
    // The size is the first integer argument. With no integer argument the buffer is taken as zero
    // bytes.
    return {call.args.empty() ? 0 : static_cast<std::size_t>(call.args[0])};
  }
  const auto found = BufferTable().find(call.name);
  return found == BufferTable().end() ? std::vector<std::size_t>{} : found->second;
}

std::vector<std::string> FakeLibrary::Writes() const {
  std::vector<std::string> writes;
  for (const FakeCall& call : calls) {
    const std::string& n = call.name;
    // The parts are matched anywhere in the name, so Device_WriteProFileData, Device_ReloadDevice
    // and names containing _Set_ all count as writes.
    const bool is_write = n.find("_Set_") != std::string::npos ||
                          n.find("Write") != std::string::npos ||
                          n.find("Reload") != std::string::npos;
    if (is_write) writes.push_back(call.Text());
  }
  return writes;
}

std::vector<std::string> FakeLibrary::CallsOf(const std::string& name) const {
  std::vector<std::string> texts;
  for (const FakeCall& call : calls) {
    if (call.name == name) texts.push_back(call.Text());
  }
  return texts;
}

// Only the names are returned, in call order, so a whole sequence can be compared in one
// expectation.
std::vector<std::string> FakeLibrary::Names() const {
  std::vector<std::string> names;
  for (const FakeCall& call : calls) names.push_back(call.name);
  return names;
}

}  // namespace korvane::config::testing
