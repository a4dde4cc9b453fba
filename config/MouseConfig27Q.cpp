// The process-wide 27Q store.
#include "config/MouseConfig27Q.h"

namespace korvane::config {

MouseConfig27Q& MouseConfig27Q::Instance() {
  static MouseConfig27Q store;
  return store;
}

}  // namespace korvane::config
