# Every outside library comes from a Debian package (scripts/setup installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VL_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(VL_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(VL_GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(VL_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(VL_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(VL_SPNG REQUIRED IMPORTED_TARGET spng)
find_path(VL_GLM_INCLUDE glm/glm.hpp REQUIRED)
find_path(VL_STB_INCLUDE stb/stb_image.h REQUIRED)
find_path(VL_TINYGLTF_INCLUDE tiny_gltf.h REQUIRED)

add_library(vorlanto_deps INTERFACE)
add_library(vorlanto::deps ALIAS vorlanto_deps)
target_link_libraries(vorlanto_deps INTERFACE
  PkgConfig::VL_SDL2 PkgConfig::VL_SDL2_MIXER PkgConfig::VL_GLES PkgConfig::VL_EGL
  PkgConfig::VL_SQLITE PkgConfig::VL_SPNG)
target_include_directories(vorlanto_deps SYSTEM INTERFACE
  ${VL_GLM_INCLUDE} ${VL_STB_INCLUDE} ${VL_TINYGLTF_INCLUDE})
target_compile_definitions(vorlanto_deps INTERFACE
  GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
