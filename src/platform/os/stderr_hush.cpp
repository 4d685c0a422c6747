/*
 * Points the stderr descriptor at /dev/null on construction and restores it on destruction.
 */
#include "platform/os/stderr_hush_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace vl {

StderrHush::StderrHush() {
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY);
  if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
  if (null >= 0) ::close(null);
}

StderrHush::~StderrHush() {
  // Flushed before the restore, so text still buffered is hushed too.
  std::fflush(stderr);
  if (saved_ < 0) return;
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

}  // namespace vl
