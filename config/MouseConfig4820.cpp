// The process-wide 4820 store.
#include "config/MouseConfig4820.h"

namespace korvane::config {

MouseConfig4820& MouseConfig4820::Instance() {
  static MouseConfig4820 store;
  return store;
}

}  // namespace korvane::config
