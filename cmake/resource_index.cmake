# Writes the index of the resources folder: every file in it, one path
# relative to the folder a line ('/'-separated, in byte order), which is how
# the game knows what exists without listing a folder (a phone's assets
# cannot be listed). The icons are left out: they are installed for the
# desktop, not with the game's resources.
#   cmake -DRESOURCES=<folder> -P cmake/resource_index.cmake
if(NOT IS_DIRECTORY "${RESOURCES}")
  message(FATAL_ERROR "resource_index: no folder ${RESOURCES}")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${RESOURCES}" "${RESOURCES}/*")
list(FILTER files EXCLUDE REGEX "^(icons/|index\\.txt(\\.part)?$)")
foreach(f IN LISTS files)
  # One line per file: a line break in a name would split it in two.
  if(f MATCHES "\n")
    message(FATAL_ERROR "resource_index: a file name holds a line break: ${f}")
  endif()
endforeach()
list(SORT files COMPARE STRING)
list(JOIN files "\n" text)
if(files)
  string(APPEND text "\n")
endif()
# Written beside and renamed, so a reader never sees half an index.
file(WRITE "${RESOURCES}/index.txt.part" "${text}")
file(RENAME "${RESOURCES}/index.txt.part" "${RESOURCES}/index.txt")
