// The game's entry point: the app layer runs the game's scene table.
#include "platform/app.h"
#include "shell/scene_table.h"

int main(int argc, char** argv) { return vl::runApp(argc, argv, vl::registerGameScenes); }
