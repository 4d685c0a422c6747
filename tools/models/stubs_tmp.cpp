/*
 * Supplies a buildCharacters that returns an empty list.
 */
#include "models/catalogue.h"
namespace vl::tools::models {
std::vector<Named> buildCharacters() { return {}; }
}
