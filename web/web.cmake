# The browser build, configured by emcmake from tools/web.sh: SDL2, its image, font and mixer
# libraries, FreeType, SQLite, nlohmann-json and GoogleTest come from the prefix that script
# builds from Debian's sources. One set of objects links three ways: the page's game (with its
# assets packed beside it), the game for Node (the end-to-end scripts drive it) and the test
# suite for Node.
set(TESSARINE_WEB_PREFIX "" CACHE PATH "Where tools/web.sh installed the libraries built for the browser")
if(NOT TESSARINE_WEB_PREFIX)
  message(FATAL_ERROR "the browser build is made by tools/web.sh (TESSARINE_WEB_PREFIX is not set)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${TESSARINE_WEB_PREFIX}")

# A phone downloads all of it before the first frame: the game is compiled and linked for size
# (the linker's last step is the toolchain's optimiser, wasm-opt, at -Oz), which costs no frame
# that can be seen.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")

# SQLite (compiled from its one-file form in this build, so for size too) without what the game
# never asks of it: the JSON functions, shared caches, progress callbacks, declared column types,
# deprecated calls, the memory statistics.
set(TESSARINE_WEB_SQLITE_OPTIONS SQLITE_OMIT_JSON SQLITE_OMIT_SHARED_CACHE SQLITE_OMIT_PROGRESS_CALLBACK
    SQLITE_OMIT_DECLTYPE SQLITE_OMIT_DEPRECATED SQLITE_DEFAULT_MEMSTATUS=0)

# The game throws and catches (parsing numbers, the JSON reader): exceptions are on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(web_libs "")
foreach(lib SDL2_image SDL2_ttf SDL2_mixer freetype SDL2)
  find_library(web_lib_${lib} NAMES ${lib} PATHS "${TESSARINE_WEB_PREFIX}/lib" NO_DEFAULT_PATH REQUIRED)
  list(APPEND web_libs "${web_lib_${lib}}")
endforeach()
# The same target name as the desktop's pkg-config one, so the rest of the build is unchanged.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${TESSARINE_WEB_PREFIX}/include/SDL2" "${TESSARINE_WEB_PREFIX}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE ${web_libs})

function(tessarine_web_targets)
  set(web "${CMAKE_CURRENT_SOURCE_DIR}/web")
  # SDL's JavaScript side asks for these helpers of Emscripten's runtime by name (read from a
  # file: the build tools would mangle their dollar signs).
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/web-runtime-helpers.json" "[\"$autoResumeAudioContext\", \"$dynCall\", \"$ENV\"]\n")
  set(common -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
      "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/web-runtime-helpers.json")

  # The sound effects go to the page as Ogg Vorbis, a quarter of their WAV files' download once
  # compressed (the game takes an .ogg before a .wav of the same name): sox encodes them.
  find_program(TESSARINE_SOX sox REQUIRED)
  file(GLOB effects CONFIGURE_DEPENDS "${TESSARINE_SOURCE_ASSETS}/audio/*.wav")
  set(audio "${CMAKE_CURRENT_BINARY_DIR}/web-audio")
  set(oggs "")
  foreach(wav ${effects})
    get_filename_component(name "${wav}" NAME_WE)
    add_custom_command(OUTPUT "${audio}/${name}.ogg"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${audio}"
      COMMAND "${TESSARINE_SOX}" -R "${wav}" -C 5 "${audio}/${name}.ogg"
      DEPENDS "${wav}" VERBATIM)
    list(APPEND oggs "${audio}/${name}.ogg")
  endforeach()
  add_custom_target(tessarine_web_audio DEPENDS ${oggs})
  add_dependencies(tessarine tessarine_web_audio)

  # The page's game: assets preloaded under /assets, progress in /data (IndexedDB), the page's
  # own index.html, manifest and service worker beside it. A changed asset packs them again.
  target_link_options(tessarine PRIVATE ${common} -Oz -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall','UTF8ToString']"
    "--preload-file=${TESSARINE_SOURCE_ASSETS}@/assets" "--preload-file=${audio}@/assets/audio"
    "--exclude-file=*.txt" "--exclude-file=*.wav" "--exclude-file=*-maskable.svg")
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${TESSARINE_SOURCE_ASSETS}/*")
  set_property(TARGET tessarine APPEND PROPERTY LINK_DEPENDS ${packed} ${oggs})
  set(page_files "${web}/index.html" "${web}/page.js" "${web}/sw.js" "${web}/manifest.webmanifest")
  # They are copied beside the game after its link, so a changed page file links it again.
  set_property(TARGET tessarine APPEND PROPERTY LINK_DEPENDS ${page_files})
  set(icons "${CMAKE_CURRENT_BINARY_DIR}/web-icons")
  find_program(TESSARINE_BROTLI brotli REQUIRED)
  find_program(TESSARINE_GZIP gzip REQUIRED)
  add_custom_command(TARGET tessarine POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} "${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/tessarine.svg"
            $<TARGET_FILE_DIR:tessarine>
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${icons}/192x192/apps/tessarine.png" $<TARGET_FILE_DIR:tessarine>/icon-192.png
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${icons}/512x512/apps/tessarine.png" $<TARGET_FILE_DIR:tessarine>/icon-512.png
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${icons}/192x192/apps/tessarine-maskable.png"
            $<TARGET_FILE_DIR:tessarine>/icon-maskable-192.png
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${icons}/512x512/apps/tessarine-maskable.png"
            $<TARGET_FILE_DIR:tessarine>/icon-maskable-512.png
    COMMAND ${CMAKE_COMMAND} -DDIR=$<TARGET_FILE_DIR:tessarine> -P "${web}/stamp.cmake"
    COMMAND ${CMAKE_COMMAND} -DDIR=$<TARGET_FILE_DIR:tessarine> -DBROTLI=${TESSARINE_BROTLI} -DGZIP=${TESSARINE_GZIP}
            -P "${web}/compress.cmake"
    VERBATIM)

  # The bare SDL page the game's start is measured against (tests/web/start.py), in build/web/bare:
  # the same toolchain, SDL and memory settings, nothing of the game.
  add_executable(tessarine_bare "${web}/bare/bare.cpp")
  target_link_libraries(tessarine_bare PRIVATE PkgConfig::SDL2)
  set_target_properties(tessarine_bare PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/bare" OUTPUT_NAME bare)
  target_link_options(tessarine_bare PRIVATE ${common} -Oz -sENVIRONMENT=web -sEXIT_RUNTIME=0)
  add_custom_command(TARGET tessarine_bare POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${web}/bare/index.html" $<TARGET_FILE_DIR:tessarine_bare>
    VERBATIM)

  # For Node: the machine's own files (NODERAWFS), exit codes passed on.
  set(node ${common} "--pre-js=${web}/node_env.js" -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  add_executable(tessarine_node src/main.cpp)
  target_link_libraries(tessarine_node PRIVATE tessarine_game tessarine_engine)
  target_link_options(tessarine_node PRIVATE ${node})
  # The page's PNG icons, which a phone's browser wants to install the page (beside the SVG):
  # drawn from the same SVG by the desktop's icon tool, built for Node and run by it here; and
  # the home screen's maskable icon, the door on a background to every edge.
  find_program(TESSARINE_NODE node REQUIRED)
  add_executable(tessarine_icon_png data/icon_png.cpp)
  target_link_libraries(tessarine_icon_png PRIVATE PkgConfig::SDL2)
  target_link_options(tessarine_icon_png PRIVATE ${node})
  set(pngs "")
  foreach(name tessarine tessarine-maskable)
    set(svg "${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/${name}.svg")
    add_custom_command(OUTPUT "${icons}/192x192/apps/${name}.png" "${icons}/512x512/apps/${name}.png"
      COMMAND "${TESSARINE_NODE}" $<TARGET_FILE:tessarine_icon_png> "${svg}" "${icons}" ${name} 192 512
      DEPENDS tessarine_icon_png "${svg}" VERBATIM)
    list(APPEND pngs "${icons}/192x192/apps/${name}.png" "${icons}/512x512/apps/${name}.png")
  endforeach()
  add_custom_target(tessarine_web_icons DEPENDS ${pngs})
  add_dependencies(tessarine tessarine_web_icons)
  # The end-to-end scripts run it as they run the desktop's binary.
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/tessarine-node" CONTENT
    "#!/bin/sh\nexec node \"$(dirname \"$0\")/tessarine_node.js\" \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  if(TARGET tessarine_tests)
    target_link_options(tessarine_tests PRIVATE ${node})
    add_dependencies(tessarine_tests tessarine_node)
  endif()
endfunction()
