// Configuration images as the program reads them from a file and as the simulated libraries
// import them: the image file reader's bounds, then each family's image decoder. What an
// image decodes to encodes to an image that decodes to the same settings again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "config/ConfigImageFile.h"
#include "devsim/families/KeyboardK58Settings.h"
#include "devsim/families/Mouse27QSettings.h"
#include "devsim/families/Mouse27QTraits.h"
#include "devsim/families/Mouse48xxSettings.h"
#include "devsim/families/Mouse48xxTraits.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace korvane;
using assign::DeviceFamily;

namespace {

// Decodes the image against factory settings; an image the decoder refuses ends the check. An
// accepted one is encoded again, that image must decode too, and both decoded settings must give
// equal codec output, so the round trip is compared through the codec rather than the settings
// structs.
void Decode48xx(const devsim::Mouse48xxTraits& traits, std::span<const uint8_t> image) {
  const devsim::Mouse48xxCodec codec(traits);
  const devsim::Mouse48xxSettings current = devsim::FactorySettings(traits, 1, false);
  devsim::Mouse48xxSettings decoded;
  if (!devsim::DecodeImage(traits, image, current, &decoded)) return;
  const std::vector<uint8_t> again = devsim::EncodeImage(traits, decoded);
  devsim::Mouse48xxSettings redecoded;
  fuzz::Require(devsim::DecodeImage(traits, again, current, &redecoded),
                "a 48xx image the device took encodes to an image it takes");
  fuzz::Require(codec.Encode(decoded) == codec.Encode(redecoded), "48xx image round trip");
}

// Same round trip as the 48xx one, with the 27Q traits, their factory settings and their image
// functions.
void Decode27Q(const devsim::Mouse27QTraits& traits, std::span<const uint8_t> image) {
  const devsim::Mouse27QCodec codec(traits);
  const devsim::Mouse27QSettings current = devsim::FactorySettings27Q(traits, 1);
  devsim::Mouse27QSettings decoded;
  if (!devsim::DecodeImage27Q(traits, image, current, &decoded)) return;
  const std::vector<uint8_t> again = devsim::EncodeImage27Q(traits, decoded);
  devsim::Mouse27QSettings redecoded;
  fuzz::Require(devsim::DecodeImage27Q(traits, again, current, &redecoded),
                "a 27Q image the device took encodes to an image it takes");
  fuzz::Require(codec.Encode(decoded) == codec.Encode(redecoded), "27Q image round trip");
}

// The keyboard family takes no traits; otherwise the same decode, re-encode and re-decode check.
void DecodeK58(std::span<const uint8_t> image) {
  const devsim::KeyboardK58Codec codec;
  const devsim::KeyboardK58Settings current = devsim::FactorySettingsK58();
  devsim::KeyboardK58Settings decoded;
  if (!devsim::DecodeImageK58(image, current, &decoded)) return;
  const std::vector<uint8_t> again = devsim::EncodeImageK58(decoded);
  devsim::KeyboardK58Settings redecoded;
  fuzz::Require(devsim::DecodeImageK58(again, current, &redecoded),
                "a K58 image the device took encodes to an image it takes");
  fuzz::Require(codec.Encode(decoded) == codec.Encode(redecoded), "K58 image round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a selector byte, size - 1 would wrap around and the payload span would run far past
  // the input.
  if (size == 0) return 0;
  // The selector picks from six families modulo their count, e.g. 9 % 6 = 3 gives k4820; the
  // remaining bytes are the image file.
  const DeviceFamily family = fuzz::FamilyOf(data[0]);
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  // The 27Q driver family reads images of its own size; every other family shares kImageSize.
  const size_t capacity =
      family == DeviceFamily::k27QDriver ? config::kImageSize27QDriver : config::kImageSize;

  std::vector<uint8_t> image;
  const config::ImageReadResult read =
      config::ReadImageFile(fuzz::WriteInput(bytes), capacity, &image);
  // A file longer than the capacity is the only refusal allowed; any other failed read aborts the
  // run.
  if (read.status != config::ImageReadStatus::kOk) {
    fuzz::Require(bytes.size() > capacity, "only a too long image file is refused");
    return 0;
  }
  // A shorter file still yields a full-capacity buffer, and the reported length must match the
  // bytes written.
  fuzz::Require(image.size() == capacity && read.file_length == bytes.size(),
                "an image file fills the buffer");

  // One case for each family FamilyOf can return.
  switch (family) {
    case DeviceFamily::k4820:
      Decode48xx(devsim::Traits4820(), image);
      break;
    case DeviceFamily::k4870:
      Decode48xx(devsim::Traits4870(), image);
      break;
    case DeviceFamily::k4890:
      Decode48xx(devsim::Traits4890(), image);
      break;
    case DeviceFamily::k27Q:
      Decode27Q(devsim::Traits27Q(), image);
      break;
    case DeviceFamily::k27QDriver:
      Decode27Q(devsim::Traits27QDriver(), image);
      break;
    case DeviceFamily::kK58:
      DecodeK58(image);
      break;
  }
  return 0;
}
