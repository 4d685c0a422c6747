// gen_fonts <resources-dir>: copies the game's typefaces from the Debian font
// packages (fonts-comfortaa, fonts-quicksand; both SIL Open Font License)
// into fonts/. Comfortaa Bold is the rounded display face for titles and big
// buttons, Quicksand Bold the text face for labels, prices and notices (its
// thinner weights read poorly at phone sizes, and each face costs ~100 KB).
// The files are the ones the build found (cmake/fonts.cmake); a file gone
// since fails the build with the package to install.
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_fonts <resources-dir>\n");
    return 2;
  }
  struct Face {
    const char* file;
    const char* package;
  };
  const Face faces[] = {
      {VORLANTO_FONT_HEADING, "fonts-comfortaa"},
      {VORLANTO_FONT_BODY, "fonts-quicksand"},
  };
  const fs::path dir = fs::path(argv[1]) / "fonts";
  std::error_code ec;
  fs::create_directories(dir, ec);
  int failed = 0;
  for (const Face& f : faces) {
    const fs::path from(f.file);
    fs::copy_file(from, dir / from.filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "gen_fonts: cannot copy %s (%s); install %s (scripts/setup)\n", f.file,
                   ec.message().c_str(), f.package);
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
