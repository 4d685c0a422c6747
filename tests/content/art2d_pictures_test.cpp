// Checks of the flat pictures in the build's resources folder: they are valid
// PNG files within the size budgets, the designer's layers share one frame
// and fit together, every upper has both of its masks, and the folders the
// game loads in order hold what the scenes count on.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/image.h"

namespace {

namespace fs = std::filesystem;

// The macro has to expand to a string literal. Tests read the pictures from the build tree, so the
// resources must be generated there before they run.
const std::string kRes = std::string(VORLANTO_TEST_BINARY_DIR) + "/resources";

// Folders and files the 2D picture generator writes.
const char* const kArt2dPlaces[] = {"catagory", "items0", "items1", "items2", "items3", "items4", "items5",
                                    "mask",     "maskfoot", "Items0", "Items1", "Items3", "Box",
                                    "Promos",   "UI",     "Shoe2D", "3D/UI_new"};

// Pixels are stored row by row, four bytes each, with alpha last. At width 512, pixel (2, 1)
// starts at byte (512 + 2) * 4 = 2056 and its alpha is byte 2059. w stays 0 until a decode
// succeeds, which is what ok() tests. alpha() and px() do no bounds check, so callers keep x and y
// inside the picture.
struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  bool ok() const { return w > 0; }
  int alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
  const uint8_t* px(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// A picture's whole canvas, as the game's readers of pixels get it.
Image load(const std::string& path) {
  Image img;
  vl::gfx::Image whole = vl::gfx::loadImage(path);
  if (!whole.isValid()) return img;
  img.w = whole.width;
  img.h = whole.height;
  img.rgba = std::move(whole.rgba);
  return img;
}

// Searches subfolders too and returns full paths. A folder that does not exist gives an empty
// list, so callers that need files assert on the count.
std::vector<std::string> pngsUnder(const std::string& rel) {
  std::vector<std::string> out;
  fs::path dir = fs::path(kRes) / rel;
  if (!fs::exists(dir)) return out;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".png") out.push_back(e.path().string());
  // Directory iteration has no defined order; sorting makes the results repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> art2dPngs() {
  std::vector<std::string> all;
  for (const char* p : kArt2dPlaces) {
    auto v = pngsUnder(p);
    all.insert(all.end(), v.begin(), v.end());
  }
  // Pattern.png lies directly in the resources root, which none of the listed folders covers.
  if (fs::exists(kRes + "/Pattern.png")) all.push_back(kRes + "/Pattern.png");
  return all;
}

// Picture names of a folder in the order the game loads them (by name).
std::vector<std::string> names(const std::string& rel) {
  std::vector<std::string> out;
  // pngsUnder also returns files from subfolders; the parent test keeps only those directly in
  // rel.
  for (const std::string& p : pngsUnder(rel))
    if (fs::path(p).parent_path() == fs::path(kRes) / rel) out.push_back(fs::path(p).stem().string());
  // Sorting again matters because removing ".png" can change the order: "a-b.png" sorts before
  // "a.png", but "a" sorts before "a-b". This is text order, so "10" comes before "2".
  std::sort(out.begin(), out.end());
  return out;
}

// Both pictures must share one frame, since b is read at a's coordinates. Alpha above 128 counts
// as solid, so faint antialiased edges do not make an overlap.
bool overlaps(const Image& a, const Image& b) {
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (a.alpha(x, y) > 128 && b.alpha(x, y) > 128) return true;
  return false;
}

// Row 0 is the top, so the scan starts at the last row and the first hit is the lowest solid
// pixel. A picture without one gives -1.
int lowestOpaqueRow(const Image& a) {
  for (int y = a.h - 1; y >= 0; --y)
    for (int x = 0; x < a.w; ++x)
      if (a.alpha(x, y) > 128) return y;
  return -1;
}

TEST(Art2dPictures, EveryPictureIsValidPngWithinBudget) {
  auto all = art2dPngs();
  ASSERT_GT(all.size(), 200u) << "the 2D pictures have not been generated into " << kRes;
  uintmax_t total = 0;
  for (const std::string& p : all) {
    Image img = load(p);
    ASSERT_TRUE(img.ok()) << p << " does not decode";
    EXPECT_LE(img.w, 1024) << p;
    EXPECT_LE(img.h, 1024) << p;
    total += fs::file_size(p);
  }
  // 2.5 * 1024 * 1024 = 2,621,440 bytes, summed over the files as stored on disk.
  EXPECT_LE(total, 2'621'440u) << "the 2D pictures outgrow their 2.5 MiB share of the resources";
}

TEST(Art2dPictures, PassPngcheck) {
  if (std::system("command -v pngcheck >/dev/null 2>&1") != 0) GTEST_SKIP() << "pngcheck is not installed";
  auto all = art2dPngs();
  ASSERT_FALSE(all.empty());
  // Files go to pngcheck in batches of 40, which keeps each command line short. With 205 files
  // there are six runs, the last with five.
  for (size_t i = 0; i < all.size(); i += 40) {
    std::string cmd = "pngcheck -q";
    for (size_t k = i; k < std::min(all.size(), i + 40); ++k) cmd += " '" + all[k] + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((cmd + " 2>&1").c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
    // release() takes the pipe away from the unique_ptr, so it is closed once here and its exit
    // status can be read. The output has been read to its end before that.
    int status = pclose(pipe.release());
    EXPECT_EQ(status, 0) << out;
  }
}

// The 2D rooms' sprites are stored as what they draw and one clear pixel
// round it (where the canvas goes on), so the game decodes only that.
TEST(Art2dPictures, RoomSpritesAreStoredAsWhatTheyDraw) {
  int cropped = 0;
  int pictures = 0;
  for (const char* f : {"items0", "items1", "items2", "items3", "items4", "items5", "Items0", "Items1", "Items3",
                        "mask", "maskfoot", "Shoe2D", "Box", "UI/Store/Customer", "UI/Store/SalesGirl"})
    for (const std::string& p : pngsUnder(f)) {
      const vl::gfx::PlacedImage placed = vl::gfx::loadPlacedImage(p);
      ASSERT_TRUE(placed.pixels.isValid()) << p;
      ++pictures;
      if (!placed.cropped()) continue;
      ++cropped;
      const vl::gfx::Image& px = placed.pixels;
      // Clear black is what the crop leaves out; a clear pixel of another
      // colour still blends into its neighbours when sampled.
      vl::gfx::PixelRect drawn{px.width, px.height, 0, 0};
      int right = -1, bottom = -1;
      for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
          if (px.pixel(x, y) != vl::gfx::Rgba8{}) {
            drawn.x = std::min(drawn.x, x), drawn.y = std::min(drawn.y, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
          }
      drawn.width = right - drawn.x + 1;
      drawn.height = bottom - drawn.y + 1;
      // One clear pixel each side where the canvas goes on past the drawing.
      const int left = placed.x + drawn.x, top = placed.y + drawn.y;
      EXPECT_EQ(drawn.x, left > 0 ? 1 : 0) << p;
      EXPECT_EQ(drawn.y, top > 0 ? 1 : 0) << p;
      EXPECT_EQ(px.width - drawn.x - drawn.width, left + drawn.width < placed.canvasWidth ? 1 : 0) << p;
      EXPECT_EQ(px.height - drawn.y - drawn.height, top + drawn.height < placed.canvasHeight ? 1 : 0) << p;
    }
  EXPECT_GT(cropped, pictures * 8 / 10) << "the rooms' sprites are stored whole";
}

// Every layer of the designer's shoe is stacked at one position, so they must
// share one frame size.
TEST(Art2dPictures, ShoeLayersShareOneFrame) {
  std::vector<std::string> layers;
  for (const char* f : {"items0", "items1", "items3", "mask", "maskfoot"})
    for (const std::string& p : pngsUnder(f)) layers.push_back(p);
  layers.push_back(kRes + "/Shoe2D/Sole.png");
  layers.push_back(kRes + "/Shoe2D/Foot.png");
  for (const std::string& p : layers) {
    Image img = load(p);
    ASSERT_TRUE(img.ok()) << p;
    EXPECT_EQ(img.w, 512) << p;
    EXPECT_EQ(img.h, 512) << p;
  }
}

// A mask picture is white where its upper is; the foot mask only takes away.
TEST(Art2dPictures, EveryUpperHasBothMasksInsideItsSilhouette) {
  auto uppers = names("items0");
  ASSERT_GE(uppers.size(), 6u);
  EXPECT_NE(std::find(uppers.begin(), uppers.end(), "03"), uppers.end()) << "the upper shown first is named 03";
  for (const std::string& n : uppers) {
    Image up = load(kRes + "/items0/" + n + ".png");
    Image m = load(kRes + "/mask/" + n + ".png");
    Image mf = load(kRes + "/maskfoot/" + n + ".png");
    ASSERT_TRUE(m.ok()) << "mask/" << n << " is missing";
    ASSERT_TRUE(mf.ok()) << "maskfoot/" << n << " is missing";
    // The loop below reads all three pictures at the upper's coordinates, so the widths have to
    // agree first.
    ASSERT_EQ(m.w, up.w);
    ASSERT_EQ(mf.w, up.w);
    int covered = 0, outside = 0, footExtra = 0, tinted = 0;
    for (int y = 0; y < up.h; ++y)
      for (int x = 0; x < up.w; ++x) {
        int a = m.alpha(x, y);
        // Colour is checked only where the mask has some alpha; fully transparent pixels may hold
        // any colour.
        if (a > 0 && (m.px(x, y)[0] != 255 || m.px(x, y)[1] != 255 || m.px(x, y)[2] != 255)) ++tinted;
        if (a > 128) ++covered;
        // The gap between 128 and 64 leaves room for soft edges: mask alpha 200 over upper alpha
        // 100 passes, over 40 it counts as outside.
        if (a > 128 && up.alpha(x, y) < 64) ++outside;
        // Eight levels of slack: where the mask has 100, a foot mask of 108 passes and 109 is
        // counted.
        if (mf.alpha(x, y) > a + 8) ++footExtra;
      }
    EXPECT_EQ(tinted, 0) << "mask/" << n << " must be pure white";
    EXPECT_GT(covered, 3000) << "mask/" << n << " is nearly empty";
    EXPECT_EQ(outside, 0) << "mask/" << n << " reaches beyond its upper";
    EXPECT_EQ(footExtra, 0) << "maskfoot/" << n << " covers more than mask/" << n;
  }
}

// Uppers sit on the sole and heels hang from it down to the ground, whichever
// two are combined.
TEST(Art2dPictures, UppersAndHeelsMeetTheSole) {
  Image sole = load(kRes + "/Shoe2D/Sole.png");
  ASSERT_TRUE(sole.ok());
  // The sole's lowest solid row serves as ground level; each heel must end within two rows of it.
  int ground = lowestOpaqueRow(sole);
  for (const std::string& n : names("items0")) EXPECT_TRUE(overlaps(load(kRes + "/items0/" + n + ".png"), sole)) << "upper " << n;
  auto heels = names("items1");
  ASSERT_GE(heels.size(), 6u);
  for (const std::string& n : heels) {
    Image h = load(kRes + "/items1/" + n + ".png");
    EXPECT_TRUE(overlaps(h, sole)) << "heel " << n << " does not tuck under the sole";
    EXPECT_NEAR(lowestOpaqueRow(h), ground, 2) << "heel " << n << " does not reach the ground";
  }
}

TEST(Art2dPictures, FoldersHoldWhatTheScenesCount) {
  EXPECT_EQ(names("catagory"), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  for (const char* f : {"items2", "items3", "items4", "items5", "Items0", "Items1", "Items3"})
    EXPECT_GE(names(f).size(), 6u) << f;
  // One leading entry, then body, lid and bow for each box design.
  auto box = names("Box");
  EXPECT_GE(box.size(), 13u);
  // With four designs, 13 - 1 = 12 divides by 3; a 14th picture would leave an incomplete design
  // and fail.
  EXPECT_EQ((box.size() - 1) % 3, 0u);
  for (int n = 0; n < 32; ++n) EXPECT_TRUE(fs::exists(kRes + "/Promos/" + std::to_string(n) + "Ad.png")) << n;
  for (const char* p : {"3D/UI_new/Main1_23", "3D/UI_new/Main1_24", "Pattern", "Shoe2D/Foot"})
    EXPECT_TRUE(fs::exists(kRes + "/" + p + ".png")) << p;
}

// The tile repeats without a visible seam: the step across its edges is no
// bigger than the steps inside it.
TEST(Art2dPictures, PatternTileIsSeamless) {
  Image t = load(kRes + "/Pattern.png");
  ASSERT_TRUE(t.ok());
  // Sums the differences of all four channels and averages them over the column's height. The
  // bytes are promoted to int before the subtraction, so a negative difference does not wrap.
  auto colStep = [&](int a, int b) {
    double d = 0;
    for (int y = 0; y < t.h; ++y)
      for (int c = 0; c < 4; ++c) d += std::abs(t.px(a, y)[c] - t.px(b, y)[c]);
    return d / t.h;
  };
  auto rowStep = [&](int a, int b) {
    double d = 0;
    for (int x = 0; x < t.w; ++x)
      for (int c = 0; c < 4; ++c) d += std::abs(t.px(x, a)[c] - t.px(x, b)[c]);
    return d / t.w;
  };
  double cols = 0, rows = 0;
  for (int i = 0; i + 1 < t.w; ++i) cols += colStep(i, i + 1);
  for (int i = 0; i + 1 < t.h; ++i) rows += rowStep(i, i + 1);
  cols /= t.w - 1;
  rows /= t.h - 1;
  // The edge may step up to three times the average inner step plus 2: an average of 4 allows 14.
  // The constant keeps a nearly flat tile, whose average is close to 0, from failing on a tiny
  // difference.
  EXPECT_LE(colStep(t.w - 1, 0), 3 * cols + 2);
  EXPECT_LE(rowStep(t.h - 1, 0), 3 * rows + 2);
}

}  // namespace
