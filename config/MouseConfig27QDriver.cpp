// The process-wide 27Q Driver store.
#include "config/MouseConfig27QDriver.h"

namespace korvane::config {

MouseConfig27QDriver& MouseConfig27QDriver::Instance() {
  static MouseConfig27QDriver store;
  return store;
}

}  // namespace korvane::config
