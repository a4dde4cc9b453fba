// A private Xvfb for end-to-end tests, with helpers to run X tools (xdotool) against it.
#pragma once

#include <string>
#include <vector>

namespace korvane::tools::testing {

class XvfbServer {
 public:
  // Starts Xvfb on a free display number (chosen by Xvfb itself). Check Running().
  explicit XvfbServer(const std::string& screen = "1600x1000x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& Display() const { return display_; }
  const std::string& Error() const { return error_; }

  // Runs a program with DISPLAY set to this server and waits for it. Returns its exit code
  // (-1 when it cannot run); `output` receives its standard output.
  int Run(const std::vector<std::string>& argv, std::string* output = nullptr) const;

 private:
  int pid_ = -1;
  std::string display_;
  std::string error_;
};

}  // namespace korvane::tools::testing
