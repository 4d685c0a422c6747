#pragma once
// Resources folders made by tests: the files a folder's index lists (what the
// build writes, found here by walking the folder), and a folder of a test's
// own made the one in use with its index written.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/resources.h"

namespace vl::test {

// Every file under `folder` as a '/'-separated relative path, in byte order,
// without the index itself and the desktop's icons.
inline std::vector<std::string> resourceFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string rel = it->path().lexically_relative(folder).generic_string();
    if (rel == Resources::kIndexFile || rel.rfind("icons/", 0) == 0) continue;
    files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Writes the index of what `folder` holds now and makes it the folder in use
// (again after adding files: the index is read once per setRoot).
inline void useResourceFolder(const std::filesystem::path& folder) {
  std::ofstream index(folder / std::string(Resources::kIndexFile), std::ios::trunc);
  for (const std::string& file : resourceFilesIn(folder)) index << file << '\n';
  index.close();
  Resources::setRoot(folder);
}

}  // namespace vl::test
