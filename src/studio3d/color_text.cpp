#include "studio3d/color_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace vl {
namespace {

// One channel as "d.ddd". to_chars ignores the locale, so the separator is a
// point even under a language that writes decimal commas.
void appendChannel(std::string& out, float value) {
  // "+ 0.0" turns a negative zero into zero, so no "-0.000" is written.
  const double v = (std::isnan(value) ? 0.0 : std::clamp(static_cast<double>(value), 0.0, 1.0)) + 0.0;
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  out.append(buf, ec == std::errc{} ? end : buf);
}

bool isBracketChar(char c) {
  return c == 'R' || c == 'G' || c == 'B' || c == 'A' || c == '(' || c == ')';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::optional<float> readNumber(std::string_view piece) {
  while (!piece.empty() && isBlank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && isBlank(piece.back())) piece.remove_suffix(1);
  if (piece.empty()) return std::nullopt;
  // from_chars takes no leading '+'; a stored channel never has one, but a
  // hand-edited value might.
  if (piece.front() == '+') piece.remove_prefix(1);
  float value = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value,
                                   std::chars_format::general);
  if (ec != std::errc{} || end != piece.data() + piece.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

std::string colorText(const Color& color) {
  std::string out;
  out.reserve(32);
  out += "RGBA(";
  appendChannel(out, color.r);
  out += ", ";
  appendChannel(out, color.g);
  out += ", ";
  appendChannel(out, color.b);
  out += ", ";
  appendChannel(out, color.a);
  out += ')';
  return out;
}

std::optional<Color> parseColorText(std::string_view text) {
  while (!text.empty() && isBracketChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBracketChar(text.back())) text.remove_suffix(1);
  float channels[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',');
    const bool last = comma == std::string_view::npos;
    if (last && i < 3) return std::nullopt;
    auto value = readNumber(text.substr(0, comma));
    if (!value) return std::nullopt;
    channels[i] = *value;
    text = last ? std::string_view{} : text.substr(comma + 1);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace vl
