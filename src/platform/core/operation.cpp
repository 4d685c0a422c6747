/*
 * Turns an action into a call on its target component, and into text for display, with the weak
 * target checked at the moment of the call.
 */
#include "platform/core/operation.h"

#include <cstdio>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"

namespace vl {

std::string argText(const Arg& arg) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const {
      char buf[32];
      // %g drops trailing zeros, so 2.0 prints as "2" and 0.5 as "0.5".
      std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
      return buf;
    }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const Ref<GameObject>& v) const { return v ? v->name() : std::string("(none)"); }
  };
  return std::visit(Visitor{}, arg);
}

bool Action::operator()() const {
  Component* c = target.get();
  if (!c) {
    log::warn("Action", operation + ": its component is gone");
    return false;
  }
  return c->call(operation, arg);
}

std::string Action::describe() const {
  std::string a = argText(arg);
  // An empty string argument reads the same as no argument.
  return a.empty() ? operation : operation + " " + a;
}

}  // namespace vl
