// Command-line words of the LED strip effects.
#include "ctl/StripSettings.h"

#include "ctl/CommandWords.h"

namespace korvane::ctl {
namespace {

namespace strip = pages::strip;

// The number fields, by option word (without "--"). Background and sound type have words
// of their own below.
struct FieldWord {
  const char* word;
  const strip::StripField* field;
};
// ViewOfStripEffect walks this table, so its order is also the order in which show lists the
// numbers.
constexpr FieldWord kNumberFields[] = {
    {"direction", &strip::kDirectionField},
    {"speed", &strip::kSpeedField},
    {"transition", &strip::kTransitionField},
    {"colour-loops", &strip::kColourLoopsField},
    {"direction-loops", &strip::kDirectionLoopsField},
};

std::string Range(const strip::StripField& field) {
  return std::to_string(field.min) + "-" + std::to_string(field.max);
}

// The field's bits within the three bytes (byte0 lowest).
std::uint32_t Mask(const strip::StripField& field) {
  // The field's byte is found by comparing its member pointer with byte1 and byte2, and anything
  // else counts as byte0. For example, width 3 and shift 4 in byte1 give 0b111 << 12, which is
  // 0x7000.
  int byte = 0;
  if (field.byte == &config::StripLed::byte1) byte = 1;
  if (field.byte == &config::StripLed::byte2) byte = 2;
  return ((1u << field.width) - 1) << (field.shift + 8 * byte);
}

constexpr std::uint32_t kAllBits = 0xFFFFFF;
// Bits 0-2 of each of the three bytes: the stepped colour's levels, which overlap the fields the
// header names.
constexpr std::uint32_t kSteppedBits = 0x070707;

}  // namespace

StripParse ParseStripEffect(int effect, const std::map<std::string, std::string>& options) {
  StripEffectRequest request;
  request.effect = effect;
  for (const auto& [name, text] : options) {
    // The "--" is stripped only from the front of the name, and a name without it is matched as it
    // stands. Error messages quote the name as it was given.
    const std::string word = name.rfind("--", 0) == 0 ? name.substr(2) : name;
    const FieldWord* number = nullptr;
    for (const FieldWord& each : kNumberFields) {
      if (word == each.word) number = &each;
    }
    if (number != nullptr) {
      const std::optional<int> value = Number(text);
      if (!value || *value < number->field->min || *value > number->field->max)
        return {std::nullopt, name + " takes " + Range(*number->field)};
      request.fields.push_back({number->field, *value});
    } else if (word == "sound-type") {
      // Only these exact words are accepted; rhythm stores 1 and classic stores 0.
      if (text != "rhythm" && text != "classic") return {std::nullopt, name + " takes rhythm or classic"};
      request.fields.push_back({&strip::kRhythmField, text == "rhythm" ? 1 : 0});
    } else if (word == "background") {
      // "off" clears only the switch and leaves the stored background colour as it was. The
      // continue moves on to the next option.
      if (text == "off") {
        request.fields.push_back({&strip::kBackgroundOnField, 0});
        continue;
      }
      const std::optional<int> value = Number(text);
      if (!value || *value < 0 || *value >= strip::kColourCount)
        return {std::nullopt, name + " takes " + Range(strip::kBackgroundField) + " or off"};
      // A number turns the switch on and also sets the colour, so one option adds two fields.
      request.fields.push_back({&strip::kBackgroundOnField, 1});
      request.fields.push_back({&strip::kBackgroundField, *value});
    } else if (word == "colour" || word == "color" || word == "stepped") {
      const std::optional<Colour> rgb = ParseColour(text);
      if (!rgb) return {std::nullopt, name + " takes RRGGBB"};
      (word == "stepped" ? request.stepped : request.colour) = ColourValue(*rgb);
    } else {
      return {std::nullopt, "unknown option \"" + name + "\" of set 4820 strip-effect"};
    }
  }
  // An effect number with no option would change nothing, so it is refused.
  if (request.fields.empty() && !request.colour && !request.stepped)
    return {std::nullopt, "set 4820 strip-effect EFFECT needs at least one option"};
  return {request, ""};
}

std::optional<config::StripLed> ApplyStripEffect(config::StripLed effect,
                                                 const StripEffectRequest& request,
                                                 std::string* error) {
  // Bits every part writes; a bit written twice means two readings of the same bytes.
  std::uint32_t written = 0;
  bool shared = false;
  // Once any mask overlaps bits already claimed, shared stays true. For example, --colour claims
  // 0xFFFFFF, so every other part then overlaps it.
  auto claim = [&](std::uint32_t mask) {
    shared = shared || (written & mask) != 0;
    written |= mask;
  };
  for (const auto& [field, value] : request.fields) claim(Mask(*field));
  if (request.colour) claim(kAllBits);
  if (request.stepped) claim(kSteppedBits);
  // The check runs before anything is written. Because effect was taken by value, a refused
  // request leaves the caller's record untouched.
  if (shared) {
    *error =
        "those options share the effect's bits (--colour is the whole effect; --stepped uses "
        "the bits of --direction, --transition and --colour-loops); give them one at a time";
    return std::nullopt;
  }
  if (request.colour) strip::SetFixedColour(effect, *request.colour);
  if (request.stepped) strip::SetSteppedColour(effect, *request.stepped);
  for (const auto& [field, value] : request.fields) strip::Set(effect, *field, value);
  return effect;
}

StripEffectView ViewOfStripEffect(const config::StripLed& effect) {
  StripEffectView view;
  view.bytes = {effect.byte0, effect.byte1, effect.byte2};
  for (const FieldWord& each : kNumberFields)
    view.numbers.push_back({each.word, strip::Get(effect, *each.field)});
  view.rhythm = strip::Get(effect, strip::kRhythmField) != 0;
  // The background colour is reported only while its switch is on; otherwise view.background keeps
  // its default.
  if (strip::Get(effect, strip::kBackgroundOnField) != 0)
    view.background = strip::Get(effect, strip::kBackgroundField);
  return view;
}

}  // namespace korvane::ctl
