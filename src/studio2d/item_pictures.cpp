/*
 * Builds picture folders and paths from a category number; where a category has menu copies, its
 * two folders differ only in the capital letter.
 */
#include "studio2d/item_pictures.h"

namespace vl::item_pictures {
namespace {

bool hasMenuCopies(int category) { return category == kUppers || category == kHeels || category == kPatterns; }

}  // namespace

std::string layerFolder(int category) { return "items" + std::to_string(category); }

std::string menuFolder(int category) {
  // Category 3 gives "Items3", category 2 "items2".
  return hasMenuCopies(category) ? "Items" + std::to_string(category) : layerFolder(category);
}

std::string layerPath(int category, std::string_view name) { return layerFolder(category) + "/" + std::string(name); }

}  // namespace vl::item_pictures
