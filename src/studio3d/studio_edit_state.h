#pragma once
// StudioEditState: everything the player can change on the studio's shoe, as
// one plain value, so a step back is a copy and a comparison.
//
// It holds the model of each part slot, the sub-mesh colors of each part, the
// pattern with its tint, and the diamond with its color. It leaves out what
// only frames the shoe (the camera, the open menu, the palette), since a step
// back shows the shoe as it was, not the panels the player had open.
//
// The studio (GameManager) captures one from what it shows (`editState()`)
// and brings its view to one (`applyEditState()`) through the very steps a
// tap takes, so an exchanged part bounces and a gem changed from afar zooms
// in as the diamond menu does. It records the state before each change in an
// EditHistory (shell/edit_history.h) kept for the visit.
//
// Text form, for the automation driver's `expect-state` and `dump`: fields
// named "Studio.<name>" of the studio running now (none when it is not):
//   parts          "1,0,5,0"              model index of each part
//   colors0..3     color texts joined by "; ", one per sub-mesh of part k
//   pattern        "none" or the pattern index
//   patternTint    "none" until a tint was picked, else its color text
//   diamond        the diamond index
//   diamondColor   its color text
//   undoSteps, redoSteps   how many steps back and forward there are
// Color texts round to three decimals (studio3d/color_text.h).
//
// Depends on the color text, the stored design's sizes and, for the running
// studio's fields, the engine's active scene. Frame thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "studio3d/stored_design.h"

namespace vl {

// Colors a part keeps, one per sub-mesh index 0 to 3 (the fourth is the
// part's metal or stitching, never offered for coloring, kept all the same).
inline constexpr int kPartColorSlots = 4;

struct StudioEditState {
  std::array<std::int32_t, kPartCount> parts{};
  std::array<std::array<Color, kPartColorSlots>, kPartCount> partColors{};
  bool patternShown = false;   // a pattern lies over parts 0 to 2
  std::int32_t pattern = 0;
  bool patternTinted = false;  // a tint was picked (else the pattern shows white)
  Color patternTint = Color::clear();
  std::int32_t diamond = 0;
  Color diamondColor = Color::white();

  friend bool operator==(const StudioEditState&, const StudioEditState&) = default;
};

// The shoe a visit starts with: models 0, every sub-mesh grey, no pattern,
// the first diamond in white.
StudioEditState initialStudioEditState();

// The text fields above ("parts", "colors0", ...), without the step counts.
std::vector<std::pair<std::string, std::string>> studioEditFields(const StudioEditState& state);

// "Studio.<name>" of the studio running now, or nothing (no such field, or no
// studio running).
std::optional<std::string> readRunningStudioField(const std::string& holderDotField);
// Every "Studio.<name>" field of the studio running now; empty without one.
std::vector<std::pair<std::string, std::string>> runningStudioFields();

}  // namespace vl
