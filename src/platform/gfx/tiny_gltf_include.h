#pragma once
// Include this instead of <tiny_gltf.h>. Debian ships stb under <stb/...>,
// while tinygltf looks for <stb_image.h>; this header includes the right
// ones first. The implementation lives in platform/gfx/stb_impl.cpp only.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>
