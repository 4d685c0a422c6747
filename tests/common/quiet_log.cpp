// Tests are quiet unless VORLANTO_LOG (1, or debug) asks for the log.
#include "platform/os/log.h"

namespace {
const bool kQuiet = [] {
  vl::log::setQuiet(true);
  return true;
}();
}  // namespace
