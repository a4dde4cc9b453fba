// Button functions as words: the names the page and the key dialog show ("Left button",
// "DPI up", "Ctrl+Shift+A", "Rapid fire 2", "macro Reload"), in both directions, so that
// what `korvane-ctl show` prints can be pasted back into `korvane-ctl set ... button`.
//
// Names come from the key function tables of assign/ (DescribeKeyFunction over the English
// texts); nothing here knows a name by itself. Parsing runs the describer over every
// function a family can hold and keeps the first function of each name, so both directions
// always agree.
//
//   words                    function
//   "Disabled", "DPI up" ... the first function the family describes with that name
//   "key Ctrl+Shift+A"       keyboard function (the word "key" may be left out)
//   "mouse left"             "Left button" (the word "button" may be left out)
//   "macro NAME"             48xx: stored macro of that name in the device
//   "raw 2,1,4,0"            the four bytes as they stand (for functions without a name)
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assign/DeviceFamily.h"
#include "assign/KeyFunction.h"
#include "assign/TextLookup.h"
#include "config/ConfigRecords.h"

namespace korvane::ctl {

// A macro the device holds, as stored-macro buttons refer to it.
struct DeviceMacroRef {
  std::string name;
  int id = 0;
};

struct ParsedFunction {
  std::optional<assign::KeyFunction> function;
  std::string error;  // why nothing was found, with the accepted words
};

class FunctionWords {
 public:
  FunctionWords(assign::DeviceFamily family, assign::TextLookup texts, bool strip_model,
                std::vector<config::FireSlot> fire_slots, std::vector<DeviceMacroRef> macros);

  // The words of `function`, as `Parse` takes them back.
  std::string Describe(const assign::KeyFunction& function) const;

  ParsedFunction Parse(std::string_view words) const;

  // The names with a fixed function, in the order of their functions (for messages and
  // shell completion).
  std::vector<std::string> Names() const;

 private:
  struct Named {
    std::string name;
    assign::KeyFunction function;
  };

  std::string DescribeText(const assign::KeyFunction& function) const;
  void Collect(const assign::KeyFunction& candidate);
  void CollectCandidates();
  std::optional<assign::KeyFunction> FindName(std::string_view words) const;
  std::optional<assign::KeyFunction> ParseKeys(std::string_view words) const;
  std::optional<assign::KeyFunction> ParseMacro(std::string_view name) const;
  std::string Refusal(std::string_view words) const;

  assign::DeviceFamily family_;
  assign::TextLookup texts_;
  bool strip_model_;
  std::vector<config::FireSlot> fire_slots_;
  std::vector<DeviceMacroRef> macros_;
  std::vector<Named> named_;
};

}  // namespace korvane::ctl
