// The simulator's state file, as both of its readers take it: the simulated libraries (any
// text is a device record or refused; a record's settings decode tolerantly in every family,
// and what they decode to encodes to settings that decode to the same again) and the window
// program's folder watch (any text gives a presence; a device coming back later is absent now).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devsim/core/DeviceRecord.h"
#include "devsim/families/KeyboardK58Settings.h"
#include "devsim/families/Mouse27QSettings.h"
#include "devsim/families/Mouse27QTraits.h"
#include "devsim/families/Mouse48xxSettings.h"
#include "devsim/families/Mouse48xxTraits.h"
#include "platform/DevsimFolderSource.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace korvane;

namespace {

template <class Codec>
void Settle(const Codec& codec, const nlohmann::json& settings) {
  const nlohmann::json once = codec.Encode(codec.Decode(settings));
  const nlohmann::json twice = codec.Encode(codec.Decode(once));
  fuzz::Require(once == twice, "decoded settings keep their values through the state file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto presence = platform::DevsimFolderSource::Evaluate(text, 1'000'000);
  fuzz::Require(presence.back_at_ms == 0 || !presence.present,
                "a device that comes back later is absent now");
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return 0;
  devsim::DeviceRecord record;
  if (!devsim::DeviceRecordFromJson(document, &record)) return 0;
  devsim::DeviceRecord again;
  fuzz::Require(devsim::DeviceRecordFromJson(devsim::DeviceRecordToJson(record), &again),
                "a device record writes back readable");

  Settle(devsim::Mouse48xxCodec(devsim::Traits4820()), record.settings);
  Settle(devsim::Mouse48xxCodec(devsim::Traits4870()), record.settings);
  Settle(devsim::Mouse48xxCodec(devsim::Traits4890()), record.settings);
  Settle(devsim::Mouse27QCodec(devsim::Traits27Q()), record.settings);
  Settle(devsim::Mouse27QCodec(devsim::Traits27QDriver()), record.settings);
  Settle(devsim::KeyboardK58Codec(), record.settings);
  return 0;
}
