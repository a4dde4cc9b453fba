// Off-screen building, layout and PNG output of one skin.
#include "tools/skinview/SkinPreview.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <memory>

#include "toolkit/CContainerUI.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/sdl/SdlBackend.h"

namespace korvane::tools {
namespace {

namespace fs = std::filesystem;
using toolkit::CControlUI;

// A window showing one skin; classes the builder does not know are empty containers, so a
// page skin that names the application's own classes still lays out.
class PreviewWindow : public toolkit::WindowImplBase {
 public:
  // Keeps the skin path that GetSkinFile hands to the window's own builder; GetSkinFolder is
  // empty, so the path is used as given, and Run passes an absolute one.
  explicit PreviewWindow(std::string skin) : skin_(std::move(skin)) {}
  std::string GetWindowClassName() const override { return "SkinPreview"; }
  std::string GetSkinFolder() override { return {}; }
  std::string GetSkinFile() override { return skin_; }
  // Every class the builder does not resolve itself comes here and gets an empty container,
  // whatever its name.
  CControlUI* CreateControl(const std::string& /*pstrClass*/) override {
    return new toolkit::CContainerUI();
  }

 private:
  std::string skin_;
};

// The same fallback for the stand-alone CDialogBuilder run in Run, which checks the skin before
// any window exists.
class EmptyContainerFactory : public toolkit::IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(const std::string& /*pstrClass*/) override {
    return new toolkit::CContainerUI();
  }
};

// Byte-wise ASCII comparison ignoring case; the cast to unsigned char keeps std::tolower defined
// for bytes above 127.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Checks the file before the builder sees it, so the user gets the parser's own message.
SkinPreviewResult CheckSkinFile(const std::string& file) {
  std::error_code ec;
  // A missing file or a directory gives exit code 1, the same as a bad skin, not 2.
  if (!fs::is_regular_file(file, ec)) return {1, "skin file not found: " + file};
  pugi::xml_document doc;
  // The file is parsed here only to report errors; this document is discarded and the builder
  // reads the file again.
  const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
  if (!parsed) {
    return {1, "skin " + file + " is not valid XML: " + parsed.description() + " at byte " +
                   std::to_string(parsed.offset)};
  }
  // The root name is compared without case, so a <window> root passes too.
  if (!EqualsNoCase(doc.document_element().name(), "Window")) {
    return {1, "skin " + file + " has no <Window> root element"};
  }
  // exit_code 0 with an empty message means the file passed every check.
  return {};
}

}  // namespace

std::string SkinPreview::DefaultResourceDir(const std::string& skin_file) {
  // Example: "themes/dark/XML/main.xml" gives the absolute ".../themes/dark/XML", which the next
  // line turns into ".../themes/dark".
  fs::path folder = fs::absolute(fs::path(skin_file)).parent_path();
  // Skins live in "XML" below the skin folder and name images relative to that folder.
  if (EqualsNoCase(folder.filename().string(), "XML")) folder = folder.parent_path();
  return folder.string();
}

SkinPreviewResult SkinPreview::ParseArgs(int argc, const char* const* argv,
                                         SkinPreviewOptions& out) {
  static const std::string kUsage =
      "usage: korvane-skinview SKIN.xml OUT.png [--resource-dir DIR] [--scale PERCENT]";
  std::vector<std::string> positional;
  // Options may come before, between or after the two file names; a repeated option overwrites the
  // earlier value.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--resource-dir" || arg == "--scale") {
      if (i + 1 >= argc) return {2, arg + " needs a value\n" + kUsage};
      // The value is taken as it stands, even when it starts with "--".
      const std::string value = argv[++i];
      if (arg == "--resource-dir") {
        out.resource_dir = value;
        continue;
      }
      int scale = 0;
      // from_chars must consume the whole string, so "150%", " 150" and "+150" are rejected, as
      // are values outside kMinScale..kMaxScale.
      auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), scale);
      if (err != std::errc() || end != value.data() + value.size() || scale < kMinScale ||
          scale > kMaxScale) {
        return {2, "--scale must be a whole percentage from " + std::to_string(kMinScale) + " to " +
                       std::to_string(kMaxScale) + "\n" + kUsage};
      }
      out.scale_percent = scale;
    } else if (arg.rfind("--", 0) == 0) {
      return {2, "unknown option " + arg + "\n" + kUsage};
    } else {
      positional.push_back(arg);
    }
  }
  // Zero, one or more than two file names all give just the usage text.
  if (positional.size() != 2) return {2, kUsage};
  out.skin_file = positional[0];
  out.output_png = positional[1];
  return {};
}

SkinPreviewResult SkinPreview::Run(const SkinPreviewOptions& options) {
  // The cheap checks run before SDL starts: a bad skin gives 1, then a missing resource folder
  // gives 2.
  if (SkinPreviewResult check = CheckSkinFile(options.skin_file); check.exit_code != 0) {
    return check;
  }
  const std::string resources =
      options.resource_dir.empty() ? DefaultResourceDir(options.skin_file) : options.resource_dir;
  std::error_code ec;
  if (!fs::is_directory(resources, ec)) return {2, "resource folder not found: " + resources};
  // Made absolute against the current directory now, so the builder does not look for a relative
  // name below the resource folder.
  const std::string skin = fs::absolute(fs::path(options.skin_file)).string();

  toolkit::sdl::SdlBackend backend(toolkit::sdl::SdlBackend::Mode::kOffscreen);
  if (!backend.Init()) return {3, "cannot start the renderer: " + backend.Error()};
  // The previous global backend is kept and put back at the end on every path from here on; the
  // earlier returns never change the global.
  toolkit::IWindowBackend* previous = toolkit::CPaintManagerUI::SetBackend(&backend);
  toolkit::CPaintManagerUI::SetResourcePath(resources);
  // The percentage goes to the toolkit's DPI setting as is, in the same form korvane-sdldemo
  // derives from the screen DPI.
  toolkit::CPaintManagerUI::SetAllDPI(options.scale_percent);

  SkinPreviewResult result;
  {
    // The builder's verdict on the skin (unknown attributes, missing includes, ...).
    toolkit::CPaintManagerUI probe;
    EmptyContainerFactory factory;
    toolkit::CDialogBuilder builder;
    // The root is owned here and freed when the block ends, together with the probe paint manager,
    // before the real window is built.
    std::unique_ptr<CControlUI> root(builder.Create(skin, &factory, &probe));
    if (root == nullptr) {
      result = {1, "skin " + options.skin_file + " cannot be built: " + builder.GetLastError()};
    }
  }
  // The preview window is created only when the builder accepted the skin.
  if (result.exit_code == 0) {
    PreviewWindow window(skin);
    const toolkit::UIWindowHandle hwnd =
        window.Create(toolkit::kNullWindow, "Korvane skin preview", toolkit::kWindowPopup);
    if (hwnd == toolkit::kNullWindow) {
      result = {3, "cannot create the preview window: " + backend.Error()};
    } else {
      toolkit::CPaintManagerUI& pm = window.GetPaintManager();
      // A skin without a positive size still renders at the scaled fallback; the note goes into
      // message while exit_code stays 0, so main prints it as a warning.
      if (pm.GetInitSize().cx <= 0 || pm.GetInitSize().cy <= 0) {
        window.ResizeClient(pm.Scale(kFallbackWidth), pm.Scale(kFallbackHeight));
        result.message = "skin gives no window size; using " + std::to_string(kFallbackWidth) +
                         "x" + std::to_string(kFallbackHeight);
      }
      window.ShowWindow(true, false);
      // Lets pending messages run, layout included, before the explicit Paint below.
      toolkit::CPaintManagerUI::PumpUntilIdle(1000);
      // Paints once more so the saved PNG shows a finished frame; a failed paint skips the write.
      if (!pm.Paint()) {
        result = {3, "the window cannot be painted"};
      } else if (!backend.SaveWindowPng(hwnd, options.output_png)) {
        result = {3, "cannot write " + options.output_png};
      }
      // The window is destroyed and its messages pumped while this backend is still installed,
      // before the previous one is restored below.
      window.DestroyWindow();
      toolkit::CPaintManagerUI::PumpUntilIdle(1000);
    }
  }
  // Restored before backend goes out of scope, so the global never points at a destroyed backend.
  toolkit::CPaintManagerUI::SetBackend(previous);
  return result;
}

}  // namespace korvane::tools
