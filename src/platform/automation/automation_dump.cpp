/*
 * Builds the one-line JSON state dump by appending to a single string from top to bottom. With an
 * engine it writes the scene facts and then both object trees by recursion, and after that the
 * preferences and the cross-scene state, which are present in every dump. Names and texts go
 * through one escaping function, while separators are placed by hand, so each section must leave
 * the string ready for the next.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/automation/automation_internal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/preference_store.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/ui/ui.h"

namespace vl {
namespace automation {

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(ch)));
          out += buf;
        } else {
          out += ch;  // UTF-8 passes through as it is
        }
    }
  }
  return out + "\"";
}

std::string jsonNumber(double value) {
  // JSON has no NaN or infinity, so null takes their place and the line stays parseable.
  if (!std::isfinite(value)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", value);
  return buf;
}

}  // namespace automation

namespace {

using automation::jsonNumber;
using automation::jsonString;

std::string jsonVec(std::initializer_list<float> v) {
  std::string out = "[";
  // A size of 1 means only the bracket is there, so no comma goes before the first number: 1 and 2
  // give [1,2].
  for (const float f : v) out += (out.size() > 1 ? "," : "") + jsonNumber(f);
  return out + "]";
}

void writeObject(const GameObject& o, std::string& out) {
  const Vec3 p = o.transform().position();
  out += "{\"name\":" + jsonString(o.name());
  out += std::string(",\"active\":") + (o.activeSelf() ? "true" : "false");
  out += ",\"position\":" + jsonVec({p.x, p.y, p.z});
  if (ui::isUiElement(o)) {
    const Vec2 s = ui::screenCentre(o);
    out += ",\"screen\":" + jsonVec({s.x, s.y});
  }
  if (auto* t = o.getComponent<ui::Text>()) out += ",\"text\":" + jsonString(t->text);
  if (auto* b = o.getComponent<ui::Button>()) {
    out += std::string(",\"interactable\":") + (b->interactable ? "true" : "false") + ",\"actions\":[";
    bool first = true;
    for (const std::string& a : b->describeActions()) {
      out += (first ? "" : ",") + jsonString(a);
      first = false;
    }
    out += "]";
  }
  if (o.childCount() > 0) {
    out += ",\"children\":[";
    for (int i = 0; i < o.childCount(); ++i) {
      if (i) out += ",";
      writeObject(*o.children()[i], out);
    }
    out += "]";
  }
  out += "}";
}

void writeScene(const Scene& s, std::string& out) {
  out += "[";
  for (std::size_t i = 0; i < s.roots().size(); ++i) {
    if (i) out += ",";
    writeObject(*s.roots()[i], out);
  }
  out += "]";
}

// Every key of the store when it can list them; always the named ones.
template <class Store>
std::vector<std::string> keysToShow(const Store& store, std::vector<std::string> keys) {
  if constexpr (requires { store.keys(); })
    for (const auto& k : store.keys()) keys.emplace_back(k);
  // unique drops only adjacent duplicates, hence the sort; a key both stored and named would
  // otherwise appear twice.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

}  // namespace

std::string automationDump(const std::vector<std::string>& keys) {
  std::string out = "{";
  if (hasEngine()) {
    Engine& e = engine();
    out += "\"scene\":" + jsonString(e.activeScene().name());
    out += ",\"sceneIndex\":" + std::to_string(e.activeScene().buildIndex());
    out += ",\"time\":" + jsonNumber(e.time().time);
    out += ",\"frame\":" + std::to_string(e.time().frame);
    out += ",\"objects\":";
    writeScene(e.activeScene(), out);
    out += ",\"persistent\":";
    writeScene(e.persistentScene(), out);
    // This comma is valid because the preferences follow unconditionally.
    out += ",";
  }
  out += "\"preferences\":{";
  const PreferenceStore& store = preferences();
  bool first = true;
  for (const std::string& k : keysToShow(store, keys)) {
    if (!store.hasKey(k)) continue;
    // Tells integer keys from text by asking twice with different defaults: a stored 7 comes back
    // as 7 both times, while a key that is no integer yields the two defaults, which differ, and
    // is written as a string.
    const std::int32_t lo = store.getInt(k, INT32_MIN), hi = store.getInt(k, INT32_MAX);
    out += (first ? "" : ",") + jsonString(k) + ":" + (lo == hi ? std::to_string(lo) : jsonString(store.getString(k)));
    first = false;
  }
  out += "},\"state\":{";
  // With no access installed the function is empty and state stays {}.
  if (const auto& list = crossSceneAccess().list) {
    first = true;
    for (const auto& [name, value] : list()) {
      out += (first ? "" : ",") + jsonString(name) + ":" + jsonString(value);
      first = false;
    }
  }
  out += "}}";
  return out;
}

}  // namespace vl
