// gen_art2d: draws every flat picture of the game into the resources folder.
//
//   gen_art2d <resources-dir>                 write all pictures
//   gen_art2d <dir> --sheet <file.png>        also write contact sheets
//                                             (<file>-1.png, -2.png, ...)
//   gen_art2d <dir> --preview <file.png>      stacked designer shoes
//   gen_art2d <dir> --only <prefix>           only paths starting with prefix
//   gen_art2d <dir> --list                    print path and description
//
// Pictures are independent, so they are drawn on several threads; each one
// is deterministic, so the output does not depend on the thread count.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "art.h"
#include "style.h"

using namespace vl::art2d;

namespace {

// One slot per picture at the same index as the catalogue. The worker that claimed the index fills
// it, and the main thread reads it after the join. thumb is set only when a sheet was asked for
// and the picture was written.
struct Result {
  size_t bytes = 0;
  Canvas thumb;
  int w = 0, h = 0;
  bool ok = false;
};

// The scale is capped at 1, so small pictures keep their size. 512x256 with box 188 gives k =
// 0.367 and 188x94. The lower limit of 1 keeps a very thin picture from losing a side.
Canvas thumbnail(const Canvas& c, int box) {
  float k = std::min(1.0f, std::min(static_cast<float>(box) / c.width(), static_cast<float>(box) / c.height()));
  int w = std::max(1, static_cast<int>(c.width() * k)), h = std::max(1, static_cast<int>(c.height() * k));
  return resized(c, w, h);
}

void writeSheets(const std::string& base, const Catalogue& cat, const std::vector<Result>& res) {
  const int cell = 200, label = 30, cols = 8, rows = 6, per = cols * rows;
  std::string stem = base;
  // "out.png" becomes "out", so the pages are out-1.png, out-2.png and so on.
  if (stem.size() > 4 && stem.substr(stem.size() - 4) == ".png") stem.resize(stem.size() - 4);
  // Rounds up: 100 pictures need (100 + 47) / 48 = 3 pages, and an empty catalogue needs none.
  int pages = static_cast<int>((cat.size() + per - 1) / per);
  for (int page = 0; page < pages; ++page) {
    Canvas sheet(cols * cell, rows * (cell + label));
    sheet.clear(hex(0x303040));
    for (int i = 0; i < per; ++i) {
      size_t idx = static_cast<size_t>(page) * per + i;
      if (idx >= cat.size()) break;
      int cx = (i % cols) * cell, cy = (i / cols) * (cell + label);
      // Checkerboard shows transparency.
      for (int y = 0; y < cell - 8; y += 12)
        for (int x = 0; x < cell - 8; x += 12) {
          Path sq;
          sq.rect(cx + 4 + x, cy + 4 + y, std::min(12, cell - 8 - x), std::min(12, cell - 8 - y));
          sheet.fill(sq, ((x + y) / 12) % 2 ? hex(0xd8d8e0) : hex(0xf4f4f8));
        }
      const Canvas& t = res[idx].thumb;
      // Without a valid thumbnail the cell keeps its bare checkerboard, while the label below is
      // still drawn.
      if (t.valid()) sheet.draw(t, cx + (cell - t.width()) / 2, cy + (cell - t.height()) / 2);
      LabelStyle st;
      st.size = 13;
      st.font = &fonts().body;
      st.fill = Paint::solid(pal::white);
      st.maxWidth = cell - 6;
      char dims[64];
      std::snprintf(dims, sizeof dims, " %dx%d %.1fk", res[idx].w, res[idx].h, res[idx].bytes / 1024.0);
      drawLabel(sheet, cat[idx].path, cx + cell / 2.0f, cy + cell + 6, st);
      st.fill = Paint::solid(hex(0xb0b0c8));
      st.size = 11;
      drawLabel(sheet, dims, cx + cell / 2.0f, cy + cell + 20, st);
    }
    std::string file = stem + "-" + std::to_string(page + 1) + ".png";
    writePng(file, sheet);
    std::printf("sheet %s\n", file.c_str());
  }
}

// The 2D rooms' pictures drawn as sprites, images and masks only, on
// canvases they mostly leave transparent: the shoe's layers, masks and menu
// copies, and the store's people and shoe boxes. They are stored cropped.
bool cropsToDrawn(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().filename().string();
  for (const char* f : {"mask", "maskfoot", "Shoe2D", "Customer", "SalesGirl", "Box"})
    if (folder == f) return true;
  return folder.size() == 6 && (folder.starts_with("items") || folder.starts_with("Items"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_art2d <resources-dir> [--sheet f.png] [--preview f.png] [--only prefix] [--list]\n");
    return 2;
  }
  std::string outDir = argv[1], sheet, preview, only;
  bool list = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--sheet" && i + 1 < argc) sheet = argv[++i];
    else if (a == "--preview" && i + 1 < argc) preview = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else if (a == "--list") list = true;
  }
  auto t0 = std::chrono::steady_clock::now();
  Catalogue all;
  addShoePictures(all);
  addDecorationPictures(all);
  addStorePictures(all);
  addUiPictures(all);
  addPromoPictures(all);
  addAppIconPictures(all);
  std::set<std::string> seen;
  for (const Picture& p : all)
    if (!seen.insert(p.path).second) {
      std::fprintf(stderr, "gen_art2d: %s is drawn twice\n", p.path.c_str());
      return 1;
    }
  if (list) {
    for (const Picture& p : all) std::printf("%s.png\t%s\n", p.path.c_str(), p.what.c_str());
    return 0;
  }
  Catalogue cat;
  for (Picture& p : all)
    if (only.empty() || p.path.rfind(only, 0) == 0) cat.push_back(std::move(p));

  (void)fonts();  // load the faces once before the threads start
  std::vector<Result> res(cat.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex logLock;
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < cat.size();) {
        Canvas c = cat[i].draw();
        std::string file = outDir + "/" + cat[i].path + ".png";
        res[i].w = c.width();
        res[i].h = c.height();
        PngOptions png = cat[i].png;
        png.cropToDrawn = cropsToDrawn(cat[i].path);
        res[i].ok = writePng(file, c, png);
        if (!res[i].ok) {
          failed = true;
          std::lock_guard<std::mutex> g(logLock);
          std::fprintf(stderr, "gen_art2d: could not write %s\n", file.c_str());
          continue;
        }
        std::error_code ec;
        res[i].bytes = std::filesystem::file_size(file, ec);
        if (!sheet.empty()) res[i].thumb = thumbnail(c, 188);
      }
    });
  for (auto& th : pool) th.join();
  size_t total = 0;
  for (const Result& r : res) total += r.bytes;
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("gen_art2d: %zu pictures, %.1f KiB, %.2f s\n", cat.size(), total / 1024.0, secs);
  if (!sheet.empty()) writeSheets(sheet, cat, res);
  if (!preview.empty()) writePng(preview, shoePreviewSheet());
  return failed ? 1 : 0;
}
