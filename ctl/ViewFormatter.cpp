// Text and JSON forms of a device view.
#include "ctl/ViewFormatter.h"

#include <cstdio>

#include "base/TerminalText.h"

namespace korvane::ctl {
namespace {

// Formats the three channels as six lowercase hex digits with no prefix, masking each to its low
// byte first so an out-of-range channel cannot widen the text; for example {255, 16, 300} gives
// "ff102c", and the buffer of 8 holds the six digits plus the terminator.
std::string ColourHex(const std::array<int, 3>& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", c[0] & 0xFF, c[1] & 0xFF, c[2] & 0xFF);
  return text;
}

// Writes only the fields that are present, except mode, which is always written; each special-key
// flag is stored under the name at the same index in kLedSpecialKeyNames, so that table needs an
// entry for every flag.
nlohmann::json LedJson(const LedView& led) {
  nlohmann::json out;
  if (led.profile) out["profile"] = *led.profile;
  out["mode"] = led.mode;
  if (led.speed) out["speed"] = *led.speed;
  if (led.brightness) out["brightness"] = *led.brightness;
  // Shares the "brightness" key with the line above, so when both fields are set the numeric level
  // written here replaces the other value.
  if (led.brightness_level) out["brightness"] = *led.brightness_level;
  if (led.on) out["status"] = *led.on ? "on" : "off";
  if (led.sync) out["sync"] = *led.sync ? "on" : "off";
  for (std::size_t i = 0; led.special_keys && i < led.special_keys->size(); ++i) {
    out[kLedSpecialKeyNames[i]] = (*led.special_keys)[i] ? "on" : "off";
  }
  return out;
}

// Builds one line in the same field order as the JSON form, for example "profile 2 led mode 3,
// speed 1, status on"; the trailing newline lets ViewToText append one LED line after another.
std::string LedText(const LedView& led) {
  std::string text;
  if (led.profile) text += "profile " + std::to_string(*led.profile) + " ";
  text += "led mode " + std::to_string(led.mode);
  if (led.speed) text += ", speed " + std::to_string(*led.speed);
  if (led.brightness) text += ", brightness " + *led.brightness;
  if (led.brightness_level) text += ", brightness " + std::to_string(*led.brightness_level);
  if (led.on) text += *led.on ? ", status on" : ", status off";
  if (led.sync) text += *led.sync ? ", sync on" : ", sync off";
  for (std::size_t i = 0; led.special_keys && i < led.special_keys->size(); ++i) {
    text += std::string(", ") + kLedSpecialKeyNames[i] + ((*led.special_keys)[i] ? " on" : " off");
  }
  return text + "\n";
}

// Numbers the effects from 1 by position and gathers power, the slot list and a nested "sound"
// object around them, with on/off flags written as strings rather than booleans.
nlohmann::json StripJson(const StripView& strip) {
  nlohmann::json effects = nlohmann::json::array();
  for (std::size_t i = 0; i < strip.effects.size(); ++i) {
    const StripEffectView& effect = strip.effects[i];
    nlohmann::json out = {{"effect", i + 1}, {"colour", ColourHex(effect.bytes)}};
    // The named numbers are written after "effect" and "colour", so a number whose word matches
    // one of those keys replaces it; "sound-type" and "background" are written afterwards and win
    // in turn.
    for (const auto& [word, value] : effect.numbers) out[word] = value;
    out["sound-type"] = effect.rhythm ? "rhythm" : "classic";
    if (effect.background) {
      out["background"] = *effect.background;
    } else {
      out["background"] = "off";
    }
    effects.push_back(out);
  }
  return {{"power", strip.power ? "on" : "off"},
          {"slots", strip.slots},
          {"sound", {{"level", strip.sound_level},
                     {"reaction", strip.sound_reaction ? "on" : "off"},
                     {"test", strip.test ? "on" : "off"}}},
          {"effects", effects}};
}

// Starts with a power and sound line, then the slot list (slots {1, 3} give "strip slots: 1 3"),
// then one indented line per effect numbered from 1.
std::string StripText(const StripView& strip) {
  std::string text = std::string("strip power ") + (strip.power ? "on" : "off") + ", sound level " +
                     std::to_string(strip.sound_level) + ", reaction " +
                     (strip.sound_reaction ? "on" : "off") + ", test " +
                     (strip.test ? "on" : "off") + "\nstrip slots:";
  for (const int effect : strip.slots) text += " " + std::to_string(effect);
  text += "\n";
  for (std::size_t i = 0; i < strip.effects.size(); ++i) {
    const StripEffectView& effect = strip.effects[i];
    text += "  effect " + std::to_string(i + 1) + ": colour " + ColourHex(effect.bytes);
    for (const auto& [word, value] : effect.numbers) text += ", " + word + " " + std::to_string(value);
    text += std::string(", sound-type ") + (effect.rhythm ? "rhythm" : "classic") +
            ", background " +
            (effect.background ? std::to_string(*effect.background) : std::string("off")) + "\n";
  }
  return text;
}

// An empty segment still becomes an object, {}, so the array keeps one entry per segment in order.
nlohmann::json PresetJson(const PresetView& preset) {
  nlohmann::json segments = nlohmann::json::array();
  for (const auto& segment : preset.segments) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [word, value] : segment.numbers) out[word] = value;
    if (segment.colour) out["colour"] = ColourHex(*segment.colour);
    if (segment.stop) out["stop"] = *segment.stop ? "on" : "off";
    segments.push_back(out);
  }
  return {{"gun", preset.gun}, {"segments", segments}};
}

// Writes one indented line per segment, labelled with the 1-based preset number the caller passes
// and with segments numbered from 1.
std::string PresetText(std::size_t number, const PresetView& preset) {
  std::string text;
  for (std::size_t s = 0; s < preset.segments.size(); ++s) {
    const PresetSegmentView& segment = preset.segments[s];
    text += "  preset " + std::to_string(number) + " " + preset.gun + " segment " +
            std::to_string(s + 1) + ":";
    // The first item after the colon gets a single space and every later one ", "; when a segment
    // has no numbers the colour takes the first place, giving "...segment 1: colour ff0000".
    const char* separator = " ";
    for (const auto& [word, value] : segment.numbers) {
      text += separator + word + " " + std::to_string(value);
      separator = ", ";
    }
    if (segment.colour) text += std::string(separator) + "colour " + ColourHex(*segment.colour);
    if (segment.stop) text += *segment.stop ? ", stop on" : ", stop off";
    text += "\n";
  }
  return text;
}

}  // namespace

// Always writes "family" and "connected" and stops there for a disconnected view; after that,
// optional parts appear only when present and lists only when non-empty, except "buttons", which
// is always written.
nlohmann::json ViewToJson(const DeviceView& view) {
  nlohmann::json out = {{"family", assign::FamilyName(view.family)}, {"connected", view.connected}};
  if (!view.connected) return out;
  out["profile"] = view.profile;
  out["profiles"] = view.profile_count;
  if (view.stage_count) out["stage_count"] = *view.stage_count;
  if (view.current_stage) out["current_stage"] = *view.current_stage;
  nlohmann::json stages = nlohmann::json::array();
  for (std::size_t i = 0; i < view.stages.size(); ++i) {
    stages.push_back({{"stage", i + 1},
                      {"step", view.stages[i].step},
                      {"colour", ColourHex(view.stages[i].colour)}});
  }
  // An empty stage list leaves the "stages" key out instead of writing [].
  if (!stages.empty()) out["stages"] = stages;
  if (view.report_rate_hz) out["report_rate"] = *view.report_rate_hz;
  if (view.led) out["led"] = LedJson(*view.led);
  if (view.fire) {
    out["fire"] = {{"interval", view.fire->interval}};
    // Wrapping the count in nlohmann::json gives both branches of the conditional one type;
    // without a count the value is the string "continuous".
    out["fire"]["shots"] = view.fire->shots ? nlohmann::json(*view.fire->shots) : "continuous";
  }
  if (!view.fire_slots.empty()) {
    nlohmann::json slots = nlohmann::json::array();
    for (std::size_t i = 0; i < view.fire_slots.size(); ++i) {
      slots.push_back({{"slot", i + 1},
                       {"shots", view.fire_slots[i].shots.value_or(0)},
                       {"interval", view.fire_slots[i].interval}});
    }
    out["fire_slots"] = slots;
  }
  if (view.random_time) out["random_time"] = *view.random_time;
  if (view.strip) out["strip"] = StripJson(*view.strip);
  if (!view.presets.empty()) {
    nlohmann::json presets = nlohmann::json::array();
    for (const auto& preset : view.presets) presets.push_back(PresetJson(preset));
    out["presets"] = presets;
  }
  if (view.press_types) {
    // Reads one press type for each name in kPressKeyNames, so press_types must hold at least that
    // many entries.
    for (std::size_t i = 0; i < kPressKeyNames.size(); ++i) {
      out["press_types"][kPressKeyNames[i]] = (*view.press_types)[i];
    }
  }
  if (!view.profile_leds.empty()) {
    nlohmann::json leds = nlohmann::json::array();
    for (const auto& led : view.profile_leds) leds.push_back(LedJson(led));
    out["leds"] = leds;
  }
  out["buttons"] = view.buttons;
  if (view.macros) out["macros"] = *view.macros;
  return out;
}

// Lists the same parts in the same order as ViewToJson, one or more lines each; a disconnected
// view gives only the first line, such as "<family> not connected".
std::string ViewToText(const DeviceView& view) {
  std::string text = std::string(assign::FamilyName(view.family)) +
                     (view.connected ? " connected\n" : " not connected\n");
  if (!view.connected) return text;
  text += "profile " + std::to_string(view.profile) + " of " + std::to_string(view.profile_count) +
          "\n";
  // The stage line needs both values; the JSON form writes either one alone.
  if (view.stage_count && view.current_stage) {
    text += "stages " + std::to_string(*view.stage_count) + ", current " +
            std::to_string(*view.current_stage) + "\n";
  }
  for (std::size_t i = 0; i < view.stages.size(); ++i) {
    text += "  dpi " + std::to_string(i + 1) + ": step " + std::to_string(view.stages[i].step) +
            ", colour " + ColourHex(view.stages[i].colour) + "\n";
  }
  if (view.report_rate_hz) text += "report-rate " + std::to_string(*view.report_rate_hz) + "\n";
  if (view.led) text += LedText(*view.led);
  if (view.fire) {
    text += "fire " +
            (view.fire->shots ? std::to_string(*view.fire->shots) : std::string("continuous")) +
            ", interval " + std::to_string(view.fire->interval) + "\n";
  }
  for (std::size_t i = 0; i < view.fire_slots.size(); ++i) {
    text += "fire slot " + std::to_string(i + 1) + ": " +
            std::to_string(view.fire_slots[i].shots.value_or(0)) + " shots, interval " +
            std::to_string(view.fire_slots[i].interval) + "\n";
  }
  if (view.random_time) {
    text += "random-time " +
            (*view.random_time == 0 ? std::string("off") : std::to_string(*view.random_time)) +
            "\n";
  }
  if (view.strip) text += StripText(*view.strip);
  // The header is printed once, above all presets, and is skipped when there are none.
  if (!view.presets.empty()) text += "fire presets:\n";
  for (std::size_t i = 0; i < view.presets.size(); ++i) text += PresetText(i + 1, view.presets[i]);
  if (view.press_types) {
    text += "press types:";
    for (std::size_t i = 0; i < kPressKeyNames.size(); ++i) {
      text += std::string(" ") + kPressKeyNames[i] + " " + std::to_string((*view.press_types)[i]);
    }
    text += "\n";
  }
  for (const auto& led : view.profile_leds) text += LedText(led);
  // Button names and macro names go through base::EscapeControlCharacters before printing; the
  // JSON form writes them unchanged.
  for (std::size_t p = 0; p < view.buttons.size(); ++p) {
    text += "profile " + std::to_string(p + 1) + " buttons:\n";
    for (std::size_t b = 0; b < view.buttons[p].size(); ++b) {
      // A button that plays a macro is described with the macro's name.
      text += "  " + std::to_string(b + 1) + ": " +
              base::EscapeControlCharacters(view.buttons[p][b]) + "\n";
    }
  }
  if (view.macros) {
    text += "macros:";
    for (const auto& name : *view.macros) {
      text += " \"" + base::EscapeControlCharacters(name) + "\"";
    }
    // A present but empty macro list prints "macros: none"; an absent list prints no macros line
    // at all.
    text += view.macros->empty() ? " none\n" : "\n";
  }
  return text;
}

}  // namespace korvane::ctl
