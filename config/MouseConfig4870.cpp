// The process-wide 4870 store.
#include "config/MouseConfig4870.h"

namespace korvane::config {

MouseConfig4870& MouseConfig4870::Instance() {
  static MouseConfig4870 store;
  return store;
}

}  // namespace korvane::config
