#include "style.h"
namespace vl::art2d {
void addDecorationPictures(Catalogue&) {}
}
