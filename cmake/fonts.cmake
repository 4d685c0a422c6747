# The game's two typefaces (Debian's fonts-comfortaa and fonts-quicksand), found
# once here for the font generator, the drawing tools, tests and benchmarks.
# fontconfig's `fc-match` names the folder a system keeps a face in; the usual
# font folders are searched too, so a distribution with another layout (or no
# fontconfig) still finds them. Set VORLANTO_FONT_HEADING / VORLANTO_FONT_BODY
# to point at the files by hand.
find_program(VORLANTO_FC_MATCH fc-match)

function(vorlanto_find_font var family style file package)
  set(hints)
  if(VORLANTO_FC_MATCH)
    execute_process(COMMAND ${VORLANTO_FC_MATCH} -f "%{file}" "${family}:style=${style}"
                    OUTPUT_VARIABLE matched ERROR_QUIET RESULT_VARIABLE status)
    # fc-match answers with a fallback face when the family is missing; only
    # its folder is a hint, the file name must still be ours.
    if(status EQUAL 0 AND matched)
      get_filename_component(dir "${matched}" DIRECTORY)
      list(APPEND hints "${dir}")
    endif()
  endif()
  find_file(${var} NAMES ${file} HINTS ${hints}
    PATHS /usr/share/fonts /usr/local/share/fonts /usr/X11R6/lib/X11/fonts $ENV{HOME}/.local/share/fonts
    PATH_SUFFIXES truetype/${package} truetype/${family} truetype TTF ttf OTF ${family} google-fonts ""
    DOC "${family} ${style} (${package})"
    NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${var})
    message(FATAL_ERROR "${file} not found: install ${package} (scripts/setup), or set ${var} to the file")
  endif()
endfunction()

vorlanto_find_font(VORLANTO_FONT_HEADING Comfortaa Bold Comfortaa-Bold.ttf comfortaa)
vorlanto_find_font(VORLANTO_FONT_BODY Quicksand Bold Quicksand-Bold.ttf quicksand)
# The regular Quicksand is only for the font tests (a second face to compare).
vorlanto_find_font(VORLANTO_FONT_BODY_REGULAR Quicksand Regular Quicksand-Regular.ttf quicksand)

# Compile definitions for a target that reads the system's copies
# (visibility PRIVATE, or PUBLIC for a library whose users read them too).
function(vorlanto_use_system_fonts target visibility)
  target_compile_definitions(${target} ${visibility}
    VORLANTO_FONT_HEADING="${VORLANTO_FONT_HEADING}"
    VORLANTO_FONT_BODY="${VORLANTO_FONT_BODY}"
    VORLANTO_FONT_BODY_REGULAR="${VORLANTO_FONT_BODY_REGULAR}")
endfunction()
