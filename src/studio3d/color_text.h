#pragma once
// The stored form of a color: "RGBA(r, g, b, a)", each channel with exactly
// three digits after a point, separated by a comma and one blank, e.g.
// "RGBA(0.694, 0.694, 0.694, 1.000)".
//
// The separator is a point whatever the locale the game runs under: both
// directions use std::to_chars / std::from_chars, which never look at the
// C or C++ locale. Rounding is to the nearest thousandth, so a color read
// back differs from the written one by less than 0.0005 per channel.
//
// Reading follows the stored records' rule: strip the characters R, G, B, A,
// '(' and ')' from both ends, split the rest at the commas and read the first
// four pieces (leading and trailing blanks allowed) as decimals with a point.
// Anything else (fewer than four pieces, a piece that is not a whole number
// text, "nan" or "inf") is not a color: the reader gets nothing and decides
// what to show instead.
//
// Depends on platform/core/math.h (Color) only.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace vl {

// "RGBA(r, g, b, a)". Channels are colors from 0 to 1: values outside are
// clamped and a NaN is written as 0, so every written text reads back.
std::string colorText(const Color& color);

// The color of a color text, or nothing when the text does not hold four
// decimal numbers. Channels are returned as read (not clamped).
std::optional<Color> parseColorText(std::string_view text);

}  // namespace vl
