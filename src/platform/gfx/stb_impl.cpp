// The one translation unit of the game that compiles the single-header
// libraries: stb_image (decoding), stb_image_write (tinygltf's writer needs
// it), stb_truetype with stb_rect_pack (font atlases) and tinygltf.
//
// Everyone else includes the headers WITHOUT the *_IMPLEMENTATION macros
// (tinygltf through platform/gfx/tiny_gltf_include.h); defining them again
// anywhere that links vorlanto_platform gives duplicate symbols. The content
// generators (tools/) do not link the platform library and keep their own
// copy in tools/common/stb_impl.cpp.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
// Includes stb_image and stb_image_write; a second include of them here
// would compile their implementations twice.
#include "platform/gfx/tiny_gltf_include.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
