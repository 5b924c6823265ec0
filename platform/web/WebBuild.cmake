# The browser build: configured with emscripten's CMake toolchain (scripts/web.sh does it). The
# bake tools need the host's FreeType and cannot be built by em++, so the baked assets and the
# generated level tables come from a host build of this same tree.

set(TRITILE_HOST_BUILD "" CACHE PATH "A host build of this tree with tritile_levels and tritile_assets built")
if(NOT TRITILE_HOST_BUILD OR NOT EXISTS ${TRITILE_HOST_BUILD}/CMakeCache.txt)
  message(FATAL_ERROR "TRITILE_HOST_BUILD must name a host build of this tree (scripts/web.sh makes one)")
endif()
set(TRITILE_ASSET_DIR ${TRITILE_HOST_BUILD}/assets)

# Header-only libraries from the host, each linked alone into a folder of its own: adding
# /usr/include itself would put the host's C library headers before emscripten's.
set(TRITILE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${TRITILE_HOST_HEADERS})
foreach(lib glm nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: scripts/setup.sh installs it")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${TRITILE_HOST_HEADERS}/${lib} SYMBOLIC)
endforeach()
add_library(tritile_host_headers INTERFACE)
target_include_directories(tritile_host_headers SYSTEM INTERFACE ${TRITILE_HOST_HEADERS})
add_library(glm::glm ALIAS tritile_host_headers)
add_library(nlohmann_json::nlohmann_json ALIAS tritile_host_headers)

# The game recovers from thrown errors (a damaged file, a bad number); without this a catch
# would abort the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The levels library, with the tables as the host generated them.
file(GLOB TRITILE_HOST_LEVEL_SOURCES ${TRITILE_HOST_BUILD}/levels/generated/*.cpp)
if(NOT TRITILE_HOST_LEVEL_SOURCES)
  message(FATAL_ERROR "no generated level tables in ${TRITILE_HOST_BUILD}/levels: build its tritile_levels first")
endif()
add_library(tritile_level_format STATIC ${CMAKE_SOURCE_DIR}/levels/LevelFormat.cpp
  ${CMAKE_SOURCE_DIR}/levels/LevelCheck.cpp ${CMAKE_SOURCE_DIR}/levels/DealCheck.cpp
  ${CMAKE_SOURCE_DIR}/levels/EditorFile.cpp)
tritile_include_root(tritile_level_format levels)
# The engine's file helpers read and write level files safely, as on the desktop.
target_link_libraries(tritile_level_format PUBLIC tritile_host_headers tritile_engine)
target_compile_definitions(tritile_level_format PUBLIC GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
add_library(tritile_levels STATIC ${TRITILE_HOST_LEVEL_SOURCES} ${CMAKE_SOURCE_DIR}/levels/LevelTables.cpp)
target_link_libraries(tritile_levels PUBLIC tritile_level_format)

set(TRITILE_WEB_LINK_OPTIONS
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1)

# The page: tritile.js, tritile.wasm and the asset package tritile.data, and the same page for
# the browser tests, tritile_test_page.*, which also answers their probe (scripts/web.sh lays
# each out as a site).
function(tritile_web_page)
  set(staged ${CMAKE_BINARY_DIR}/staged-assets)
  add_custom_target(tritile_web_assets
    COMMAND ${CMAKE_SOURCE_DIR}/platform/web/stage-assets.sh ${TRITILE_ASSET_DIR} ${staged}
    COMMENT "Staging the page's assets"
    VERBATIM)
  set(page_options ${TRITILE_WEB_LINK_OPTIONS}
    -sFS_DEBUG=1  # what turns on FS.trackingDelegate, through which data files are kept
    -sINVOKE_RUN=1 -sEXIT_RUNTIME=0
    --js-library ${CMAKE_SOURCE_DIR}/platform/web/library_tritile.js
    --preload-file ${staged}@/assets)
  add_executable(tritile_test_page ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/web/PageProbe.cpp)
  target_link_libraries(tritile_test_page PRIVATE tritile_app)
  foreach(page tritile tritile_test_page)
    add_dependencies(${page} tritile_web_assets)
    set_target_properties(${page} PROPERTIES SUFFIX ".js" LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/library_tritile.js
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
  target_link_options(tritile PRIVATE ${page_options} -sEXPORTED_FUNCTIONS=_main)
  target_link_options(tritile_test_page PRIVATE ${page_options} -sEXPORTED_FUNCTIONS=_main,_tritile_probe,_tritile_play_level
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString)
endfunction()

# The unit tests that need neither a window nor the game binary, built for the browser's engine
# and run under node.
function(tritile_add_web_tests)
  string(JOIN ":" TRITILE_WEB_SKIPPED_TESTS
    SafeFileTest.*
    StartupTest.HostileSettingsAndConsentFilesCannotHangFloodOrRedirect
    EditorFileTest.ReadingSaysWhyItFailed)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(folders engine board levels effects menu play startup web)
  foreach(folder ${folders})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    # Tests of the real binary run on the host build only.
    list(FILTER srcs EXCLUDE REGEX "(BinaryTest|PersistenceE2ETest|ScriptTest)\\.cpp$")
    if(NOT srcs)
      continue()
    endif()
    add_executable(webtest_${folder} ${srcs})
    target_link_libraries(webtest_${folder} PRIVATE tritile_app gtest gtest_main)
    target_include_directories(webtest_${folder} PRIVATE ${CMAKE_SOURCE_DIR})
    # NODERAWFS: the tests' temporary files go to the real disk, as on the host.
    target_link_options(webtest_${folder} PRIVATE ${TRITILE_WEB_LINK_OPTIONS} -sNODERAWFS=1 -sEXIT_RUNTIME=1
      --js-library ${CMAKE_SOURCE_DIR}/platform/web/library_tritile.js)
    # FIFOs, devices, planted links and killed processes are the desktop's worry: node's view
    # of the disk does not give special files their kinds, there is no fork, and a page's
    # files are its own.
    add_test(NAME web.units.${folder} COMMAND node --no-experimental-fetch $<TARGET_FILE:webtest_${folder}>
      --gtest_filter=-${TRITILE_WEB_SKIPPED_TESTS})
  endforeach()
  # The pages as scripts/web.sh lays them out beside this tree, on a phone in headless Chromium:
  # the test page played through (by touch, and by keyboard and gamepad), left idle (no
  # animation frame while nothing moves), and the players' page judged by Lighthouse.
  get_filename_component(site ${CMAKE_BINARY_DIR}/../site ABSOLUTE)
  get_filename_component(test_site ${CMAKE_BINARY_DIR}/../test-site ABSOLUTE)
  add_test(NAME web.browser COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/browser.test.js ${test_site}
    ${CMAKE_BINARY_DIR}/play-scene.png)
  add_test(NAME web.announce COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/announce.test.js ${test_site})
  add_test(NAME web.keyboard COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/keyboard.test.js ${test_site})
  add_test(NAME web.idle COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/idle.test.js ${test_site})
  add_test(NAME web.lighthouse COMMAND node ${CMAKE_SOURCE_DIR}/tests/web/lighthouse.test.js ${site}
    ${CMAKE_BINARY_DIR}/lighthouse-scores.txt)
  # Alone: a browser test beside it would take the CPU its timings measure.
  set_tests_properties(web.lighthouse PROPERTIES RUN_SERIAL TRUE)
endfunction()
