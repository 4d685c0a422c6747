#pragma once
// Shared by the fuzz targets: the log stays quiet (a parser logging every bad
// input would drown libFuzzer's own output), and a failed property aborts
// with a sentence, so libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/os/log.h"

namespace vl::fuzz {

inline void quietLog() {
  static const bool once = [] {
    log::setQuiet(true);
    return true;
  }();
  (void)once;
}

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

inline std::string_view asText(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace vl::fuzz
