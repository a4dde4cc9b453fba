// The process-wide shared configuration values.
#include "config/SharedConfigValues.h"

namespace korvane::config {

SharedConfigValues& SharedConfigValues::Instance() {
  static SharedConfigValues values;
  return values;
}

}  // namespace korvane::config
