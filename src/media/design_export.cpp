#include "media/design_export.h"

namespace vl {

namespace {
ExportStatus& status() {
  static ExportStatus s;
  return s;
}
bool refuse() {
  status() = {ExportStage::failed, 0, {}, "The picture could not be made"};
  return false;
}
}  // namespace

bool exportShoe3D(GameObject&, const Camera&) { return refuse(); }
bool exportLayers2D(Camera&) { return refuse(); }
bool exportPictureFile(const std::string&) { return refuse(); }
const ExportStatus& exportStatus() { return status(); }

}  // namespace vl
