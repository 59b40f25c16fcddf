# The build-time asset pipeline: turns the source folder into the finished asset folder.
#   NAME.svg        -> NAME.png   drawn by rsvg-convert
#   NAME.sound      -> NAME.wav   rendered by tools/synth
#   NAME.json       -> NAME.json  checked, then copied (covers NAME.prefab.json)
#   anything else   -> copied as it is
#   Fonts/DejaVuSans.ttf, Fonts/DejaVuSans-Bold.ttf from the system's fonts-dejavu-core
# Each file is its own build step, so only changed sources re-run and Ninja runs them in
# parallel; a converter that fails stops the build with its message.
include_guard(GLOBAL)

set(ZORVIK_TOOLS_DIR "${CMAKE_CURRENT_LIST_DIR}/../tools")
cmake_path(NORMAL_PATH ZORVIK_TOOLS_DIR)

find_program(ZORVIK_RSVG_CONVERT rsvg-convert)
if(NOT ZORVIK_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing: install librsvg2-bin (scripts/setup.sh does)")
endif()

set(ZORVIK_FONT_NAMES DejaVuSans.ttf DejaVuSans-Bold.ttf)
set(ZORVIK_FONT_FILES)
foreach(font IN LISTS ZORVIK_FONT_NAMES)
  string(MAKE_C_IDENTIFIER "ZORVIK_FONT_${font}" var)
  find_file(${var} ${font} PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF NO_DEFAULT_PATH)
  if(NOT ${var})
    message(FATAL_ERROR "${font} is missing: install fonts-dejavu-core (scripts/setup.sh does)")
  endif()
  list(APPEND ZORVIK_FONT_FILES ${${var}})
endforeach()

# Build tools. Always optimised: they run on every clean build, also in Debug.
file(GLOB ZORVIK_SYNTH_SOURCES CONFIGURE_DEPENDS ${ZORVIK_TOOLS_DIR}/synth/*.cpp)
add_executable(zorvik_synth ${ZORVIK_SYNTH_SOURCES})
target_compile_options(zorvik_synth PRIVATE -O2)
set_target_properties(zorvik_synth PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The game's own bounded reader, so a document the game would refuse (too deep, 1e400) stops the build.
add_executable(zorvik_jsoncheck ${ZORVIK_TOOLS_DIR}/jsoncheck/main.cpp ${CMAKE_SOURCE_DIR}/src/runtime/io/JsonText.cpp)
target_include_directories(zorvik_jsoncheck PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zorvik_jsoncheck PRIVATE nlohmann_json::nlohmann_json)
set_target_properties(zorvik_jsoncheck PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

function(zorvik_add_assets TARGET SRC_DIR OUT_DIR)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${SRC_DIR} ${SRC_DIR}/*)
  list(SORT sources)
  set(outputs)
  set(manifest)
  foreach(rel IN LISTS sources)
    get_filename_component(name ${rel} NAME)
    if(name MATCHES "^\\." OR name MATCHES "~$")
      continue() # editor and system files
    endif()
    set(in ${SRC_DIR}/${rel})
    if(rel MATCHES "\\.svg$")
      string(REGEX REPLACE "\\.svg$" ".png" outRel ${rel})
      set(out ${OUT_DIR}/${outRel})
      get_filename_component(outDir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outDir}
        COMMAND ${ZORVIK_RSVG_CONVERT} --format=png --output=${out}.tmp ${in}
        COMMAND ${CMAKE_COMMAND} -E rename ${out}.tmp ${out}
        DEPENDS ${in}
        COMMENT "Drawing ${outRel}"
        VERBATIM)
    elseif(rel MATCHES "\\.sound$")
      string(REGEX REPLACE "\\.sound$" ".wav" outRel ${rel})
      set(out ${OUT_DIR}/${outRel})
      get_filename_component(outDir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outDir}
        COMMAND zorvik_synth ${in} ${out}
        DEPENDS ${in} zorvik_synth
        COMMENT "Rendering ${outRel}"
        VERBATIM)
    elseif(rel MATCHES "\\.json$")
      set(outRel ${rel})
      set(out ${OUT_DIR}/${outRel})
      get_filename_component(outDir ${out} DIRECTORY)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outDir}
        COMMAND zorvik_jsoncheck ${in} ${out}
        DEPENDS ${in} zorvik_jsoncheck
        COMMENT "Checking ${outRel}"
        VERBATIM)
    else()
      set(outRel ${rel})
      set(out ${OUT_DIR}/${outRel})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${in} ${out}
        DEPENDS ${in}
        COMMENT "Copying ${outRel}"
        VERBATIM)
    endif()
    if(outRel IN_LIST manifest)
      message(FATAL_ERROR "assets: ${rel} makes ${outRel}, which another source makes too; keep one of them")
    endif()
    list(APPEND outputs ${out})
    list(APPEND manifest ${outRel})
  endforeach()

  foreach(font IN LISTS ZORVIK_FONT_FILES)
    get_filename_component(name ${font} NAME)
    set(out ${OUT_DIR}/Fonts/${name})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${font} ${out}
      DEPENDS ${font}
      COMMENT "Copying Fonts/${name}"
      VERBATIM)
    list(APPEND outputs ${out})
    list(APPEND manifest Fonts/${name})
  endforeach()

  # Outputs of deleted or renamed sources are removed whenever the list of sources changes.
  set(manifestFile ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}.manifest)
  list(JOIN manifest "\n" manifestText)
  file(CONFIGURE OUTPUT ${manifestFile} CONTENT "${manifestText}\n" @ONLY)
  set(pruneStamp ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}.pruned)
  add_custom_command(OUTPUT ${pruneStamp}
    COMMAND ${CMAKE_COMMAND} -DOUT_DIR=${OUT_DIR} -DMANIFEST=${manifestFile} -P ${ZORVIK_TOOLS_DIR}/PruneAssets.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${pruneStamp}
    DEPENDS ${manifestFile} ${ZORVIK_TOOLS_DIR}/PruneAssets.cmake
    COMMENT "Removing stale assets"
    VERBATIM)

  add_custom_target(${TARGET} ALL DEPENDS ${outputs} ${pruneStamp})
endfunction()
