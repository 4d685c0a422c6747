/*
 * Formats a moment in local time through a 64-byte buffer; a result that does not fit with its
 * terminator comes back empty.
 */
#include "media/local_time.h"

#include <ctime>

namespace vl {

std::string localTimeText(std::chrono::system_clock::time_point time, const char* format) {
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  char text[64];
  if (std::strftime(text, sizeof text, format, &local) == 0) return {};
  return text;
}

}  // namespace vl
