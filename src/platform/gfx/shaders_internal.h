#pragma once
// Shader sources of the renderer and the compile step (renderer.cpp only).
#include <string_view>

#include "platform/gfx/gl_handles.h"

namespace vl::gfx::shaders {

// Attribute slots shared by meshes (mesh.cpp) and the sprite batch.
inline constexpr GLuint kPosition = 0;
inline constexpr GLuint kNormal = 1;
inline constexpr GLuint kUv = 2;
inline constexpr GLuint kColor = 3;

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// Invalid program (and a "[Renderer] ..." warning with the driver's log)
// when either stage does not compile or the program does not link.
GlProgram compile(const char* vertex, const char* fragment, std::string_view name);

}  // namespace vl::gfx::shaders
