#include "models/catalogue.h"
namespace vl::tools::models {
int patternCount() { return 0; }
bool writePattern(int, const std::string&) { return true; }
std::vector<Named> buildSets() { return {}; }
std::vector<Named> buildCharacters() { return {}; }
}
