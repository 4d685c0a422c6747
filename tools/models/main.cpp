// gen_models: writes every 3D model and pattern texture of the game into the
// resources folder. Usage: gen_models <resources> [--preview <folder>]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "models/catalogue.h"
#include "models/preview.h"

// Returns 2 for a missing argument and 1 when writing the models or previews fails.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_models <resources> [--preview <folder>]\n");
        return 2;
    }
    std::string resources = argv[1];
    std::string previewDir;
    // Stops one short so a folder always follows the flag. A trailing --preview is ignored, as are
    // unknown arguments, and the last --preview wins.
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--preview") == 0) previewDir = argv[i + 1];

    auto start = std::chrono::steady_clock::now();
    vl::tools::models::Report report;
    if (!vl::tools::models::writeAll(resources, report)) return 1;
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("gen_models: %d files, %.1f KiB, %.2f s\n", report.files, report.bytes / 1024.0, secs);
    for (auto& line : report.triangles) std::printf("  %s\n", line.c_str());

    if (!previewDir.empty()) {
        std::filesystem::create_directories(previewDir);
        // Has to come after writeAll(), because the previews are made from the files now in the
        // resources folder.
        if (!vl::tools::models::writePreviews(resources, previewDir)) return 1;
    }
    return 0;
}
