# cmake -DOUT_DIR=<finished asset folder> -DMANIFEST=<file listing what belongs there> -P PruneAssets.cmake
# Removes outputs whose source was deleted or renamed, so the finished folder never holds a
# resource the source tree no longer has. Temporary files of running converters are left alone.
file(STRINGS "${MANIFEST}" keep)
file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE "${OUT_DIR}" "${OUT_DIR}/*")
foreach(rel IN LISTS present)
  if(rel MATCHES "\\.tmp$")
    continue()
  endif()
  list(FIND keep "${rel}" index)
  if(index EQUAL -1)
    message(STATUS "Removing stale asset ${rel}")
    file(REMOVE "${OUT_DIR}/${rel}")
  endif()
endforeach()
