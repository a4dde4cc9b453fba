// Parsing and running korvane-ctl commands.
//
// Index
//   words: numbers, colours, options
//   Run: usage, lock, dispatch
//   list, show, set (one table row per setting), image, macros
#include "ctl/CommandRunner.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "assign/DeviceFamily.h"
#include "base/TerminalText.h"
#include "ctl/CommandWords.h"
#include "ctl/FamilyController.h"
#include "ctl/FirePresets.h"
#include "ctl/KeySwitchWords.h"
#include "ctl/KeyboardK58Controller.h"
#include "ctl/LanguageTexts.h"
#include "ctl/Mouse27QController.h"
#include "ctl/Mouse48xxController.h"
#include "ctl/ProgramLock.h"
#include "ctl/ViewFormatter.h"
#include "devicelib/DLLFunctionManager.h"
#include "korvane-ctl.usage.h"  // generated from korvane-ctl.usage

namespace korvane::ctl {
namespace {

using Args = std::vector<std::string>;

// ---- Words ---------------------------------------------------------------------------

// Options "--name value" after the positional words; false on an unknown or valueless one.
bool SplitOptions(const Args& args, std::size_t first, Args* positional,
                  std::map<std::string, std::string>* options) {
  // Each word starting with "--" takes the next word as its value, even when that word also starts
  // with "--". A repeated option keeps its last value. All other words go to positional in their
  // original order.
  for (std::size_t i = first; i < args.size(); ++i) {
    if (args[i].rfind("--", 0) == 0) {
      // A trailing "--name" has no value, so the whole line is rejected rather than the option
      // being dropped.
      if (i + 1 >= args.size()) return false;
      (*options)[args[i]] = args[i + 1];
      ++i;
    } else {
      positional->push_back(args[i]);
    }
  }
  return true;
}

// Each family maker is asked in turn and the first non-null controller wins. A null result means
// no maker takes the family, which callers report as "not driven by korvane-ctl".
std::unique_ptr<FamilyController> MakeController(assign::DeviceFamily family,
                                                 const LanguageTexts& texts,
                                                 devicelib::DLLFunctionManager& dll) {
  using Maker = std::unique_ptr<FamilyController> (*)(
      assign::DeviceFamily, devicelib::DLLFunctionManager&, assign::TextLookup);
  // The order of this array matters only if two makers accept the same family: the earlier one is
  // used.
  constexpr Maker kMakers[] = {MakeMouse48xxController, MakeMouse27QController,
                               MakeKeyboardK58Controller};
  for (const Maker make : kMakers) {
    if (auto controller = make(family, dll, texts.Lookup())) return controller;
  }
  return nullptr;
}

// The device library of `family` alone: a command drives one family, and every library
// loaded costs its start-up (loading and relocation) on each run.
std::unique_ptr<devicelib::DLLFunctionManager> LoadLibraryOf(assign::DeviceFamily family) {
  // The load order lists the libraries in the order of the families.
  const devicelib::DeviceLibrary library =
      devicelib::kLibraryLoadOrder[static_cast<std::size_t>(family)].library;
  // The span holds just the one library entry, so this manager loads only that library.
  return std::make_unique<devicelib::DLLFunctionManager>(platform::SystemLibraryLoader(),
                                                         std::span(&library, 1));
}
// Indexing kLibraryLoadOrder by the family's numeric value relies on the two enums lining up.
// These compile-time checks pin that for the 27Q Driver and 4890 entries.
static_assert(
    devicelib::kLibraryLoadOrder[static_cast<std::size_t>(assign::DeviceFamily::k27QDriver)]
        .library == devicelib::DeviceLibrary::k27QDriver);
static_assert(devicelib::kLibraryLoadOrder[static_cast<std::size_t>(assign::DeviceFamily::k4890)]
                  .library == devicelib::DeviceLibrary::k4890);

// Refusals of the words (a value out of range, a setting the family lacks, an unknown
// function or name) are usage errors: nothing reached the device.
int Report(std::ostream& out, std::ostream& err, const Outcome& outcome) {
  // A refusal goes to err with the program prefix and exits 2. Otherwise the message goes to out
  // with exit 0 when ok, or to err with exit 1.
  if (outcome.refused) {
    err << "korvane-ctl: " << outcome.message << "\n";
    return kExitUsage;
  }
  (outcome.ok ? out : err) << outcome.message << "\n";
  return outcome.ok ? kExitOk : kExitDevice;
}

// A family's controller, connected, or the exit status that ends the command.
struct Session {
  LanguageTexts texts;
  // Members are destroyed in reverse order of declaration, so declaring dll before controller
  // destroys the controller first, while the library is still loaded.
  std::unique_ptr<devicelib::DLLFunctionManager> dll;  // outlives the controller
  std::unique_ptr<FamilyController> controller;
  // This stays kExitOk only when a controller was made and its Read succeeded.
  int failure = kExitOk;
};

}  // namespace

CommandRunner::CommandRunner(RunnerOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

// The optional message, the short usage and the family list all go to err. The exit status is
// always 2, whatever the message.
int CommandRunner::Usage(const std::string& message) {
  if (!message.empty()) err_ << "korvane-ctl: " << message << "\n";
  err_ << usage::kShortUsage << "FAMILY: " << base::FamilyNameList()
       << " (any case; \"27Q_Driver\", \"27Q Driver\" and \"27qdriver\" name 27q-driver)\n";
  return kExitUsage;
}

// Help and version need nothing. Every other command is checked in this order: the command word,
// the family word, the program lock, then the handler. A usage error therefore never touches the
// lock or a device library.
int CommandRunner::Run(const Args& args) {
  if (args.empty()) return Usage("");
  if (args[0] == "--help" || args[0] == "help") {
    out_ << usage::kHelp;
    return kExitOk;
  }
  if (args[0] == "--version") {
    out_ << usage::kVersion;
    return kExitOk;
  }
  const std::string& command = args[0];
  using Handler = int (CommandRunner::*)(const Args&);
  // Built once on first use. "list" and "functions" are not in this map and are handled by name
  // below.
  static const std::map<std::string, Handler> kCommands = {
      {"show", &CommandRunner::Show},
      {"set", &CommandRunner::Set},
      {"image", &CommandRunner::Image},
      {"macros", &CommandRunner::Macros},
  };
  const auto handler = kCommands.find(command);
  // "functions" needs only the family's fixed words, so it runs before the lock check and works
  // while the window program is open.
  const bool no_device = command == "functions";
  if (command != "list" && !no_device && handler == kCommands.end()) {
    return Usage("unknown command \"" + command + "\"");
  }
  // "list" is the only command without a FAMILY word.
  if (command != "list") {
    if (args.size() < 2) return Usage(command + " needs a FAMILY");
    // Checking the family here lets Open and Functions dereference ParseDeviceFamily without
    // testing it again.
    if (!assign::ParseDeviceFamily(args[1])) {
      return Usage("unknown family \"" + args[1] + "\"");
    }
  }
  if (no_device) return Functions(args);
  // Refusing rather than handing the request over: the window program would have to
  // accept commands from other processes, and its page would have to change under a user.
  const ProgramLock lock(options_.lock_paths);
  // The lock is tested before any device library is loaded, so a refusal here leaves every device
  // untouched.
  if (lock.ProgramRunning()) {
    err_ << "korvane-ctl: the Korvane window program is running; change the settings there or "
            "close it first (nothing was written)\n";
    return kExitProgramRunning;
  }
  // The argument count of "list" is checked only after the lock. For example, "list x" while the
  // window program runs exits 3, not 2.
  if (command == "list") return args.size() == 1 ? List() : Usage("list takes no arguments");
  // handler is valid here: every unknown command other than "list" and "functions" already
  // returned through Usage.
  return (this->*handler->second)(args);
}

// Unlike the other commands, this walks every family through the shared library manager instance.
// texts is never loaded from the language file. The exit status is 0 even when no device is
// connected.
int CommandRunner::List() {
  LanguageTexts texts;
  for (const auto& entry : base::kFamilyNames) {
    // Every entry name of kFamilyNames is taken to parse, since it is dereferenced without a
    // check.
    const assign::DeviceFamily family = *assign::ParseDeviceFamily(entry.name);
    std::unique_ptr<FamilyController> controller =
        MakeController(family, texts, *devicelib::DLLFunctionManager::GetInstance());
    std::string state = "not driven by korvane-ctl";
    // Read both connects and fills the controller, so its result is the connected state shown.
    if (controller) state = controller->Read() ? "connected" : "not connected";
    out_ << entry.name << " " << state << "\n";
  }
  return kExitOk;
}

// Opens the family's device for a command; prints why when it cannot.
static Session Open(const std::string& family_word, const std::filesystem::path& language,
                    std::ostream& err) {
  Session session;
  const assign::DeviceFamily family = *assign::ParseDeviceFamily(family_word);
  session.texts.Load(language);
  session.dll = LoadLibraryOf(family);
  session.controller = MakeController(family, session.texts, *session.dll);
  if (!session.controller) {
    err << "korvane-ctl: " << assign::FamilyName(family)
        << " devices are not driven by korvane-ctl yet\n";
    session.failure = kExitDevice;
  } else if (!session.controller->Read()) {
    // A note from the controller explains the failure better than the generic "no device answers"
    // line, so it is preferred when present.
    if (!session.controller->ReadNote().empty()) {
      err << "korvane-ctl: " << session.controller->ReadNote() << "\n";
    } else {
      err << "korvane-ctl: no " << assign::FamilyName(family) << " device answers\n";
    }
    session.failure = kExitDevice;
  }
  return session;
}

// The fixed function names of a family, one a line; needs no device.
int CommandRunner::Functions(const Args& args) {
  // Exactly "functions FAMILY". The family was already validated by Run.
  if (args.size() != 2) return Usage("functions takes only a FAMILY");
  LanguageTexts texts;
  texts.Load(options_.language_file);
  const FunctionWords words(*assign::ParseDeviceFamily(args[1]), texts.Lookup(), false, {}, {});
  for (const auto& name : words.Names()) out_ << name << "\n";
  return kExitOk;
}

int CommandRunner::Show(const Args& args) {
  // "--json" is accepted only as the third word. Any other third word, or a fourth word, is a
  // usage error.
  const bool json = args.size() == 3 && args[2] == "--json";
  if (args.size() > 3 || (args.size() == 3 && !json)) return Usage("show takes FAMILY [--json]");
  Session session = Open(args[1], options_.language_file, err_);
  // Only a missing controller stops here. After a failed read the view is still printed, and the
  // exit status comes from view.connected, so a silent device exits 1 after showing what little is
  // known.
  if (!session.controller) return session.failure;
  const DeviceView view = session.controller->FullView();
  if (json) {
    // dump(2) indents the JSON by two spaces.
    out_ << ViewToJson(view).dump(2) << "\n";
  } else {
    out_ << ViewToText(view);
  }
  return view.connected ? kExitOk : kExitDevice;
}

int CommandRunner::Set(const Args& args) {
  // The shortest valid form, "set FAMILY SETTING VALUE", has four words. The button form needs
  // more, which is checked further down.
  if (args.size() < 4) return Usage("set needs FAMILY SETTING VALUE");
  const std::string& setting = args[2];
  Args values;
  std::map<std::string, std::string> options;
  // For "button", words from args[5] on are function words taken as they stand, so they are not
  // split into options.
  const bool button = setting == "button";
  // Function words may start with "--"-free words only; they are taken as they stand.
  if (!button && !SplitOptions(args, 3, &values, &options))
    return Usage("an option lacks its value");
  auto option = [&](const std::string& name) -> std::optional<std::string> {
    const auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
  };
  // True when every given option is one of names. No options at all also passes, so optional flags
  // may be left out.
  auto known_options = [&](std::initializer_list<const char*> names) {
    for (const auto& [name, value] : options) {
      bool known = false;
      for (const char* each : names) known = known || name == each;
      if (!known) return false;
    }
    return true;
  };

  // Every setting checks its words first and runs against the device afterwards.
  std::function<Outcome(FamilyController&)> action;
  if (setting == "profile") {
    const auto n = values.size() == 1 ? Number(values[0]) : std::nullopt;
    // Exactly one number and no options. For example, "set X profile 2 --foo y" is rejected.
    if (!n || !options.empty()) return Usage("set FAMILY profile N");
    action = [n](FamilyController& c) { return c.SetProfile(*n); };
  } else if (setting == "dpi") {
    const auto stage = values.size() == 2 ? Number(values[0]) : std::nullopt;
    const auto step = values.size() == 2 ? Number(values[1]) : std::nullopt;
    if (!stage || !step || !known_options({"--colour", "--color"})) {
      return Usage("set FAMILY dpi STAGE STEP [--colour RRGGBB]");
    }
    std::optional<Colour> colour;
    // When both spellings are given, "--colour" wins over "--color".
    if (auto text = option("--colour") ? option("--colour") : option("--color")) {
      colour = ParseColour(*text);
      if (!colour) return Usage("colour \"" + *text + "\" is not RRGGBB");
    }
    action = [=](FamilyController& c) { return c.SetDpi(*stage, *step, colour); };
  } else if (setting == "stages") {
    const auto count = values.size() == 1 ? Number(values[0]) : std::nullopt;
    std::optional<int> current;
    // --current is parsed before the count check, so "stages x --current y" reports "--current
    // takes a stage number" first.
    if (auto text = option("--current")) {
      current = Number(*text);
      if (!current) return Usage("--current takes a stage number");
    }
    if (!count || !known_options({"--current"}))
      return Usage("set FAMILY stages COUNT [--current N]");
    action = [=](FamilyController& c) { return c.SetStages(*count, current); };
  } else if (setting == "report-rate") {
    const auto hz = values.size() == 1 ? Number(values[0]) : std::nullopt;
    if (!hz || !options.empty()) return Usage("set FAMILY report-rate 125|250|500|1000");
    action = [hz](FamilyController& c) { return c.SetReportRate(*hz); };
  } else if (setting == "led") {
    const auto mode = values.size() == 1 ? Number(values[0]) : std::nullopt;
    if (!mode || !known_options({"--speed", "--brightness", "--status", "--sync", "--profile",
                                 "--b4cpi", "--lcpi", "--firefn", "--savekey"})) {
      return Usage(
          "set FAMILY led MODE [--speed N] [--brightness full|half|0-255] [--status on|off] "
          "[--sync on|off] [--profile N] [--b4cpi|--lcpi|--firefn|--savekey on|off]");
    }
    LedRequest request;
    request.mode = *mode;
    // The option "--" + kLedSpecialKeyNames[i] fills special_keys[i], keeping the device's key
    // order. For example, "--lcpi on" sets index 1.
    for (std::size_t i = 0; i < kLedSpecialKeyNames.size(); ++i) {
      const std::string name = std::string("--") + kLedSpecialKeyNames[i];
      if (auto text = option(name)) {
        request.special_keys[i] = OnOff(*text);
        if (!request.special_keys[i]) return Usage(name + " takes on or off");
      }
    }
    if (auto text = option("--speed")) {
      request.speed = Number(*text);
      if (!request.speed) return Usage("--speed takes a number");
    }
    if (auto text = option("--brightness")) {
      // "full" and "half" set the mouse brightness switch. Any other word must be a whole number
      // and becomes the slider level; its range is not checked here.
      if (*text == "full" || *text == "half") {
        request.full_brightness = *text == "full";
      } else {
        request.brightness_level = Number(*text);
        if (!request.brightness_level) return Usage("--brightness takes full, half or 0-255");
      }
    }
    if (auto text = option("--status")) {
      request.on = OnOff(*text);
      if (!request.on) return Usage("--status takes on or off");
    }
    if (auto text = option("--sync")) {
      request.sync = OnOff(*text);
      if (!request.sync) return Usage("--sync takes on or off");
    }
    if (auto text = option("--profile")) {
      request.profile = Number(*text);
      if (!request.profile) return Usage("--profile takes a profile number");
    }
    action = [request](FamilyController& c) { return c.SetLed(request); };
  } else if (setting == "fire") {
    // SHOTS as the page's count box shows them, or "continuous"; the 48xx mice name a slot.
    const bool slot_form = values.size() == 3;
    const std::size_t at = slot_form ? 1 : 0;
    const bool continuous = values.size() == at + 2 && values[at] == "continuous";
    const auto slot = slot_form ? Number(values[0]) : std::nullopt;
    const auto shots = values.size() == at + 2 && !continuous ? Number(values[at]) : std::nullopt;
    const auto interval = values.size() == at + 2 ? Number(values[at + 1]) : std::nullopt;
    std::optional<bool> held;
    if (auto text = option("--continuous")) {
      held = OnOff(*text);
      if (!held) return Usage("--continuous takes on or off");
    }
    // With any other value count, interval stays empty, so one or four values fall to the usage
    // message.
    if ((slot_form && !slot) || (!continuous && !shots) || !interval ||
        !known_options({"--continuous"})) {
      return Usage("set FAMILY fire SHOTS|continuous INTERVAL, or (48xx) fire SLOT SHOTS INTERVAL");
    }
    // Empty shots means continuous fire, as in FireView.
    const FireRequest request{slot, shots, *interval, held};
    action = [request](FamilyController& c) { return c.SetFire(request); };
  } else if (setting == "random-time") {
    // "off" maps to 0. Numbers pass as they stand, so "0" means the same as "off".
    const auto value = values.size() == 1 && values[0] == "off" ? std::optional<int>(0)
                       : values.size() == 1                     ? Number(values[0])
                                                                : std::nullopt;
    if (!value || !options.empty()) return Usage("set FAMILY random-time off|1-255");
    action = [value](FamilyController& c) { return c.SetRandomTime(*value); };
  } else if (setting == "key-switch") {
    const auto chosen = values.size() == 1 ? ParseKeySwitchWords(values[0]) : std::nullopt;
    if (!chosen || !options.empty()) {
      return Usage("set FAMILY key-switch none|OPTION[,OPTION...]; OPTION is one of " +
                   KeySwitchWordList());
    }
    action = [chosen](FamilyController& c) { return c.SetKeySwitch(*chosen); };
  } else if (setting == "strip-slot") {
    const auto slot = values.size() == 2 ? Number(values[0]) : std::nullopt;
    const auto effect = values.size() == 2 ? Number(values[1]) : std::nullopt;
    // Both numbers must be present and no options are allowed. For example, "strip-slot 3" alone
    // is rejected.
    if (!slot || !effect || !options.empty()) return Usage("set FAMILY strip-slot SLOT EFFECT");
    action = [slot, effect](FamilyController& c) { return c.SetStripSlot(*slot, *effect); };
  } else if (setting == "strip-effect") {
    const auto effect = values.size() == 1 ? Number(values[0]) : std::nullopt;
    if (!effect) return Usage("set FAMILY strip-effect EFFECT [--direction N] ...");
    // The options are not checked here: ParseStripEffect takes the whole option map and returns
    // either a request or the usage message.
    const StripParse parsed = ParseStripEffect(*effect, options);
    if (!parsed.request) return Usage(parsed.error);
    action = [request = *parsed.request](FamilyController& c) { return c.SetStripEffect(request); };
  } else if (setting == "strip-power") {
    const auto on = values.size() == 1 ? OnOff(values[0]) : std::nullopt;
    if (!on || !options.empty()) return Usage("set FAMILY strip-power on|off");
    action = [on](FamilyController& c) { return c.SetStripPower(*on); };
  } else if (setting == "strip-sound") {
    StripSoundRequest request;
    if (auto text = option("--level")) {
      request.level = Number(*text);
      if (!request.level) return Usage("--level takes a number");
    }
    // Each pair links an option to its field in request, so both share one on/off parse.
    for (auto [name, part] : {std::pair{"--reaction", &request.reaction},
                              std::pair{"--test", &request.test}}) {
      if (auto text = option(name)) {
        *part = OnOff(*text);
        if (!*part) return Usage(std::string(name) + " takes on or off");
      }
    }
    // At least one option is required and no positional value is allowed, so a bare "set X
    // strip-sound" is a usage error.
    if (!values.empty() || options.empty() || !known_options({"--level", "--reaction", "--test"}))
      return Usage("set FAMILY strip-sound [--level 0-10] [--reaction on|off] [--test on|off]");
    action = [request](FamilyController& c) { return c.SetStripSound(request); };
  } else if (setting == "preset") {
    const auto gun = values.size() == 2 ? ParseGun(values[0]) : std::nullopt;
    const auto segment = values.size() == 2 ? Number(values[1]) : std::nullopt;
    if (!gun || !segment) {
      std::string guns;
      // Builds the gun list for the message, e.g. "A, B, C" from the names in kGunNames.
      for (const auto name : kGunNames) guns += (guns.empty() ? "" : ", ") + std::string(name);
      return Usage("set FAMILY preset GUN SEGMENT [--count N] ...; GUN is 1-7 or " + guns);
    }
    PresetRequest request;
    request.gun = *gun;
    request.segment = *segment;
    for (const auto& [name, text] : options) {
      std::optional<pages::fire::FireField> field;
      // The option is matched against every fire field's word, with "--color" also naming the
      // colour field.
      for (int f = 0; f < pages::fire::kFireFieldCount; ++f) {
        const auto each = static_cast<pages::fire::FireField>(f);
        if (name == "--" + std::string(pages::fire::FieldWord(each)) ||
            (each == pages::fire::FireField::kColour && name == "--color")) {
          field = each;
        }
      }
      if (!field) return Usage("unknown option \"" + name + "\" of set FAMILY preset");
      std::optional<int> value;
      if (*field == pages::fire::FireField::kColour) {
        // A colour is stored as its 0xRRGGBB integer, and the stop flag as 1 or 0. Every other
        // field must be a whole number.
        if (const auto colour = ParseColour(text)) value = static_cast<int>(ColourValue(*colour));
      } else if (*field == pages::fire::FireField::kStop) {
        if (const auto on = OnOff(text)) value = *on ? 1 : 0;
      } else {
        value = Number(text);
      }
      if (!value) return Usage(name + " does not take \"" + text + "\"");
      // The map is walked in sorted order, and "--color" sorts before "--colour". When both are
      // given, the "--colour" value is written last and wins.
      request.fields[static_cast<int>(*field)] = value;
    }
    action = [request](FamilyController& c) { return c.SetPreset(request); };
  } else if (setting == "press-type") {
    std::optional<PressKey> key;
    for (std::size_t i = 0; i < kPressKeyNames.size(); ++i) {
      // The key's index in kPressKeyNames becomes the PressKey value, e.g. "gun" becomes 2. The
      // type's range is not checked here.
      if (values.size() == 2 && values[0] == kPressKeyNames[i]) key = static_cast<PressKey>(i);
    }
    const auto type = values.size() == 2 ? Number(values[1]) : std::nullopt;
    if (!key || !type || !options.empty()) {
      return Usage("set FAMILY press-type middle|dpi|gun 0|1");
    }
    action = [key, type](FamilyController& c) { return c.SetPressType(*key, *type); };
  } else if (button) {
    // Words are read from args directly because SplitOptions was skipped for "button". Six words
    // are the least: set FAMILY button PROFILE N FUNCTION.
    const auto profile = args.size() >= 6 ? Number(args[3]) : std::nullopt;
    const auto n = args.size() >= 6 ? Number(args[4]) : std::nullopt;
    if (!profile || !n) return Usage("set FAMILY button PROFILE N FUNCTION");
    std::string words;
    // The function words are joined by single spaces. For example, "set X button 1 3 left click"
    // gives "left click".
    for (std::size_t i = 5; i < args.size(); ++i) words += (i > 5 ? " " : "") + args[i];
    action = [this, profile, n, words](FamilyController& c) -> Outcome {
      // Parsing waits for the connected controller because the words belong to it. A bad word
      // becomes a refusal, which Report turns into exit 2.
      const ParsedFunction parsed = c.Words().Parse(words);
      if (!parsed.function) return Outcome::Refusal(parsed.error);
      return c.SetButton(*profile, *n, *parsed.function);
    };
  } else {
    return Usage("unknown setting \"" + setting + "\"");
  }

  Session session = Open(args[1], options_.language_file, err_);
  // Every word was checked above, so the library is loaded only for a valid request. Both a
  // missing controller and a failed read end here with exit 1.
  if (!session.controller || session.failure != kExitOk) return session.failure;
  return Report(out_, err_, action(*session.controller));
}

int CommandRunner::Image(const Args& args) {
  // Exactly four words. FILE or the restore number is always args[3].
  if (args.size() != 4) return Usage("image FAMILY save FILE | import FILE | restore 1|2|3");
  const std::string& what = args[2];
  std::function<Outcome(FamilyController&)> action;
  if (what == "save") {
    // args is captured by reference. This is sound because the action runs before Image returns.
    action = [&](FamilyController& c) { return c.SaveImage(args[3]); };
  } else if (what == "import") {
    action = [&](FamilyController& c) { return c.ImportImage(args[3]); };
  } else if (what == "restore") {
    const auto n = Number(args[3]);
    // Only 1, 2 or 3 reach the device. For example, "restore 0" is a usage error.
    if (!n || *n < 1 || *n > 3) return Usage("restore takes 1, 2 or 3");
    action = [n](FamilyController& c) { return c.RestoreImage(*n); };
  } else {
    return Usage("image takes save, import or restore");
  }
  Session session = Open(args[1], options_.language_file, err_);
  if (!session.controller || session.failure != kExitOk) return session.failure;
  return Report(out_, err_, action(*session.controller));
}

int CommandRunner::Macros(const Args& args) {
  // Each form fixes its word count. For example, "macros X upload a.hex" has four words and is
  // rejected.
  const bool list = args.size() == 3 && args[2] == "list";
  const bool remove = args.size() == 4 && args[2] == "delete";
  const bool upload = args.size() == 5 && args[2] == "upload";
  if (!list && !remove && !upload) {
    return Usage("macros FAMILY list | delete NAME | upload FILE.hex NAME");
  }
  Session session = Open(args[1], options_.language_file, err_);
  if (!session.controller || session.failure != kExitOk) return session.failure;
  if (remove) return Report(out_, err_, session.controller->DeleteMacro(args[3]));
  if (upload) {
    return Report(out_, err_, session.controller->UploadMacro(args[3], args[4]));
  }
  // A view with no macro list means the family keeps none in its device, which is reported with
  // exit 1.
  const DeviceView view = session.controller->View();
  if (!view.macros) {
    err_ << "korvane-ctl: " << assign::FamilyName(view.family) << " has no device macro list\n";
    return kExitDevice;
  }
  // Names come from the device, which took them from macro files of any origin.
  for (const auto& name : *view.macros) out_ << base::EscapeControlCharacters(name) << "\n";
  return kExitOk;
}

}  // namespace korvane::ctl
