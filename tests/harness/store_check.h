#pragma once
// What a data folder must look like whenever the game stops, however it
// stopped: the database passes SQLite's integrity check, every stored 3D
// design is complete, the count matches the designs, every picture decodes,
// and the 2D designer's ring holds: "SavedShoes/" shows only its pictures
// "0.png" to "8.png" (a write in progress is a hidden temporary file, never
// a partial picture under a real name), the counters "fileName" and
// "Model2D" are in the ring and move together, and every "SavedShoes" + j
// record names a picture that is there. Used by the kill harness after each
// kill.
#include <filesystem>
#include <string>
#include <vector>

namespace vl::harness {

struct FolderCheck {
  bool databaseFound = false;
  bool integrityOk = true;     // PRAGMA integrity_check said "ok" (or no database yet)
  int count = 0;               // "ModelNo" (0 when absent)
  int designs = 0;             // indices holding a design
  int partialRecords = 0;      // designs missing a key, or keys without their design
  int pngs = 0;                // pictures found in the folder
  int badPngs = 0;             // of those, the ones that do not decode
  int savedShoes = 0;          // the 2D designer's pictures in SavedShoes/
  int leftoverTemps = 0;       // hidden temporary files there (a write the kill cut short)
  std::vector<std::string> problems;  // one line each, empty when all is well

  bool ok() const { return problems.empty(); }
};

// Checks a copy of the folder's database (so the check itself folds nothing
// into the game's files) and decodes every *.png below `dataDir`.
// `scratch` is a folder the check may use.
FolderCheck checkDataFolder(const std::filesystem::path& dataDir, const std::filesystem::path& scratch);

}  // namespace vl::harness
