#pragma once
// The models each 3D scene places as it loads, so the scene before it can
// read them ahead: home reads the shop's, the shop the studio's, the studio
// the shop's again (a save returns there). Read ahead, a model is parsed on
// the workers and its meshes and textures go to the GPU a few a frame
// (platform/anim/model_instance.h); the scene's own load then only places
// copies. A model left out still shows; it is read on the frame thread.
#include <span>
#include <string>
#include <vector>

namespace vl::scene_models {

// The shop's set and figures, and the rack's shoes for the designs stored now.
std::vector<std::string> shop();
// The studio's set and the shoe it starts with.
std::vector<std::string> studio();
// What the rack's shoes wear: the stored designs' patterns.
std::vector<std::string> shopPictures();

// Starts reading `models` on the workers and queues their pieces for upload.
void readAhead(std::span<const std::string> models);

}  // namespace vl::scene_models
