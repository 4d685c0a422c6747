#pragma once
// The harnesses' command lines: "--flag value" pairs only.
#include <charconv>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <system_error>

namespace vl::harness {

struct Flag {
  std::string_view name;
  // Takes the value; false when it is not a valid one.
  std::function<bool(std::string_view)> set;
};

template <class T>
bool readNumber(std::string_view text, T& out) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// False, with the usage line on stderr, for an unknown flag, a bad value or
// a flag without its value.
inline bool parseFlags(int argc, char** argv, std::initializer_list<Flag> flags, const char* usage) {
  if (argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return false;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    bool ok = false;
    for (const Flag& f : flags)
      if (f.name == argv[i]) ok = f.set(argv[i + 1]);
    if (!ok) {
      std::fprintf(stderr, "bad option %s %s\nusage: %s\n", argv[i], argv[i + 1], usage);
      return false;
    }
  }
  return true;
}

}  // namespace vl::harness
