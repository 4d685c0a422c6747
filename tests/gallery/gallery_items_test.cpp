// The gallery's order: pictures as the ring wrote them, newest first, with
// strays after them; designs by store index, newest first; export names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/gallery_items.h"

namespace vl {
namespace {

using Names = std::vector<std::string>;

// The counter names the slot the next save would take, so the newest picture sits one below it and
// the order runs downward, wrapping from 0 to 8. With counter 2 and a full ring that gives 1, 0,
// then 8 down to 2.
TEST(GalleryItems, PicturesComeNewestFirstRoundTheRing) {
  struct Case {
    const char* what;
    Names files;  // as the folder lists them
    // A value outside the ring, such as 42 or -3, counts as 0, which makes 8.png the newest.
    int fileName;
    Names expected;
  };
  const Case cases[] = {
      {"three saves", {"0.png", "1.png", "2.png"}, 3, {"2.png", "1.png", "0.png"}},
      {"the ring went round: 1.png was replaced last",
       {"0.png", "1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png", "8.png"},
       2,
       {"1.png", "0.png", "8.png", "7.png", "6.png", "5.png", "4.png", "3.png", "2.png"}},
      {"a sold picture leaves a gap", {"0.png", "2.png", "3.png"}, 4, {"3.png", "2.png", "0.png"}},
      {"a full ring whose counter came back to 0", {"7.png", "8.png", "0.png"}, 0, {"8.png", "7.png", "0.png"}},
      {"a counter outside the ring reads as 0", {"0.png", "8.png"}, 42, {"8.png", "0.png"}},
      {"a negative counter too", {"0.png", "8.png"}, -3, {"8.png", "0.png"}},
      {"files the ring does not name come last, in natural order",
       {"1.png", "10.png", "9x.png", "0.png"},
       2,
       {"1.png", "0.png", "9x.png", "10.png"}},
      {"nothing saved", {}, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(picturesNewestFirst(c.files, {c.fileName, c.fileName}), c.expected);
  }
}

// The input ascends by number with a gap at 1; the result is the exact reverse, and the gap is not
// filled.
TEST(GalleryItems, DesignsComeNewestFirstByStoreIndex) {
  std::vector<StoredDesign> stored(3);
  stored[0].number = 0, stored[1].number = 2, stored[2].number = 5;  // index 1 had no record
  // Marks the middle design, so the check below shows that its other fields travel with its
  // number.
  stored[1].patternNum = 7;
  const std::vector<StoredDesign> shown = designsNewestFirst(stored);
  // Stops the test here on a wrong size, since the indexing below would read past a shorter
  // vector.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].number, 5);
  EXPECT_EQ(shown[1].number, 2);
  EXPECT_EQ(shown[1].patternNum, 7) << "a design moves whole";
  EXPECT_EQ(shown[2].number, 0);
}

}  // namespace
}  // namespace vl
