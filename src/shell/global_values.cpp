/*
 * Gives the cross-scene fields a reset and a text interface. The field lists are expanded twice
 * here, once into assignments and once into a table of names with read and write functions, whose
 * text and parse overloads are picked by each field's type. A field of a new type therefore needs
 * an overload of each.
 */
#include "shell/global_values.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace vl {

void resetCrossSceneState() {
#define VL_RESET_FIELD(holder, type, name, initial) holder::name = initial;
  VL_CROSS_SCENE_FIELDS(VL_RESET_FIELD)
#undef VL_RESET_FIELD
}

namespace {

std::string text(bool v) { return v ? "true" : "false"; }
std::string text(std::int32_t v) { return std::to_string(v); }
// %g keeps six significant digits, so 3.14159274 is written as 3.14159.
std::string text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
std::string text(const std::string& v) { return v; }
std::string text(const std::vector<std::string>& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + v[i];
  return out;
}

bool parse(const std::string& s, bool& out) {
  if (s == "true" || s == "1") return out = true, true;
  if (s == "false" || s == "0") return out = false, true;
  return false;
}
bool parse(const std::string& s, std::int32_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
bool parse(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}
bool parse(const std::string& s, std::string& out) { return out = s, true; }
// An empty string gives an empty list, but empty entries are kept: "a,,b" gives three entries and
// "a," gives two.
bool parse(const std::string& s, std::vector<std::string>& out) {
  out.clear();
  std::size_t start = 0;
  while (!s.empty() && start <= s.size()) {
    const auto comma = s.find(',', start);
    out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

template <auto* Field>
std::string readField() {
  return text(*Field);
}
template <auto* Field>
bool writeField(const std::string& s) {
  // Parsing goes into a copy because a failed parse may already have written its output: for an
  // integer, "12x" stores 12 before it is rejected. The field itself changes only on success.
  auto value = *Field;
  if (!parse(s, value)) return false;
  *Field = value;
  return true;
}

}  // namespace

const std::vector<StateField>& crossSceneFields() {
#define VL_STATE_FIELD(holder, type, name, initial) \
  StateField{#holder, #name, &readField<&holder::name>, &writeField<&holder::name>},
  // Built on the first call and kept for the run, so the pointers findStateField returns stay
  // valid.
  static const std::vector<StateField> fields = {VL_CROSS_SCENE_FIELDS(VL_STATE_FIELD)};
#undef VL_STATE_FIELD
  return fields;
}

const StateField* findStateField(const std::string& holderDotField) {
  for (const auto& f : crossSceneFields())
    if (holderDotField == std::string(f.holder) + "." + f.name) return &f;
  return nullptr;
}

}  // namespace vl
