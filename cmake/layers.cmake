# The game's layers as libraries, and the guard that keeps them apart.
#
#   vorlanto_platform  <-  vorlanto_shell  <-  vorlanto_studio3d, vorlanto_shop3d,
#   vorlanto_studio2d, vorlanto_media  <-  vorlanto_gallery (sees the three)  <-
#   vorlanto_scenes  <-  vorlanto (the app)
#
# Each library sees only its own folder and those it links: its include root
# (build/include_roots/<folder>/) holds just a link to src/<folder>, so
# `#include "scenes/..."` from the shell does not compile. SDL, OpenGL ES,
# SQLite, spng, stb and tinygltf are private to vorlanto_platform; game code
# that includes one of their headers meets a header of the same name in
# build/layer_guard/ that stops the build with a message saying so.

set(VORLANTO_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)
set(VORLANTO_LAYER_GUARD ${CMAKE_BINARY_DIR}/layer_guard)

# Gives `target` (scope PUBLIC or INTERFACE) the include root of src/<folder>.
function(vorlanto_include_root target scope folder)
  set(root ${VORLANTO_INCLUDE_ROOTS}/${folder})
  file(MAKE_DIRECTORY ${root})
  # A folder still to come gets its link now, so its first header needs no
  # new configure.
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# The guard headers: one per header of the platform's outside libraries.
set(guarded sqlite3.h sqlite3ext.h spng.h tiny_gltf.h)
find_path(VL_GL_INCLUDE GLES3/gl3.h REQUIRED)
find_path(VL_SDL2_ROOT SDL2/SDL.h REQUIRED)
foreach(root ${VL_GL_INCLUDE} ${VL_SDL2_ROOT} ${VL_STB_INCLUDE})
  foreach(pattern SDL2/*.h GLES/*.h GLES2/*.h GLES3/*.h EGL/*.h KHR/*.h stb/*.h)
    file(GLOB found RELATIVE ${root} ${root}/${pattern})
    list(APPEND guarded ${found})
  endforeach()
endforeach()
foreach(dir ${VL_SDL2_INCLUDE_DIRS})  # SDL's own style: <SDL.h>
  file(GLOB found RELATIVE ${dir} ${dir}/SDL*.h)
  list(APPEND guarded ${found})
endforeach()
list(REMOVE_DUPLICATES guarded)
foreach(header ${guarded})
  file(CONFIGURE OUTPUT ${VORLANTO_LAYER_GUARD}/${header} CONTENT
"#error \"<${header}> belongs to src/platform: game code goes through the platform's public headers\"\n")
endforeach()

# Linked PRIVATE by every game library and the app, never passed on: tests
# and tools may use what they need.
add_library(vorlanto_layer_rules INTERFACE)
target_include_directories(vorlanto_layer_rules BEFORE INTERFACE ${VORLANTO_LAYER_GUARD})

# One game folder as a library linking `DEPENDS` (the layers below it). Every
# .cpp under src/<folder>/ belongs to it, so adding a file needs no edit here;
# a folder without sources yet is a header-only (INTERFACE) library.
function(vorlanto_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  set(target vorlanto_${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    vorlanto_include_root(${target} PUBLIC ${folder})
    target_link_libraries(${target} PUBLIC ${arg_DEPENDS} PRIVATE vorlanto_layer_rules)
  else()
    add_library(${target} INTERFACE)
    vorlanto_include_root(${target} INTERFACE ${folder})
    target_link_libraries(${target} INTERFACE ${arg_DEPENDS})
  endif()
endfunction()
