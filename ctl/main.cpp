// korvane-ctl: every device setting from the command line (see docs/ctl.md).
#include <iostream>
#include <string>
#include <vector>

#include "ctl/CommandRunner.h"
#include "ctl/LanguageTexts.h"
#include "ctl/ProgramLock.h"

// Hands the arguments after the program name to CommandRunner, with the default lock paths and
// language file, writing through std::cout and std::cerr; the runner's result becomes the exit
// status.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  korvane::ctl::RunnerOptions options;
  options.lock_paths = korvane::ctl::ProgramLock::DefaultPaths();
  options.language_file = korvane::ctl::LanguageTexts::DefaultFile();
  korvane::ctl::CommandRunner runner(options, std::cout, std::cerr);
  return runner.Run(args);
}
