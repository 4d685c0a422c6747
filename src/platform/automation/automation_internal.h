#pragma once
// Inside the automation driver: the script's words, parsing, object lookup
// and the JSON writer shared by the dump.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/automation.h"

namespace vl {
class GameObject;
}

namespace vl::automation {

struct Word {
  std::string text;
  bool quoted = false;
};

// Splits one line into words; a comment ends it. `error` is set for an
// unterminated quote or a bad escape.
std::vector<Word> splitWords(std::string_view line, std::string& error);

// One line into a command; nullopt for a blank or comment line. `error`
// (without the file and line) is set when the line is bad.
std::optional<ScriptCommand> parseLine(std::string_view line, int lineNumber, std::string& error);

// The object at a script path in the running scene, else the persistent one.
GameObject* findObject(std::string_view path);

// Where a tap on the object lands, in screen pixels; nullopt with `why` set
// when it cannot be seen (no main camera, behind it).
std::optional<Vec2> tapPoint(const GameObject& object, std::string& why);

// What a press at `pixels` reaches, as the input layer finds it: the UI's
// top-most raycast target, else the object of the 3D shape under it; nullptr
// when nothing takes it.
GameObject* pressTaker(Vec2 pixels);

// The text an object shows (ui::Text or 3D text), else the first below it.
std::optional<std::string> shownText(const GameObject& object);

// Compares two picture files as expect-same-picture does: empty when they
// match within `tolerance`, else what differs ("640 of 921600 pixels differ,
// at most 37, first at (12, 80)"; "a.png cannot be read").
std::string pictureDifference(const std::string& a, const std::string& b, int tolerance);
// Both files decode as pictures.
bool picturesReadable(const std::string& a, const std::string& b);

// Checks the pictures in the Pictures folder whose names match `pattern` as
// expect-saved-picture does: empty when there is one at least and each is a
// width x height picture (with `opaqueAt`: clear corners and an opaque pixel
// there, from the top left), else what is wrong ("no picture matches",
// "a.png is 1024x1024").
std::string savedPictureProblem(const std::string& pattern, int width, int height,
                                std::optional<std::pair<int, int>> opaqueAt);

// A JSON string literal, quotes included.
std::string jsonString(std::string_view text);
// A JSON number ("null" for NaN and infinities).
std::string jsonNumber(double value);

}  // namespace vl::automation
