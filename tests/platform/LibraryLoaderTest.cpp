// Library loading by Windows-style name: the test library beside the executable, a missing
// library, a missing symbol, and the name mapping.
#include "platform/LibraryLoader.h"

#include <gtest/gtest.h>

namespace korvane::platform {
namespace {

// Names are mapped by dropping a ".dll" ending in any case and adding "lib" in front and ".so" at
// the end; a name already in lib*.so form is left as it is, and a name that is empty once the
// ending is dropped maps to an empty name.
TEST(LibraryLoader_MapName, MapsWindowsNames) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Tavrix_4820.dll", "libTavrix_4820.so"},
      {"Tavrix_27q_Driver.DLL", "libTavrix_27q_Driver.so"},
      {"Plain", "libPlain.so"},
      {"libAlready.so", "libAlready.so"},
      {".dll", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MapLibraryFileName(c.in), c.out) << c.in;
}

TEST(LibraryLoader_Load, FindsLibraryBesideExecutableAndItsSymbols) {
  std::string error;
  // The test library is looked up by its Windows-style name and must be found in the executable's
  // folder.
  auto library = SystemLibraryLoader().Load("PlatformTestLib.dll", &error);
  ASSERT_NE(library, nullptr) << error;
  // FindSymbol gives an untyped address, so it is cast to the exported function's type before the
  // call.
  auto add = reinterpret_cast<int (*)(int, int)>(library->FindSymbol("PlatformTestLib_Add"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(40, 2), 42);
  auto name = reinterpret_cast<const char* (*)()>(library->FindSymbol("PlatformTestLib_Name"));
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name(), "test library");
}

TEST(LibraryLoader_Load, MissingSymbolIsNull) {
  auto library = SystemLibraryLoader().Load("PlatformTestLib.dll");
  ASSERT_NE(library, nullptr);
  // An unknown symbol name and a null name both give null rather than failing.
  EXPECT_EQ(library->FindSymbol("Devcie_Get_Report_Rate_4820"), nullptr);
  EXPECT_EQ(library->FindSymbol(nullptr), nullptr);
}

TEST(LibraryLoader_Load, MissingLibraryReportsError) {
  std::string error;
  EXPECT_EQ(SystemLibraryLoader().Load("Tavrix_NoSuchFamily.dll", &error), nullptr);
  // The error names the mapped file name, not the Windows-style one that was passed in.
  EXPECT_NE(error.find("libTavrix_NoSuchFamily.so"), std::string::npos) << error;
  // The error slot may be left out; a failed load still gives null.
  EXPECT_EQ(SystemLibraryLoader().Load("Tavrix_NoSuchFamily.dll"), nullptr);  // no error slot
}

TEST(LibraryLoader_Load, BrokenLibraryBesideExecutableReportsWhy) {
  std::string error;
  EXPECT_EQ(SystemLibraryLoader().Load("PlatformBrokenLib.dll", &error), nullptr);
  // The reason is the file found beside the executable, not the failed search elsewhere.
  EXPECT_NE(error.find("/libPlatformBrokenLib.so"), std::string::npos) << error;
  EXPECT_EQ(error.find("No such file"), std::string::npos) << error;
}

TEST(LibraryLoader_Load, RefusesPathsInTheName) {
  std::string error;
  // A name with a folder part is refused before any search, and the error must say why.
  EXPECT_EQ(SystemLibraryLoader().Load("../PlatformTestLib.dll", &error), nullptr);
  EXPECT_FALSE(error.empty());
  // An empty name maps to an empty file name and is refused too.
  EXPECT_EQ(SystemLibraryLoader().Load("", &error), nullptr);
}

}  // namespace
}  // namespace korvane::platform
