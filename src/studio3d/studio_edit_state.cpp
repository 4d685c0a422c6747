/*
 * Builds the starting edit state and turns a state into pairs of name and text. For the running
 * studio it finds the GameManager in the active scene, captures its state, adds the history's step
 * counts and prefixes the names. Reading one field builds that whole list and searches it, so both
 * ways give the same text.
 */
#include "studio3d/studio_edit_state.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "studio3d/color_text.h"
#include "studio3d/game_manager.h"

namespace vl {

namespace {

constexpr std::string_view kHolder = "Studio.";

template <class List>
std::string joined(const List& list, const char* separator, auto&& text) {
  std::string out;
  for (const auto& entry : list) out += (out.empty() ? "" : separator) + text(entry);
  return out;
}

// Looked up afresh on every call, so no pointer is kept across a scene change; null when the
// object or its component is absent.
const GameManager* runningStudio() {
  GameObject* holder = engine().activeScene().find("GameManager");
  return holder ? holder->getComponent<GameManager>() : nullptr;
}

}  // namespace

StudioEditState initialStudioEditState() {
  StudioEditState s;
  for (auto& part : s.partColors) part.fill(kInitialPartColor);
  return s;
}

std::vector<std::pair<std::string, std::string>> studioEditFields(const StudioEditState& s) {
  std::vector<std::pair<std::string, std::string>> out;
  out.emplace_back("parts", joined(s.parts, ",", [](std::int32_t i) { return std::to_string(i); }));
  for (int k = 0; k < kPartCount; ++k)
    out.emplace_back("colors" + std::to_string(k), joined(s.partColors[k], "; ", colorText));
  // A hidden pattern reads "none" whatever index the state still holds, so two states can print
  // alike here and yet compare unequal.
  out.emplace_back("pattern", s.patternShown ? std::to_string(s.pattern) : "none");
  out.emplace_back("patternTint", s.patternTinted ? colorText(s.patternTint) : "none");
  out.emplace_back("diamond", std::to_string(s.diamond));
  out.emplace_back("diamondColor", colorText(s.diamondColor));
  return out;
}

std::vector<std::pair<std::string, std::string>> runningStudioFields() {
  const GameManager* studio = runningStudio();
  if (!studio) return {};
  auto fields = studioEditFields(studio->editState());
  fields.emplace_back("undoSteps", std::to_string(studio->history().undoSteps()));
  fields.emplace_back("redoSteps", std::to_string(studio->history().redoSteps()));
  // Runs after the step counts are added, so they get the prefix too.
  for (auto& [name, text] : fields) name.insert(0, kHolder);
  return fields;
}

std::optional<std::string> readRunningStudioField(const std::string& holderDotField) {
  if (!holderDotField.starts_with(kHolder)) return std::nullopt;
  for (auto& [name, text] : runningStudioFields())
    if (name == holderDotField) return text;
  return std::nullopt;
}

}  // namespace vl
