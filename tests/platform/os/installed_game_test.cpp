// `cmake --install` into a fresh prefix gives a game that runs on its own:
// the program finds its resources beside itself, never in the build tree,
// and the desktop files land where a desktop looks for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "platform/gfx/image.h"
#include "platform/support/resource_folder.h"
#include "platform/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using vl::test::ScratchFolder;

int shell(const std::string& cmd) {
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t distinctColors(const vl::gfx::Image& image) {
  std::set<std::uint32_t> colors;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    colors.insert(image.rgba[i] | image.rgba[i + 1] << 8 | image.rgba[i + 2] << 16);
  return colors.size();
}

class InstalledGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix = new ScratchFolder;
    installStatus = shell("\"" VORLANTO_CMAKE "\" --install \"" VORLANTO_TEST_BINARY_DIR "\" --prefix \"" +
                          prefix->path().string() + "\" >/dev/null");
  }
  static void TearDownTestSuite() {
    delete prefix;
    prefix = nullptr;
  }
  // The installed game, run headless from outside the build tree with no
  // resources variable; its status, and stderr in `err`.
  int runInstalled(const std::string& args, const std::string& settings = "") {
    // Through the emulator when the game is built for another CPU.
    const std::string cmd = "cd / && env -u VORLANTO_RESOURCES " + settings + " " + VORLANTO_RUN_PREFIX + "\"" +
                            (prefix->path() / "bin/vorlanto").string() + "\" " + args + " 2>\"" +
                            (scratch / "err.txt").string() + "\" >/dev/null";
    const int status = shell(cmd);
    err = slurp(scratch / "err.txt");
    return status;
  }
  std::string headlessShot(const fs::path& shot) {
    return "--headless --frames 90 --data-dir \"" + (scratch / "data").string() + "\" --screenshot \"" +
           shot.string() + "\"";
  }

  static inline ScratchFolder* prefix = nullptr;
  static inline int installStatus = -1;
  ScratchFolder scratch;
  std::string err;
};

TEST_F(InstalledGame, PutsEveryFileWhereTheDesktopLooks) {
  ASSERT_EQ(installStatus, 0);
  const fs::path p = prefix->path();
  for (const char* file : {"bin/vorlanto", "share/applications/org.vorlanto.Vorlanto.desktop",
                           "share/metainfo/org.vorlanto.Vorlanto.metainfo.xml", "share/man/man6/vorlanto.6",
                           "share/vorlanto/fonts/Comfortaa-Bold.ttf"})
    EXPECT_TRUE(fs::is_regular_file(p / file)) << file;
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const vl::gfx::Image icon = vl::gfx::loadImage((p / "share/icons/hicolor" / dim / "apps/vorlanto.png").string());
    EXPECT_EQ(icon.width, size) << dim;
    EXPECT_EQ(icon.height, size) << dim;
  }
  // The icons go to the desktop's folder only, not among the game's pictures.
  EXPECT_FALSE(fs::exists(p / "share/vorlanto/icons"));
  // The index installed with the resources lists exactly what was installed.
  std::ifstream index(p / "share/vorlanto/index.txt");
  std::vector<std::string> listed;
  for (std::string line; std::getline(index, line);) listed.push_back(line);
  EXPECT_EQ(listed, vl::test::resourceFilesIn(p / "share/vorlanto"));
}

TEST_F(InstalledGame, RunsHeadlessWithEveryPictureFromItsOwnFolder) {
  ASSERT_EQ(installStatus, 0);
  const fs::path shot = scratch / "home.png";
  ASSERT_EQ(runInstalled(headlessShot(shot)), 0) << err;
  EXPECT_EQ(err.find("[Resources]"), std::string::npos) << err;
  const vl::gfx::Image withPictures = vl::gfx::loadImage(shot.string());
  ASSERT_GT(withPictures.width, 0);

  // The same run over an empty resources folder (its index lists nothing):
  // what a game without its pictures looks like, so the installed run must
  // show far more.
  fs::create_directories(scratch / "empty");
  std::ofstream(scratch / "empty/index.txt").close();
  const fs::path bare = scratch / "bare.png";
  runInstalled(headlessShot(bare), "VORLANTO_RESOURCES=\"" + (scratch / "empty").string() + "\"");
  const std::size_t pictureless = distinctColors(vl::gfx::loadImage(bare.string()));
  EXPECT_GT(distinctColors(withPictures), std::max<std::size_t>(500, pictureless * 4))
      << "pictureless run: " << pictureless << " colors";
}

// No resources folder at all, and a folder named by the variable that holds
// files but no index (not one the build wrote): one line each, exit 1.
TEST_F(InstalledGame, WithoutItsResourcesSaysSoOnceAndExitsOne) {
  ASSERT_EQ(installStatus, 0);
  const fs::path share = prefix->path() / "share/vorlanto", moved = prefix->path() / "share/vorlanto.away";
  fs::rename(share, moved);
  const int status = runInstalled(headlessShot(scratch / "none.png"));
  fs::rename(moved, share);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("VORLANTO_RESOURCES"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(scratch / "none.png"));

  const fs::path unindexed = scratch / "unindexed";
  fs::create_directories(unindexed / "fonts");
  fs::copy_file(share / "fonts/Quicksand-Bold.ttf", unindexed / "fonts/Quicksand-Bold.ttf");
  const int unindexedStatus =
      runInstalled(headlessShot(scratch / "unindexed.png"), "VORLANTO_RESOURCES=\"" + unindexed.string() + "\"");
  EXPECT_EQ(unindexedStatus, 1);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(unindexed.string() + " has no index.txt"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(scratch / "unindexed.png"));
}

TEST_F(InstalledGame, VersionIsTheProjectVersion) {
  ASSERT_EQ(installStatus, 0);
  const std::string out = (scratch / "out.txt").string();
  ASSERT_EQ(shell(std::string(VORLANTO_RUN_PREFIX) + "\"" + (prefix->path() / "bin/vorlanto").string() +
                  "\" --version >\"" + out + "\""),
            0);
  EXPECT_EQ(slurp(out), "vorlanto " VORLANTO_VERSION "\n");
}

}  // namespace
