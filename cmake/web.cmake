# The browser build (`make web`: emcmake cmake -DDRAVIO_WEB=ON into build-web/). The same layers
# as the desktop's, compiled by Emscripten, with the browser's services in place of SDL, desktop
# OpenGL, FreeType/HarfBuzz/FriBidi and curl. Nothing is downloaded here: the header-only
# libraries come from Debian's packages through a folder of links in the build tree (never
# /usr/include itself, which holds the host's C library), and SQLite is compiled from the
# amalgamation the Makefile unpacks into the build tree.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "DRAVIO_WEB=ON needs Emscripten's toolchain: emcmake cmake -S . -B build-web -DDRAVIO_WEB=ON")
endif()
set(DRAVIO_SQLITE_DIR "${CMAKE_BINARY_DIR}/sqlite" CACHE PATH "Folder with SQLite's amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS "${DRAVIO_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "no SQLite amalgamation in ${DRAVIO_SQLITE_DIR} (make web unpacks it there)")
endif()

# Only the header-only libraries' own folders, linked into one include folder.
set(WEB_HEADERS "${CMAKE_BINARY_DIR}/web_include")
file(MAKE_DIRECTORY "${WEB_HEADERS}")
foreach(dir glm nlohmann stb spdlog fmt CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (make deps installs its package)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()
# Emscripten 3.1's C++ library has coroutines only under std::experimental.
file(COPY "${CMAKE_SOURCE_DIR}/web/include/libcxx13/coroutine" DESTINATION "${WEB_HEADERS}")

# Threads: the game's services and the sound synthesis start their own (see the README for what
# that asks of the page's host). The pool is made before main so that no thread start waits for
# the browser: sound workers (3), the games service (2), the callback workers of the services,
# the downloads, screenshot and picture writers.
set(DRAVIO_WEB_THREADS 24 CACHE STRING "Threads made ready before the game starts")
add_compile_options(-pthread -fexceptions
  # clang's warnings that the desktop's compiler does not give about code that builds for both.
  -Wno-deprecated-experimental-coroutine -Wno-unused-private-field -Wno-unused-const-variable
  -Wno-unused-lambda-capture
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/web/include/dravio_web_compat.hpp>")
add_link_options(-pthread -fexceptions)

set(DRAVIO_SOURCE_ASSETS "/assets")
add_library(dravio_common INTERFACE)
target_include_directories(dravio_common INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(dravio_common SYSTEM INTERFACE "${WEB_HEADERS}" "${WEB_HEADERS}/stb")
target_compile_definitions(dravio_common INTERFACE
  DRAVIO_SOURCE_ASSETS="${DRAVIO_SOURCE_ASSETS}" DRAVIO_WEB=1
  GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)

# SQLite, compiled into the program.
add_library(dravio_sqlite STATIC "${DRAVIO_SQLITE_DIR}/sqlite3.c")
target_include_directories(dravio_sqlite SYSTEM PUBLIC "${DRAVIO_SQLITE_DIR}")
target_compile_definitions(dravio_sqlite PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0 SQLITE_THREADSAFE=1)
target_compile_options(dravio_sqlite PRIVATE -w -O2)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "src/engine/backends/")
# The browser shapes and draws text itself (backends/canvas_text).
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "src/engine/ui/text_shaper.cpp")
add_library(dravio_engine OBJECT ${ENGINE_SOURCES} web/stb_implementations.c)
target_link_libraries(dravio_engine PUBLIC dravio_common)

# The browser's backends and the desktop ones that build for it (OpenAL is Emscripten's own, on
# Web Audio). SDL's window, input and locale and FreeType's text are the desktop's only.
file(GLOB_RECURSE BACKEND_SOURCES CONFIGURE_DEPENDS src/engine/backends/*.cpp)
list(FILTER BACKEND_SOURCES EXCLUDE REGEX "src/engine/backends/(sdl_[a-z_]*)/")
list(FILTER BACKEND_SOURCES EXCLUDE REGEX "src/engine/backends/gl/gl_text\\.cpp$")
add_library(dravio_backends OBJECT ${BACKEND_SOURCES})
target_link_libraries(dravio_backends PUBLIC dravio_common dravio_engine)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
# A service's browser form is the file ending in _web.cpp beside its desktop sibling, which
# the page leaves out (the HTTP transfer through the page's fetch instead of curl's, links and
# shared pictures through the browser instead of started programs).
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "src/platform/(http/http_transfer|os/program_launch)\\.cpp$")
add_library(dravio_platform OBJECT ${PLATFORM_SOURCES})
target_link_libraries(dravio_platform PUBLIC dravio_common dravio_engine dravio_sqlite)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
add_library(dravio_game OBJECT ${GAME_SOURCES})
target_link_libraries(dravio_game PUBLIC dravio_common dravio_engine dravio_platform)

file(GLOB_RECURSE APP_LIB_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER APP_LIB_SOURCES EXCLUDE REGEX "src/app/main.cpp")
add_library(dravio_app OBJECT ${APP_LIB_SOURCES})
target_link_libraries(dravio_app PUBLIC dravio_common dravio_engine dravio_backends dravio_platform dravio_game)

# The page's folder (build-web/, apart from this build tree, so that it holds the page and
# nothing else, ready for any static host): index.html, the program dravio.js with dravio.wasm
# and dravio.worker.js, and the game's data package (dravio.data with its loader
# dravio.data.js: the game's data files and the fonts, mounted at /assets). The data is packed
# apart from the program, so a change of either leaves the other as it was. tools/web_page.py
# finishes the folder (manifest, icons, service worker) once everything is in it.
set(DRAVIO_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "The page's folder")
set(OUT "${DRAVIO_WEB_OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(DRAVIO_WEB_FONTS "" CACHE STRING "Font files packed with the page (DejaVu Sans, its bold, Noto Sans Arabic)")
separate_arguments(WEB_FONT_FILES UNIX_COMMAND "${DRAVIO_WEB_FONTS}")
# What every program of the page links with: its threads, WebGL 2, the file system the data
# package and the browser's storage go into.
set(WEB_LINK_OPTIONS
  -sPTHREAD_POOL_SIZE=${DRAVIO_WEB_THREADS}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web,worker
  -sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']
  -sEXPORTED_FUNCTIONS=['_main','_malloc','_free']
  -lopenal -lidbfs.js -lhtml5)
# In front of the program, in this order: the data folder from the browser's storage, the
# service worker (offline play, isolation on hosts that send no headers), the address's options.
set(WEB_PRE_JS "${CMAKE_SOURCE_DIR}/web/storage.js" "${CMAKE_SOURCE_DIR}/web/offline.js" "${CMAKE_SOURCE_DIR}/web/pre.js")
add_executable(dravio src/app/main.cpp)
set_target_properties(dravio PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${OUT}")
target_link_libraries(dravio PRIVATE dravio_app dravio_game dravio_platform dravio_backends dravio_engine)
target_link_options(dravio PRIVATE ${WEB_LINK_OPTIONS})
foreach(js ${WEB_PRE_JS})
  target_link_options(dravio PRIVATE "--pre-js=${js}")
  set_property(TARGET dravio APPEND PROPERTY LINK_DEPENDS "${js}")
endforeach()

# The browser tests' own page for the HTTP client (tests/web/http_client.test.js).
add_executable(http_client_page tests/web/http_client_page.cpp)
set_target_properties(http_client_page PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${OUT}/test_pages")
target_link_libraries(http_client_page PRIVATE dravio_platform dravio_backends dravio_engine)
target_link_options(http_client_page PRIVATE ${WEB_LINK_OPTIONS})
add_custom_command(TARGET http_client_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/tests/web/http_client_page.html" "${OUT}/test_pages/"
  VERBATIM)
# And for the data folder in the browser's storage (tests/web/storage.test.js), with the game's
# own scripts in front of it.
add_executable(storage_page tests/web/storage_page.cpp)
set_target_properties(storage_page PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${OUT}/test_pages")
target_link_libraries(storage_page PRIVATE dravio_platform dravio_backends dravio_engine)
target_link_options(storage_page PRIVATE ${WEB_LINK_OPTIONS} "--pre-js=${CMAKE_SOURCE_DIR}/web/storage.js"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/offline.js")
set_property(TARGET storage_page APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/storage.js"
  "${CMAKE_SOURCE_DIR}/web/offline.js")
add_custom_command(TARGET storage_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/tests/web/storage_page.html" "${OUT}/test_pages/"
  VERBATIM)

set(WEB_DATA "${CMAKE_BINARY_DIR}/web_data")
# Written only when the list changes, so that a new list repacks the data.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/web_fonts.txt" CONTENT "${DRAVIO_WEB_FONTS}\n")
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
list(FILTER WEB_ASSET_FILES EXCLUDE REGEX "(\\.py$|__pycache__)")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT "${OUT}/dravio.data" "${OUT}/dravio.data.js"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${WEB_DATA}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${WEB_DATA}/assets/fonts"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets" "${WEB_DATA}/assets"
  COMMAND find "${WEB_DATA}/assets" "(" -name "*.py" -o -name "__pycache__" ")" -prune -exec rm -rf {} +
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_FONT_FILES} "${WEB_DATA}/assets/fonts/"
  COMMAND ${Python3_EXECUTABLE} "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" "${OUT}/dravio.data"
    --preload "${WEB_DATA}/assets@/assets" "--js-output=${OUT}/dravio.data.js" --no-node
  DEPENDS ${WEB_ASSET_FILES} ${WEB_FONT_FILES} "${CMAKE_BINARY_DIR}/web_fonts.txt"
  COMMENT "Packing the game's data for the page"
  VERBATIM)
add_custom_command(OUTPUT "${OUT}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/index.html" "${OUT}/index.html"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html" VERBATIM)
add_custom_target(dravio_web_page ALL DEPENDS "${OUT}/dravio.data" "${OUT}/index.html")
