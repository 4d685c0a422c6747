// gen_thumbnails <resources> [--sheets OUTDIR]: draws the studio's menu
// pictures from the generated models on the CPU (no GL, the same bytes on
// every machine). With --sheets it writes contact sheets of every model and
// every picture folder into OUTDIR instead, for looking the content over,
// with the game's own renderer off screen (SDL's offscreen video driver, so
// no display is needed).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "thumbnails/contact_sheets.h"
#include "thumbnails/menu_pictures.h"
#include "thumbnails/shots.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_thumbnails <resources-dir> [--sheets OUTDIR]\n");
    return 2;
  }
  const std::string res = argv[1];
  const auto started = std::chrono::steady_clock::now();
  if (argc >= 4 && std::string(argv[2]) == "--sheets") {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    vl::thumbs::Gpu gpu;
    if (!gpu.open()) return 1;
    const int sheets = vl::thumbs::writeContactSheets(gpu, res, argv[3]);
    if (sheets < 0) return 1;
    std::printf("contact sheets: %d in %s\n", sheets, argv[3]);
    return 0;
  }
  const int pictures = vl::thumbs::writeMenuPictures(res);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (pictures < 0) return 1;
  std::printf("gen_thumbnails: %d menu pictures in %.1f s\n", pictures, seconds);
  return 0;
}
