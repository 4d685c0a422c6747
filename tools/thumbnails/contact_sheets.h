#pragma once
// Contact sheets: every model and every picture folder of the resources drawn
// by the game's renderer into a few PNGs, with names, for looking it all over.
#include <string>

#include "thumbnails/shots.h"

namespace vl::thumbs {

// Returns the number of sheets written, or -1 on a failure to write.
int writeContactSheets(Gpu& gpu, const std::string& resources, const std::string& outDir);

}  // namespace vl::thumbs
