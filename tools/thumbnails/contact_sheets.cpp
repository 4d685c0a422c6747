/*
 * Renders labelled PNG sheets of the models and pictures found under a resource folder. The entry
 * point at the end sets up lights and font path, then calls one builder per sheet or group of
 * sheets. A builder loads its files, draws each cell off screen with the shared renderer, blends
 * the pixels read back into a plain CPU image and saves that. Each label opens and closes a
 * renderer frame of its own, so nothing here may draw a label while another frame is open. The
 * builders return how many files were saved, and the sum is the final result.
 */
#include "thumbnails/contact_sheets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/font.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "thumbnails/menu_pictures.h"

namespace vl::thumbs {

namespace fs = std::filesystem;

namespace {

constexpr int kCell = 220;
constexpr int kLabel = 26;

// Has to be set before the first label is drawn, because the font is loaded from this path on
// demand.
std::string gFontFile;
const std::string& fontFile() { return gFontFile; }

// One world unit per pixel of `target`, origin at its centre, looking along +Z.
gfx::Camera pixelCamera(const gfx::RenderTarget& target) {
  gfx::Camera cam;
  // The plane z = 0 is moved to 500 and then mirrored to -500, about the middle of the clip range
  // 0.1 to 1000, so flat drawings at z = 0 are never clipped.
  cam.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::translate(glm::mat4(1), glm::vec3(0, 0, 500));
  cam.projection.orthographic = true;
  // Half the height, because the orthographic size is measured from the centre: a target 26 pixels
  // high spans -13 to 13.
  cam.projection.orthoSize = target.height() * 0.5f;
  cam.projection.nearClip = 0.1f;
  cam.projection.farClip = 1000;
  cam.clearColor = {0, 0, 0, 0};
  // The camera keeps only a pointer, so the target must outlive every use of the returned camera.
  cam.target = &target;
  return cam;
}

// A CPU image that cells are composed into; it starts filled with an opaque ground colour in every
// builder here, so saved sheets have no see-through areas.
struct Sheet {
  gfx::Image image;
  Sheet(int w, int h, gfx::Rgba8 ground) : image(gfx::makeImage(w, h, ground)) {}

  // Blends the source over the sheet using unpremultiplied alpha, and drops pixels that fall
  // outside the sheet. A source value of 200 at alpha 128 over 100 gives 200 * 0.502 + 100 *
  // 0.498, rounded to 150. The sheet's alpha only ever rises, to the larger of the two.
  void paste(const gfx::Image& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x) {
        const int tx = x0 + x, ty = y0 + y;
        if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) continue;
        const uint8_t* s = &src.rgba[(size_t(y) * src.width + x) * 4];
        uint8_t* d = &image.rgba[(size_t(ty) * image.width + tx) * 4];
        const float a = s[3] / 255.0f;
        for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::lround(s[c] * a + d[c] * (1 - a)));
        d[3] = uint8_t(std::max<int>(d[3], s[3]));
      }
  }

  // Names are set with the game's font and text path, like any label.
  void label(Gpu& gpu, const std::string& text, int x, int y, int width) {
    // One font serves all sheets. Once it has loaded, a later change of path has no effect; while
    // loading fails, each call tries again and leaves its label band blank.
    static gfx::Font font;
    if (!font.isValid()) font = gfx::Font::load(fontFile(), 36);
    if (!font.isValid()) return;
    gfx::RenderTarget target = gfx::RenderTarget::load(width, kLabel);
    gfx::Camera cam = pixelCamera(target);
    gfx::TextLayoutOptions options;
    options.fontSize = 17;
    options.hAlign = gfx::HAlign::left;
    options.vAlign = gfx::VAlign::middle;
    options.wrap = false;
    const gfx::TextLayout layout = gfx::layoutText(font, text, options);
    gfx::TextDraw draw;
    draw.font = &font;
    draw.layout = &layout;
    // The origin is the centre of the band, so half the width is taken off to reach the left edge,
    // plus 4 pixels of margin: a 220 pixel label starts at -106.
    draw.transform = glm::translate(glm::mat4(1), glm::vec3(-width * 0.5f + 4, 0, 0));
    draw.color = {0.29f, 0.23f, 0.40f, 1};
    gfx::Renderer& r = gpu.renderer;
    r.beginFrame({width, kLabel});
    r.beginCamera(cam);
    r.drawText(draw);
    r.endCamera();
    // The pixels are read after the camera has ended but before the frame does; spriteShot keeps
    // the same order.
    paste(r.readPixels(target), x, y);
    r.endFrame();
  }

  void checker(int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Squares of 10 pixels counted from the area's own corner, so the pattern looks the same
        // in every cell wherever it lies on the sheet.
        const bool dark = ((x / 10) + (y / 10)) % 2;
        const uint8_t v = dark ? 200 : 232;
        image.setPixel(x0 + x, y0 + y, {v, v, uint8_t(v + 4 > 255 ? 255 : v + 4), 255});
      }
  }

  bool save(const std::string& path) const { return gfx::savePng(image, path); }
};

struct Cell {
  std::vector<const Model*> models;  // drawn together
  View view;
};

// Moves the pieces out of the given models instead of copying them. The sources must not be drawn
// or counted afterwards, so callers take their own shots and triangle counts first.
Model merge(std::vector<Model*> parts) {
  Model out;
  for (Model* m : parts)
    for (Piece& p : m->pieces) out.pieces.push_back(std::move(p));
  return out;
}

std::string meshFile(const std::string& res, int k, int i) {
  return res + "/3D/Meshes/" + std::to_string(k) + "/" + std::to_string(i) + ".glb";
}

// Counts upwards from 0 and stops at the first gap: with files 0, 1 and 3 the result is 2, and
// file 3 gets no row.
int countIn(const std::string& res, int k) {
  int n = 0;
  while (fs::exists(meshFile(res, k, n))) ++n;
  return n;
}

// One row: a label band and cells of the same model(s) from several views.
void row(Gpu& gpu, Sheet& sheet, int y, const std::string& text, const Model& m, const std::vector<View>& views) {
  sheet.label(gpu, text, 0, y, kCell * int(views.size()));
  for (size_t v = 0; v < views.size(); ++v) {
    gfx::Image shot = shoot(gpu, m, views[v], kCell, kCell, 2);
    sheet.paste(shot, int(v) * kCell, y + kLabel);
  }
}

const std::vector<View> kAround = {{55, 18}, {90, 5}, {30, 22}, {-150, 20}, {90, 80}};

int partSheets(Gpu& gpu, const std::string& res, const std::string& out) {
  static const char* names[] = {"back and upper", "heel", "front", "sole"};
  int written = 0;
  for (int k = 0; k < 4; ++k) {
    const int n = countIn(res, k);
    // The first two views show the part alone; the other five show it on the whole shoe.
    const std::vector<View> views = {{55, 18}, {-125, 18}, {55, 18}, {90, 5}, {30, 22}, {-150, 20}, {90, 80}};
    Sheet sheet(kCell * int(views.size()), n * (kCell + kLabel), {236, 236, 242, 255});
    for (int i = 0; i < n; ++i) {
      Model part = loadModel(meshFile(res, k, i));
      const int y = i * (kCell + kLabel);
      std::string text = "3D/Meshes/" + std::to_string(k) + "/" + std::to_string(i) + "  (" + names[k] + ", " +
                         std::to_string(part.triangles()) + " triangles; alone, then on the grey shoe in rose)";
      sheet.label(gpu, text, 0, y, sheet.image.width);
      // These shots come before the tint and the merge below, while the part still has its own
      // colours and pieces.
      for (int v = 0; v < 2; ++v) sheet.paste(shoot(gpu, part, views[v], kCell, kCell, 2), v * kCell, y + kLabel);
      std::vector<Model> others;
      // The other three parts are loaded again for each row because merge empties them. Number 0
      // of each kind completes the shoe.
      for (int o = 0; o < 4; ++o)
        if (o != k) others.push_back(loadModel(meshFile(res, o, 0)));
      for (Piece& p : part.pieces) p.material.color = {0.95f, 0.56f, 0.70f, 1};
      std::vector<Model*> all = {&part};
      for (Model& o : others) all.push_back(&o);
      Model shoe = merge(all);
      for (size_t v = 2; v < views.size(); ++v)
        sheet.paste(shoot(gpu, shoe, views[v], kCell, kCell, 2), int(v) * kCell, y + kLabel);
    }
    written += sheet.save(out + "/part" + std::to_string(k) + ".png");
  }
  return written;
}

// Models listed by their resource path, each in a row around it.
int modelSheet(Gpu& gpu, const std::string& res, const std::vector<std::string>& paths, const std::string& file,
               const std::vector<View>& views, bool faces = false) {
  // With faces on, each model takes two rows: one as loaded, one with the morph weights set.
  int rows = int(paths.size()) * (faces ? 2 : 1);
  Sheet sheet(kCell * int(views.size()), rows * (kCell + kLabel), {236, 236, 242, 255});
  int y = 0;
  for (const std::string& path : paths) {
    Model m = loadModel(res + "/" + path + ".glb");
    row(gpu, sheet, y, path + "  (" + std::to_string(m.triangles()) + " triangles)", m, views);
    y += kCell + kLabel;
    if (faces) {
      // Blink and open mouth, as the animation sets them.
      for (Piece& p : m.pieces) {
        for (const char* t : {"EyesClosed", "MouthOpen"}) {
          // A piece without the named morph target yields a negative index and is left as it is.
          // The weights stay on the model, so the plain row has to be drawn first.
          const int idx = p.mesh.morphTargetIndex(t);
          if (idx >= 0) p.mesh.setMorphWeight(idx, 1.0f);
        }
      }
      row(gpu, sheet, y, path + " with EyesClosed and MouthOpen at full weight", m, views);
      y += kCell + kLabel;
    }
  }
  return sheet.save(file) ? 1 : 0;
}

// A picture through the renderer's sprite path, fitted into a cell.
gfx::Image spriteShot(Gpu& gpu, const gfx::Image& picture, int w, int h) {
  gfx::RenderTarget target = gfx::RenderTarget::load(w, h);
  gfx::Texture texture = gfx::Texture::load(picture, {gfx::TextureFilter::linear, true});
  gfx::Camera cam = pixelCamera(target);
  // The smaller ratio keeps the whole picture visible with at least 4 pixels free on each side. In
  // a 166 pixel cell, a 316x158 picture gets scale 0.5 and is drawn 158x79; smaller pictures are
  // enlarged. The caller must pass a valid picture, since its size is the divisor.
  const float scale = std::min(float(w - 8) / picture.width, float(h - 8) / picture.height);
  const float sw = picture.width * scale, sh = picture.height * scale;
  gfx::Sprite s;
  s.texture = &texture;
  s.rect = {-sw * 0.5f, -sh * 0.5f, sw, sh};
  gfx::Renderer& r = gpu.renderer;
  r.beginFrame({w, h});
  r.beginCamera(cam);
  r.drawSprite(s);
  r.endCamera();
  gfx::Image shot = r.readPixels(target);
  r.endFrame();
  return shot;
}

int pictureSheets(Gpu& gpu, const std::string& res, const std::string& out) {
  // Keyed by folder relative to the resources, so sheets are made in name order. A folder enters
  // the map only with its first picture, which keeps the column count below at 1 or more.
  std::map<std::string, std::vector<fs::path>> folders;
  for (const auto& e : fs::recursive_directory_iterator(res))
    if (e.is_regular_file() && e.path().extension() == ".png")
      folders[fs::relative(e.path().parent_path(), res).string()].push_back(e.path());
  int written = 0;
  constexpr int kPic = 170, kCols = 8;
  for (auto& [folder, files] : folders) {
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
      const std::string x = a.stem().string(), y = b.stem().string();
      const bool nx = !x.empty() && std::all_of(x.begin(), x.end(), ::isdigit);
      const bool ny = !y.empty() && std::all_of(y.begin(), y.end(), ::isdigit);
      if (nx && ny) return std::stoi(x) < std::stoi(y);
      return x < y;
    });
    const int cols = std::min<int>(kCols, int(files.size()));
    // Rounds up so a part-filled last row still gets space: 17 files in 8 columns need (17 + 7) /
    // 8 = 3 rows.
    const int rows = (int(files.size()) + cols - 1) / cols;
    // The minimum width leaves room for the heading when a folder has only one or two pictures,
    // whose cells would span 170 or 340 pixels.
    Sheet sheet(std::max(cols * kPic, 400), kLabel + rows * (kPic + kLabel), {246, 244, 250, 255});
    sheet.label(gpu, folder + "  (" + std::to_string(files.size()) + " pictures)", 0, 0, sheet.image.width);
    for (size_t i = 0; i < files.size(); ++i) {
      const int x = int(i % cols) * kPic, y = kLabel + int(i / cols) * (kPic + kLabel);
      gfx::Image pic = gfx::loadImage(files[i].string());
      // Drawn before the picture so that its transparent areas show the squares; a picture that
      // fails to load leaves just the pattern and its label.
      sheet.checker(x + 2, y + 2, kPic - 4, kPic - 4);
      if (pic.isValid()) sheet.paste(spriteShot(gpu, pic, kPic - 4, kPic - 4), x + 2, y + 2);
      sheet.label(gpu, files[i].stem().string() + " " + std::to_string(pic.width) + "x" + std::to_string(pic.height), x,
                  y + kPic, kPic);
    }
    std::string name = folder == "." ? "top" : folder;  // pictures directly in resources/, such as "Pattern"
    // Slashes would otherwise point the output into subfolders that are not created here.
    std::replace(name.begin(), name.end(), '/', '_');
    written += sheet.save(out + "/pictures_" + name + ".png");
  }
  return written;
}

// The rack shoe as the shop shows it after a tap: the grey starting shoe in
// its holders (scale 6, as the rack fills them) and the price tag shown.
int rackShoeSheet(Gpu& gpu, const std::string& res, const std::string& file) {
  Sheet sheet(kCell * int(kAround.size()), kCell + 2 * kLabel, {236, 236, 242, 255});
  // Used just for the triangle count in the lower label; the second load is the one that gets
  // drawn.
  Model empty = loadModel(res + "/3D/Prefabs/Shop_Prefab/0.glb");
  Model rack = loadModel(res + "/3D/Prefabs/Shop_Prefab/0.glb", true);
  for (int k = 0; k < 4; ++k) {
    Model part = loadModel(meshFile(res, k, 0));
    for (Piece& p : part.pieces) {
      // The scale is applied on the left, after the piece's own transform, so offsets grow with
      // the shape: a piece placed at 0.1 ends up at 0.6 and the parts stay fitted together.
      p.world = glm::scale(glm::mat4(1), glm::vec3(6)) * p.world;
      rack.pieces.push_back(std::move(p));
    }
  }
  row(gpu, sheet, 0, "3D/Prefabs/Shop_Prefab/0 with the grey shoe in its holders and the price tag shown", rack, kAround);
  sheet.label(gpu, "3D/Prefabs/Shop_Prefab/0 as written: " + std::to_string(empty.triangles()) +
                       " triangles, all in the price tag (scale 0 until a tap)", 0, kCell + kLabel, sheet.image.width);
  return sheet.save(file) ? 1 : 0;
}

// Returns paths relative to the resources and without extension, the form modelSheet expects.
// Numbering must run from 0 without gaps, as the first missing file ends the list.
std::vector<std::string> numbered(const std::string& res, const std::string& folder) {
  std::vector<std::string> out;
  for (int i = 0; fs::exists(res + "/" + folder + "/" + std::to_string(i) + ".glb"); ++i)
    out.push_back(folder + "/" + std::to_string(i));
  return out;
}

}  // namespace

int writeContactSheets(Gpu& gpu, const std::string& res, const std::string& out) {
  // A failure here does not stop the run; it shows up as a lower count when the sheets cannot be
  // saved.
  std::error_code ec;
  fs::create_directories(out, ec);
  // Replaces whatever lighting the renderer had, and it is not restored on return.
  gpu.renderer.lighting() = gfx::Lighting{};  // the game's own lights
  gFontFile = res + "/fonts/Quicksand-Bold.ttf";
  int n = partSheets(gpu, res, out);
  n += modelSheet(gpu, res, numbered(res, "3D/Meshes/5"), out + "/diamonds.png", {{20, 38}, {0, 0}, {0, 89}});
  n += modelSheet(gpu, res, numbered(res, "3D/HomeShoe"), out + "/homeshoes.png", kAround);
  n += rackShoeSheet(gpu, res, out + "/rackshoe.png");
  std::vector<std::string> sets;
  // The folder must exist, because this form of the iterator throws when it cannot open it.
  for (const auto& e : fs::recursive_directory_iterator(res + "/3D/Sets"))
    if (e.path().extension() == ".glb") sets.push_back(fs::relative(e.path(), res).replace_extension().string());
  // Directory order is unspecified, so sorting keeps the rows in the same place from run to run.
  std::sort(sets.begin(), sets.end());
  n += modelSheet(gpu, res, sets, out + "/sets.png", {{35, 20}, {0, 5}, {90, 10}, {0, 75}});
  n += modelSheet(gpu, res, {"3D/Characters/Shopkeeper", "3D/Characters/Customer"}, out + "/characters.png",
                  {{0, 5}, {35, 10}, {90, 5}, {180, 5}}, true);
  n += pictureSheets(gpu, res, out);
  return n;
}

}  // namespace vl::thumbs
