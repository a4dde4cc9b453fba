// One korvane-ctl command from its words to its exit status: checks that the window program
// is not running, finds the family, checks the values, drives the family's controller and
// prints what the device holds afterwards.
//
//   exit status   meaning
//   0             everything asked for was written (or shown)
//   1             the device refused or kept another value, or did not answer
//   2             the command line was wrong (unknown family, value, function word)
//   3             the window program runs; nothing was touched
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace korvane::ctl {

inline constexpr int kExitOk = 0;
inline constexpr int kExitDevice = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitProgramRunning = 3;

struct RunnerOptions {
  std::vector<std::filesystem::path> lock_paths;  // every place of the window program's lock
  std::filesystem::path language_file;             // English texts
};

class CommandRunner {
 public:
  CommandRunner(RunnerOptions options, std::ostream& out, std::ostream& err);

  int Run(const std::vector<std::string>& args);

 private:
  int Usage(const std::string& message);
  int List();
  int Functions(const std::vector<std::string>& args);
  int Show(const std::vector<std::string>& args);
  int Set(const std::vector<std::string>& args);
  int Image(const std::vector<std::string>& args);
  int Macros(const std::vector<std::string>& args);

  RunnerOptions options_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace korvane::ctl
