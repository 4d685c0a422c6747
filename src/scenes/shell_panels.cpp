#include "scenes/shell_panels.h"

namespace vl {

// Nothing yet: the panels land with their components.
void addHomeShellPanels(Scene&, GameObject&) {}

}  // namespace vl
