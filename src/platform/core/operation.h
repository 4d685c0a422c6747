#pragma once
// Operations by name: how buttons, tween completions, delayed calls and
// animation events reach game code.
//
// A component binds its operations under the names the game's design uses
// (`bind("RateYes", [this] { RateYes(); })`). An `Action` names a target
// component, an operation and one fixed argument; calling it runs the bound
// operation. Every action can describe itself as text ("RateYes", "LoadScene
// Store"), which is what the debug log and the automation driver see.
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/ref.h"

namespace vl {

class GameObject;
class Component;

// The one argument a button or event may carry.
using Arg = std::variant<std::monostate, int, float, std::string, Ref<GameObject>>;
std::string argText(const Arg& arg);

struct Action {
  Ref<Component> target;
  std::string operation;
  Arg arg;

  // Runs the operation; false (and a log line) when the target is gone or has
  // no such operation.
  bool operator()() const;
  // "Operation" or "Operation argument".
  std::string describe() const;
  bool valid() const { return static_cast<bool>(target) && !operation.empty(); }
};

}  // namespace vl
