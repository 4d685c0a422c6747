// The stored-record reader on any store contents. The input is one
// "KEY=VALUE" a line: a VALUE that is a whole decimal number is stored as an
// integer, anything else as text. Whatever is stored, the reader keeps its
// promises: a count in range, designs in index order with indices that have
// a resource, and finite colors.
#include <charconv>
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "platform/store/preference_store.h"
#include "studio3d/stored_design.h"

namespace {

bool finite(const vl::Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace vl;
  fuzz::quietLog();
  PreferenceStore store = PreferenceStore::inMemory();
  std::string_view text = fuzz::asText(data, size);
  while (!text.empty()) {
    const auto nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    std::int32_t number = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), number);
    if (!value.empty() && r.ec == std::errc() && r.ptr == value.data() + value.size())
      store.setInt(key, number);
    else
      store.setString(key, value);
  }
  // Eight models, patterns and gems of each kind exist.
  auto exists = [](int, std::int32_t index) { return index >= 0 && index < 8; };
  const int count = storedDesignCount(store);
  fuzz::require(count >= 0 && count <= kMaxStoredCount, "the count is clamped");
  const std::vector<StoredDesign> designs = loadStoredDesigns(store, exists);
  fuzz::require(static_cast<int>(designs.size()) <= count, "no more designs than the count");
  int previous = -1;
  for (const StoredDesign& d : designs) {
    fuzz::require(d.number > previous && d.number < count, "designs come in index order below the count");
    previous = d.number;
    fuzz::require(storedDesignPresent(store, d.number), "only present designs are read");
    for (int k = 0; k < kPartCount; ++k) {
      fuzz::require(exists(k, d.parts[k]), "a part index has a model");
      for (const Color& c : d.partColors[k]) fuzz::require(finite(c), "part colors are finite");
    }
    fuzz::require(exists(4, d.patternNum), "the pattern index has a picture");
    fuzz::require(finite(d.patternColor), "the pattern tint is finite");
    if (d.diamond) {
      fuzz::require(exists(5, d.diamond->index), "a diamond index has a model");
      fuzz::require(finite(d.diamond->color), "the diamond color is finite");
    }
  }
  return 0;
}
