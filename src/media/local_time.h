#pragma once
// A moment as the player's clock shows it, in a strftime format: the share's
// dated copies and the exported pictures name their files with it.
#include <chrono>
#include <string>

namespace vl {

std::string localTimeText(std::chrono::system_clock::time_point time, const char* format);

}  // namespace vl
