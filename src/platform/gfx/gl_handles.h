#pragma once
// The OpenGL ES 3.0 API for the platform's own .cpp files (internal).
//
// Public headers keep GL objects as GlHandle members and GL names as
// std::uint32_t (gl_object.h), so game code never sees <GLES3/gl3.h>; the
// files that call GL include this header instead of GL's own.
#include <GLES3/gl3.h>

#include <cstdint>
#include <type_traits>

#include "platform/gfx/gl_object.h"

static_assert(std::is_same_v<GLuint, std::uint32_t> && std::is_same_v<GLenum, std::uint32_t>,
              "GL names and enums travel as std::uint32_t through the public gfx headers");
