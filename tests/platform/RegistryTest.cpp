// Registry: text format, open/read/write round trip, corrupt and unreadable files, concurrent
// writers in threads and in processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/FileRegistry.h"
#include "platform/RegistryDocument.h"
#include "platform/RegistryKey.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using testing::ChildProcess;
using testing::ScopedEnv;
using testing::TempDir;

constexpr char kMouse[] = "Control Panel\\Mouse";
constexpr char kDesktop[] = "Control Panel\\Desktop";

// Binary mode keeps the bytes exactly as stored, so CR and LF are compared unchanged. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream truncates any earlier content and closes at the end of the statement, so
// the bytes are on disk before the next line opens the file.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Quotes, backslashes, tabs, CR and LF in names and values, brackets inside a key name, an empty
// value name, surrounding spaces and UTF-8 text must all come back unchanged after Serialize and
// then Parse.
TEST(RegistryDocument_Format, RoundTripsAwkwardText) {
  RegistryDocument doc;
  ASSERT_TRUE(doc.Set(kMouse, "MouseSpeed", "1"));
  ASSERT_TRUE(doc.Set(kMouse, "Quote\"Back\\slash", "line1\nline2\t\"x\"\r"));
  // The empty string is an ordinary value name here, and the two spaces on each side of the value
  // must be kept.
  ASSERT_TRUE(doc.Set("Key]With]Brackets", "", "  spaced  "));
  ASSERT_TRUE(doc.Set(kDesktop, "Unicode", "Größe ✓"));
  auto parsed = RegistryDocument::Parse(doc.Serialize());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Get(kMouse, "MouseSpeed"), "1");
  EXPECT_EQ(parsed->Get(kMouse, "Quote\"Back\\slash"), "line1\nline2\t\"x\"\r");
  EXPECT_EQ(parsed->Get("Key]With]Brackets", ""), "  spaced  ");
  EXPECT_EQ(parsed->Get(kDesktop, "Unicode"), "Größe ✓");
  // Serializing the parsed copy must give the same text again, so that repeated saves do not
  // drift.
  EXPECT_EQ(parsed->Serialize(), doc.Serialize());
}

// Key and value names match without regard to case. The second Set reaches the same key and value
// and overwrites "1" with "2", and Keys() still reports one key.
TEST(RegistryDocument_Format, NamesCompareWithoutCase) {
  RegistryDocument doc;
  doc.Set(kMouse, "MouseSpeed", "1");
  doc.Set("control panel\\MOUSE", "mousespeed", "2");
  EXPECT_EQ(doc.Keys().size(), 1u);
  EXPECT_EQ(doc.Get("CONTROL PANEL\\mouse", "MOUSESPEED"), "2");
  EXPECT_EQ(doc.Keys()[0].name, kMouse);  // the first spelling is kept
}

// Each text breaks one rule in turn: a value before any key header, an unterminated name, an
// unknown escape \q, a missing '=', text after the value, an unclosed header, an empty key name,
// and binary bytes.
TEST(RegistryDocument_Format, RejectsMalformedText) {
  const char* bad[] = {
      "\"v\"=\"before any key\"\n",
      "[Control Panel\\Mouse]\n\"unterminated=\"1\n",
      "[Control Panel\\Mouse]\n\"a\"=\"bad escape \\q\"\n",
      "[Control Panel\\Mouse]\n\"a\" \"no equals\"\n",
      "[Control Panel\\Mouse]\n\"a\"=\"1\" trailing\n",
      "[Control Panel\\Mouse\n",
      "[]\n",
      "\x7f"
      "ELF\x02\x01\x01 binary garbage\n",
  };
  for (const char* text : bad) EXPECT_FALSE(RegistryDocument::Parse(text)) << text;
  // Empty text parses as an empty document and is not an error.
  EXPECT_TRUE(RegistryDocument::Parse(""));
  // Lines starting with ';' or '#', blank lines, CRLF endings and spaces around '=' and at the
  // ends of lines are all accepted.
  EXPECT_TRUE(RegistryDocument::Parse("; comment\r\n# other\r\n\r\n[K]\r\n \"a\" = \"1\" \r\n"));
}

// Each test gets its own temporary folder.
class FileRegistryTest : public ::testing::Test {
 protected:
  TempDir folder_;
  // This member must stay declared after folder_, because its initializer reads folder_.Path().
  // The "sub" folder does not exist yet, so the first write has to create it.
  std::filesystem::path file_ = folder_.Path() / "sub" / "registry.txt";
};

TEST_F(FileRegistryTest, Registry_RoundTripThroughKeys) {
  FileRegistry registry(file_);
  // Opening a key for reading does not create it, and fails while the key is absent.
  EXPECT_FALSE(RegistryKey::Open(registry, kMouse, RegistryAccess::kRead));  // no key yet
  {
    auto key = RegistryKey::Open(registry, kMouse, RegistryAccess::kWrite);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->WriteString("MouseSpeed", "1"));
    EXPECT_TRUE(key->WriteString("DoubleClickSpeed", "480"));
  }
  FileRegistry reopened(file_);  // a fresh object reads what the file holds
  auto key = RegistryKey::Open(reopened, kMouse, RegistryAccess::kRead);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("MouseSpeed"), "1");
  EXPECT_EQ(key->ReadString("DoubleClickSpeed"), "480");
  EXPECT_EQ(key->ReadString("WheelScrollLines"), std::nullopt);
  // A key opened with kRead refuses writes. The next line, reading through the registry object
  // itself, confirms that the stored value is still "1".
  EXPECT_FALSE(key->WriteString("MouseSpeed", "0"));  // opened for reading only
  EXPECT_EQ(reopened.ReadString(kMouse, "MouseSpeed"), "1");
}

// Values of one record are stored in one replacement of the file: all or none of them.
TEST_F(FileRegistryTest, Registry_BatchStoresAllValuesOrNone) {
  FileRegistry registry(file_);
  ASSERT_TRUE(registry.WriteString(kMouse, "MouseSpeed", "0"));
  // The second entry's key name contains a newline and is refused. The whole batch then fails, and
  // MouseSpeed keeps "0" even though its own entry was valid and came first.
  const RegistryWrite refused[] = {{kMouse, "MouseSpeed", "1"},
                                   {"bad\nkey", "WheelScrollLines", "3"}};
  EXPECT_FALSE(registry.WriteStrings(refused));
  EXPECT_EQ(registry.ReadString(kMouse, "MouseSpeed"), "0");

  // One record may span two keys; all three values must land together.
  const RegistryWrite record[] = {{kMouse, "MouseSpeed", "1"},
                                  {kMouse, "MouseThreshold1", "6"},
                                  {kDesktop, "WheelScrollLines", "-1"}};
  EXPECT_TRUE(registry.WriteStrings(record));
  EXPECT_EQ(registry.ReadString(kMouse, "MouseSpeed"), "1");
  EXPECT_EQ(registry.ReadString(kMouse, "MouseThreshold1"), "6");
  EXPECT_EQ(registry.ReadString(kDesktop, "WheelScrollLines"), "-1");
}

// Opening a key for writing creates it even with no values, so opening it for reading then
// succeeds. An empty name, or one containing a newline, is refused.
TEST_F(FileRegistryTest, Registry_EmptyKeyCreatedForWriteCanBeOpenedForRead) {
  FileRegistry registry(file_);
  ASSERT_TRUE(RegistryKey::Open(registry, kDesktop, RegistryAccess::kWrite));
  EXPECT_TRUE(RegistryKey::Open(registry, kDesktop, RegistryAccess::kRead));
  EXPECT_FALSE(RegistryKey::Open(registry, "", RegistryAccess::kWrite));
  EXPECT_FALSE(RegistryKey::Open(registry, "bad\nname", RegistryAccess::kWrite));
}

TEST_F(FileRegistryTest, Registry_CurrentUserLivesUnderXdgConfigHome) {
  // CTest runs every test in its own process, so this is the first use of CurrentUser().
  ScopedEnv config("XDG_CONFIG_HOME", folder_.Path().string());
  ASSERT_TRUE(FileRegistry::CurrentUser().WriteString(kMouse, "MouseSpeed", "0"));
  // CurrentUser() places its file at XDG_CONFIG_HOME/Korvane/registry.txt. The search below checks
  // the stored line form "name"="value".
  EXPECT_EQ(FileRegistry::CurrentUser().File(), folder_.Path() / "Korvane" / "registry.txt");
  EXPECT_NE(ReadFile(folder_.Path() / "Korvane" / "registry.txt").find("\"MouseSpeed\"=\"0\""),
            std::string::npos);
}

TEST_F(FileRegistryTest, Registry_CorruptFileReadsEmptyAndIsBackedUpBeforeWrite) {
  std::filesystem::create_directories(file_.parent_path());
  // The MouseSpeed value lacks its closing quote, so the whole text fails to parse. The test shows
  // that nothing is read from it, not even the header line that comes before the error.
  const std::string garbage = "[Control Panel\\Mouse]\n\"MouseSpeed\"=\"1\nnot a registry line\n";
  WriteFile(file_, garbage);
  FileRegistry registry(file_);
  EXPECT_EQ(registry.ReadString(kMouse, "MouseSpeed"), std::nullopt);
  EXPECT_FALSE(registry.KeyExists(kMouse));
  EXPECT_EQ(ReadFile(file_), garbage);  // reading leaves it alone

  // The first write copies the unparseable file to registry.txt.corrupt-1, then replaces it with a
  // document that holds only the new value.
  ASSERT_TRUE(registry.WriteString(kDesktop, "WheelScrollLines", "6"));
  EXPECT_EQ(ReadFile(file_.string() + ".corrupt-1"), garbage);
  EXPECT_EQ(registry.ReadString(kDesktop, "WheelScrollLines"), "6");
  // Once replaced, later writes make no further backups.
  ASSERT_TRUE(registry.WriteString(kDesktop, "WheelScrollLines", "3"));
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".corrupt-2"));
}

// This registry object is created before the file exists. Each write still notices new garbage on
// disk, so the object does not rely on what it saw earlier. Each corruption gets the next free
// backup number, which keeps corrupt-1 intact.
TEST_F(FileRegistryTest, Registry_SecondCorruptionGetsItsOwnBackup) {
  std::filesystem::create_directories(file_.parent_path());
  FileRegistry registry(file_);
  WriteFile(file_, "first garbage");
  ASSERT_TRUE(registry.WriteString(kMouse, "a", "1"));
  WriteFile(file_, "second garbage");
  ASSERT_TRUE(registry.WriteString(kMouse, "a", "2"));
  EXPECT_EQ(ReadFile(file_.string() + ".corrupt-1"), "first garbage");
  EXPECT_EQ(ReadFile(file_.string() + ".corrupt-2"), "second garbage");
}

// An unreadable file is treated unlike a corrupt one. Reads give nothing, and both writes and
// opens for writing fail, so the file is left in place rather than replaced.
TEST_F(FileRegistryTest, Registry_UnreadableFileIsNeverReplaced) {
  if (geteuid() == 0) {
    // root reads files whatever their mode; a folder in the file's place is unreadable for all.
    std::filesystem::create_directories(file_);
  } else {
    std::filesystem::create_directories(file_.parent_path());
    WriteFile(file_, "[K]\n\"a\"=\"1\"\n");
    // Mode 0 denies reading to the owner as well.
    chmod(file_.c_str(), 0);
  }
  FileRegistry registry(file_);
  EXPECT_EQ(registry.ReadString("K", "a"), std::nullopt);
  EXPECT_FALSE(registry.WriteString("K", "b", "2"));
  EXPECT_FALSE(RegistryKey::Open(registry, "K", RegistryAccess::kWrite));
}

// Four threads each write 25 distinct names through their own FileRegistry on the same file. All 4
// × 25 = 100 values must survive, so one object's read-modify-replace of the file must not
// interleave with another's.
TEST_F(FileRegistryTest, Registry_ConcurrentThreadsLoseNoValue) {
  constexpr int kThreads = 4;
  constexpr int kValuesEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      FileRegistry registry(file_);  // one object per thread, as separate callers would have
      for (int i = 0; i < kValuesEach; ++i) {
        EXPECT_TRUE(registry.WriteString(kMouse, "t" + std::to_string(t) + "_" + std::to_string(i),
                                         std::to_string(i)));
      }
    });
  }
  for (auto& th : threads) th.join();
  FileRegistry registry(file_);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kValuesEach; ++i) {
      EXPECT_EQ(registry.ReadString(kMouse, "t" + std::to_string(t) + "_" + std::to_string(i)),
                std::to_string(i));
    }
  }
}

// Three helper processes each write 30 names, prefixed p0_, p1_ and p2_, into Control Panel\Mouse.
TEST_F(FileRegistryTest, Registry_ConcurrentProcessesLoseNoValue) {
  constexpr int kProcesses = 3;
  constexpr int kValuesEach = 30;
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (int p = 0; p < kProcesses; ++p) {
    children.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{KORVANE_TEST_HELPER, "registry-writer", file_.string(),
                                 "p" + std::to_string(p) + "_", std::to_string(kValuesEach)}));
    // A Pid of zero or less means the helper could not be started.
    ASSERT_GT(children.back()->Pid(), 0);
  }
  for (auto& child : children) {
    const int status = child->Wait();
    // The helper exits with 5 when any write is refused, and that fails this check.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // Parsing the file directly checks that the text on disk is valid, and that its single key holds
  // all 3 × 30 = 90 values.
  auto parsed = RegistryDocument::Parse(ReadFile(file_));
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->Keys().size(), 1u);
  EXPECT_EQ(parsed->Keys()[0].values.size(), static_cast<size_t>(kProcesses * kValuesEach));
}

}  // namespace
}  // namespace korvane::platform
