# The libraries of the browser build, from the folder scripts/web-deps.sh prints (RUNNER_WEB_DEPS), under
# the target names the native build finds them by, so engine/ and the game library can link them as they
# are. Each library is named by its path: emcc takes -lSDL2_mixer for a request for its own port, which
# cannot be downloaded here. There is no libcurl: the browser's HTTP is its fetch.
if(NOT RUNNER_WEB_DEPS OR NOT EXISTS ${RUNNER_WEB_DEPS}/versions.txt)
  message(FATAL_ERROR "RUNNER_WEB_DEPS must name the folder scripts/web-deps.sh built")
endif()
foreach(kind emflags linkflags)
  file(READ ${RUNNER_WEB_DEPS}/${kind} flags)
  separate_arguments(RUNNER_WEB_${kind} UNIX_COMMAND "${flags}")
endforeach()
add_compile_options(${RUNNER_WEB_emflags})
add_link_options(${RUNNER_WEB_linkflags})

find_package(Threads REQUIRED)

# runner_web_library(TARGET LIB...): an imported target for the cached headers and the named archives.
function(runner_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} INTERFACE ${RUNNER_WEB_DEPS}/include)
  foreach(lib ${ARGN})
    target_link_libraries(${target} INTERFACE ${RUNNER_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
endfunction()

runner_web_library(nlohmann_json::nlohmann_json)
runner_web_library(ZLIB::ZLIB z)
runner_web_library(SQLite::SQLite3 sqlite3)
# In link order: each archive before the ones it calls.
runner_web_library(PkgConfig::SDL2 SDL2_ttf freetype SDL2_image SDL2_mixer SDL2 z)
target_include_directories(PkgConfig::SDL2 INTERFACE ${RUNNER_WEB_DEPS}/include/SDL2)
runner_web_library(PkgConfig::TINYXML2 tinyxml2)
runner_web_library(PkgConfig::PUGIXML pugixml)
