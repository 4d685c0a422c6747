#include "shell/global_values.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace vl {

void resetCrossSceneState() {
  GlobalValues::markerClicked = false;
  GlobalValues::ModelNumber = 0;
  GlobalValues::Proceed = false;
  GlobalValues::destroyShoe = 0;
  GlobalValues::PanelCheck = false;
  GlobalValues::InventoryCheck = true;
  GlobalValues::InGameButtonsOn = false;
  GlobalValues::MainMenuanimation = false;
  GlobalValues::AtCounter = false;
  GlobalValues::CardButtons.clear();
  GlobalValues::PriceRecord.clear();
  GlobalValues::PaymentDone = false;
  GlobalValues::Price = 0;
  GlobalValues::DesignToShop = false;
  GlobalValues::diamondClick = false;
  GlobalValues::InvalidPriceEnter = false;
  GlobalValues::Done = false;
  GlobalValues::DeleteShoe = false;
  GlobalValues::shoeRack = false;
  GlobalValues::DiamondToOther = false;
  GlobalValues::Discard = false;
  GlobalValues2::D2ToHome = false;
  Global::loadedItems = 0;
  Global::colorObject = 0;
  Global::colorPanelActive = 0;
  Global::shoesMask = "03";
  Global::footActive = false;
}

namespace {

std::string text(bool v) { return v ? "true" : "false"; }
std::string text(std::int32_t v) { return std::to_string(v); }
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
  auto value = *Field;
  if (!parse(s, value)) return false;
  *Field = value;
  return true;
}

#define VL_FIELD(holder, field) \
  StateField { #holder, #field, &readField<&holder::field>, &writeField<&holder::field> }

}  // namespace

const std::vector<StateField>& crossSceneFields() {
  static const std::vector<StateField> fields = {
      VL_FIELD(GlobalValues, markerClicked),     VL_FIELD(GlobalValues, ModelNumber),
      VL_FIELD(GlobalValues, Proceed),           VL_FIELD(GlobalValues, destroyShoe),
      VL_FIELD(GlobalValues, PanelCheck),        VL_FIELD(GlobalValues, InventoryCheck),
      VL_FIELD(GlobalValues, InGameButtonsOn),   VL_FIELD(GlobalValues, MainMenuanimation),
      VL_FIELD(GlobalValues, AtCounter),         VL_FIELD(GlobalValues, CardButtons),
      VL_FIELD(GlobalValues, PriceRecord),       VL_FIELD(GlobalValues, PaymentDone),
      VL_FIELD(GlobalValues, Price),             VL_FIELD(GlobalValues, DesignToShop),
      VL_FIELD(GlobalValues, diamondClick),      VL_FIELD(GlobalValues, InvalidPriceEnter),
      VL_FIELD(GlobalValues, Done),              VL_FIELD(GlobalValues, DeleteShoe),
      VL_FIELD(GlobalValues, shoeRack),          VL_FIELD(GlobalValues, DiamondToOther),
      VL_FIELD(GlobalValues, Discard),           VL_FIELD(GlobalValues2, D2ToHome),
      VL_FIELD(Global, loadedItems),             VL_FIELD(Global, colorObject),
      VL_FIELD(Global, colorPanelActive),        VL_FIELD(Global, shoesMask),
      VL_FIELD(Global, footActive),
  };
  return fields;
}

#undef VL_FIELD

const StateField* findStateField(const std::string& holderDotField) {
  for (const auto& f : crossSceneFields())
    if (holderDotField == std::string(f.holder) + "." + f.name) return &f;
  return nullptr;
}

}  // namespace vl
