// The automation script parser on any text: it either gives a driver or an
// error naming the script, never both, and never crashes.
#include "fuzz/fuzz_support.h"
#include "platform/automation/automation.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace vl;
  fuzz::quietLog();
  std::string error;
  const std::optional<AutomationDriver> driver = AutomationDriver::parse(fuzz::asText(data, size), "fuzz.vls", error);
  if (driver) {
    fuzz::require(error.empty(), "a parsed script has no error");
    for (const ScriptCommand& c : driver->run().commands) fuzz::require(c.line >= 1, "commands keep their line");
  } else {
    fuzz::require(error.rfind("fuzz.vls", 0) == 0, "an error names the script");
  }
  return 0;
}
