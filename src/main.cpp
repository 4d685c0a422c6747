// The game's entry point: the app layer runs the game's scene table.
#include "platform/os/app.h"
#include "platform/automation/automation.h"
#include "shell/global_values.h"
#include "scenes/scene_table.h"
#include "studio3d/studio_edit_state.h"

namespace {

// The automation driver reads and lists the cross-scene state as text, and
// beside it the design on the studio's shoe while the studio runs.
void exposeCrossSceneState() {
  vl::installCrossSceneAccess({
      [](const std::string& name) -> std::optional<std::string> {
        if (const vl::StateField* f = vl::findStateField(name)) return f->read();
        return vl::readRunningStudioField(name);
      },
      [] {
        std::vector<std::pair<std::string, std::string>> all;
        for (const vl::StateField& f : vl::crossSceneFields())
          all.emplace_back(std::string(f.holder) + "." + f.name, f.read());
        for (auto& field : vl::runningStudioFields()) all.push_back(std::move(field));
        return all;
      }});
}

}  // namespace

int main(int argc, char** argv) {
  exposeCrossSceneState();
  return vl::runApp(argc, argv, vl::registerGameScenes, vl::prepareGameStart);
}
