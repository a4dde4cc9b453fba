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
//
// The K58 keyboard has one code byte per key instead of four function bytes (held in the
// type byte of a KeyFunction): its words are the key map names of assign/ ("A", "Mute",
// a combination of its table such as "Ctrl+C"), "macro NAME" for the keyboard's six
// macros, and "raw CODE".
//
// The table from names back to functions describes every candidate function (about
// 9,000 for a mouse); it is built on first use, by Parse and Names only.
#pragma once

#include <cstdint>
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
  // `key_map` (K58): a profile record of the keyboard, whose combination table names the
  // combination codes; empty leaves them without names.
  FunctionWords(assign::DeviceFamily family, assign::TextLookup texts, bool strip_model,
                std::vector<config::FireSlot> fire_slots, std::vector<DeviceMacroRef> macros,
                std::vector<std::uint8_t> key_map = {});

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
  bool IsMacro(const assign::KeyFunction& function) const;
  const std::vector<Named>& Table() const;
  void Collect(const assign::KeyFunction& candidate, std::vector<Named>& table) const;
  void CollectCandidates(std::vector<Named>& table) const;
  void CollectMouseCandidates(std::vector<Named>& table) const;
  // 48xx and K58 buttons may play a macro the device holds, named "macro NAME".
  bool HasMacroWords() const {
    return assign::Is48xx(family_) || assign::Is27Q(family_) ||
           family_ == assign::DeviceFamily::kK58;
  }
  std::optional<assign::KeyFunction> FindName(std::string_view words) const;
  std::optional<assign::KeyFunction> ParseKeys(std::string_view words) const;
  std::optional<assign::KeyFunction> ParseMacro(std::string_view name) const;
  std::string Refusal(std::string_view words) const;

  assign::DeviceFamily family_;
  assign::TextLookup texts_;
  bool strip_model_;
  std::vector<config::FireSlot> fire_slots_;
  std::vector<DeviceMacroRef> macros_;
  std::vector<std::uint8_t> key_map_;
  mutable std::optional<std::vector<Named>> named_;  // built by Table()
};

}  // namespace korvane::ctl
