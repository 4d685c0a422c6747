# Every outside library comes from a Debian package (scripts/setup installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VL_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(VL_GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(VL_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(VL_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(VL_SPNG REQUIRED IMPORTED_TARGET spng)
find_path(VL_GLM_INCLUDE glm/glm.hpp REQUIRED)
find_path(VL_STB_INCLUDE stb/stb_image.h REQUIRED)
find_path(VL_TINYGLTF_INCLUDE tiny_gltf.h REQUIRED)

# glm is the maths of the public headers (platform/core/math.h), so every
# layer may use it.
add_library(vorlanto_glm INTERFACE)
add_library(vorlanto::glm ALIAS vorlanto_glm)
target_include_directories(vorlanto_glm SYSTEM INTERFACE ${VL_GLM_INCLUDE})
target_compile_definitions(vorlanto_glm INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# What only the engine layer (src/platform) knows: window, GL, sound,
# database, picture and model decoding.
add_library(vorlanto_platform_deps INTERFACE)
add_library(vorlanto::platform_deps ALIAS vorlanto_platform_deps)
target_link_libraries(vorlanto_platform_deps INTERFACE
  PkgConfig::VL_SDL2 PkgConfig::VL_GLES PkgConfig::VL_EGL
  PkgConfig::VL_SQLITE PkgConfig::VL_SPNG)
target_include_directories(vorlanto_platform_deps SYSTEM INTERFACE
  ${VL_STB_INCLUDE} ${VL_TINYGLTF_INCLUDE})

# Everything at once, for the content generators in tools/.
add_library(vorlanto_deps INTERFACE)
add_library(vorlanto::deps ALIAS vorlanto_deps)
target_link_libraries(vorlanto_deps INTERFACE vorlanto::platform_deps vorlanto::glm)
