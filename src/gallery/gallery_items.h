#pragma once
// What the "My Designs" gallery lists, and in which order.
//
// Two sections, each newest first: the stored 3D designs (store index,
// highest first: a new design is always written after the others), then the
// saved 2D pictures in the order the save ring wrote them (the file just
// before "fileName" first, going back round the ring of nine). A mix of the
// two has no common clock in the store, so the sections stay apart rather
// than guessing an order between a record and a file.
//
// Pictures in "SavedShoes/" that the ring does not name (not 0.png to 8.png)
// still show, after the ring's, in the folder's natural order: everything
// the 2D store would sell is in the gallery.
//
// Plain functions on names and counters, no scene or file access.
#include <span>
#include <string>
#include <vector>

#include "studio2d/snapshot_ring.h"
#include "studio3d/stored_design.h"

namespace vl {

// `files` are the names in "SavedShoes/" ("3.png"), `ring` its counters as
// stored; the result holds the same names, newest first. A "fileName"
// outside the ring reads as 0 (the ring's own rule).
std::vector<std::string> picturesNewestFirst(std::span<const std::string> files, SaveRing ring);

// The designs as loadStoredDesigns gives them (index order), newest first.
std::vector<StoredDesign> designsNewestFirst(std::vector<StoredDesign> designs);

}  // namespace vl
