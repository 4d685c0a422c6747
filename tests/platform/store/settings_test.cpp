// The settings file: built-in defaults, overrides, and lines that are skipped
// without harm.
#include <gtest/gtest.h>

#include <string>

#include "platform/os/app_info.h"
#include "platform/os/services.h"
#include "platform/store/settings.h"
#include "platform/support/scratch_folder.h"

using namespace vl;

namespace {

// A data folder of its own for the test; the settings go back to the
// stand-in folder's afterwards.
class SettingsFileTest : public ::testing::Test {
 protected:
  // scratch_ is declared before folder_, so its path exists when folder_ is built from it. The
  // installed pointer refers to a member of this fixture and must not outlive it.
  SettingsFileTest() : folder_(scratch_.path()) { installDataFolder(&folder_); }
  ~SettingsFileTest() override {
    // The order matters: the folder is uninstalled first, so the reload no longer reads this
    // test's file. Both run in the destructor body, while folder_ still exists.
    installDataFolder(nullptr);
    reloadSettings();
  }
  void write(std::string_view text) {
    // A failed ASSERT returns from write() only: the reload is skipped, but the calling test
    // carries on with the old settings.
    ASSERT_TRUE(folder_.writeFile(kSettingsFile, text));
    reloadSettings();
  }
  test::ScratchFolder scratch_;
  DataFolder folder_;
};

}  // namespace

TEST_F(SettingsFileTest, WithoutAFileTheBuiltInValuesApply) {
  // Installing the folder does not reload by itself, so this call drops whatever was loaded
  // before; the scratch folder holds no settings file yet.
  reloadSettings();
  EXPECT_EQ(appIdentifier(), "org.vorlanto.shoestudio");
  EXPECT_EQ(productName(), "Vorlanto");
  EXPECT_EQ(storeListingUrl(), "https://play.google.com/store/apps/details?id=org.vorlanto.shoestudio");
  EXPECT_EQ(settings().promotedApps[0], "org.vorlanto.mippobakery");
  // 31 is the last index: the parse test below has promoted_app.32 refused.
  EXPECT_EQ(settings().promotedApps[31], "org.vorlanto.kitewind");
  EXPECT_TRUE(installedPackages().empty()) << "the desktop has no phone apps";
}

TEST_F(SettingsFileTest, TheFileOverridesWhatItNamesAndKeepsTheRest) {
  write("# a release build\n"
        "app_id = com.example.shoes\n"
        "; quoted values keep their blanks\n"
        "product_name = \"  Shoe Shop  \"\r\n"
        "store_listing_prefix=market://details?id=\n"
        "promoted_app.5 = com.example.five\n"
        "app_id = com.example.later\n");
  EXPECT_EQ(appIdentifier(), "com.example.later") << "a key given twice takes the later line";
  EXPECT_EQ(productName(), "  Shoe Shop  ");
  // The address is the prefix followed by the identifier, so it too must use the later app_id
  // line.
  EXPECT_EQ(storeListingUrl(), "market://details?id=com.example.later");
  EXPECT_EQ(settings().promotedApps[5], "com.example.five");
  EXPECT_EQ(settings().promotedApps[4], "org.vorlanto.petalune");
  EXPECT_EQ(settings().makerPageUrl, "https://vorlanto.example/maker");
}

TEST(SettingsParse, BadLinesAreSkippedAndNamed) {
  const Settings base = Settings::builtIn();
  std::vector<SettingsProblem> problems;
  // The explicit length of 7 keeps the zero byte and the two letters after it; built from the bare
  // literal, the string would stop after the equals sign.
  const std::string binary("\x01\xff\xfe=\x00zz", 7);
  const Settings s = parseSettings("no equals sign here\n"
                                   "colour = blue\n"
                                   "app_id = has blanks in it\n"
                                   "app_id = evil&id=other\n"
                                   "maker_page_url = not an address\n"
                                   "maker_page_url = javascript\n"
                                   "promoted_app.32 = org.too.far\n"
                                   "promoted_app.-1 = org.too.near\n"
                                   "promoted_app.x = org.what\n"
                                   "product_name = bell\x07\n" +
                                       binary + "\n" + std::string(100000, '=') + "\n" +
                                       "social_app_package = com.example.social\n",
                                   base, &problems);
  EXPECT_EQ(s.appIdentifier, base.appIdentifier);
  EXPECT_EQ(s.makerPageUrl, base.makerPageUrl);
  EXPECT_EQ(s.productName, base.productName);
  EXPECT_EQ(s.promotedApps, base.promotedApps);
  EXPECT_EQ(s.socialAppPackage, "com.example.social") << "a good line after bad ones still counts";
  // Twelve bad lines precede the good one, each giving one problem in file order, with lines
  // counted from 1. ASSERT stops here on a wrong count, because the indexing below would run off
  // the end.
  ASSERT_EQ(problems.size(), 12u);
  EXPECT_EQ(problems[0].line, 1);
  EXPECT_EQ(problems[1].message, "unknown key 'colour'");
  EXPECT_EQ(problems[11].line, 12);
}

TEST_F(SettingsFileTest, AnOversizedFileIsIgnoredWhole) {
  // The first line is valid alone and the 71680 filler characters form a comment, so only the size
  // can make the identifier stay at its default.
  write("app_id = com.example.big\n" + std::string(70 * 1024, '#'));
  EXPECT_EQ(appIdentifier(), "org.vorlanto.shoestudio");
}
