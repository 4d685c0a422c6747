// The game's entry point: the app layer runs the game's scene table.
#include "platform/os/app.h"
#include "platform/automation/automation.h"
#include "shell/global_values.h"
#include "scenes/scene_table.h"

namespace {

// The automation driver reads and lists the cross-scene state as text.
void exposeCrossSceneState() {
  vl::installCrossSceneAccess({
      [](const std::string& name) -> std::optional<std::string> {
        const vl::StateField* f = vl::findStateField(name);
        return f ? std::optional(f->read()) : std::nullopt;
      },
      [] {
        std::vector<std::pair<std::string, std::string>> all;
        for (const vl::StateField& f : vl::crossSceneFields())
          all.emplace_back(std::string(f.holder) + "." + f.name, f.read());
        return all;
      }});
}

}  // namespace

int main(int argc, char** argv) {
  exposeCrossSceneState();
  return vl::runApp(argc, argv, vl::registerGameScenes);
}
