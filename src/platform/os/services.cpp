#include "platform/os/services.h"

namespace vl {
namespace {
PreferenceStore* gStore = nullptr;
DataFolder* gFolder = nullptr;

PreferenceStore& standInStore() {
  static PreferenceStore store = PreferenceStore::inMemory();
  return store;
}
// Unit tests that install no folder must never touch the player's real one.
DataFolder& standInFolder() {
  static DataFolder folder(std::filesystem::temp_directory_path() / "vorlanto-stand-in-data");
  return folder;
}
}  // namespace

PreferenceStore& preferences() { return gStore ? *gStore : standInStore(); }
DataFolder& dataFolder() { return gFolder ? *gFolder : standInFolder(); }
void installPreferences(PreferenceStore* store) { gStore = store; }
void installDataFolder(DataFolder* folder) { gFolder = folder; }

}  // namespace vl
