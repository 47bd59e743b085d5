# Third-party libraries of the browser build (emcmake): built for WebAssembly from Debian's
# source packages by tools/web/build-deps.sh into BINGO_WEB_DEPS, and offered here under the
# same target names as the desktop's packages, so the folders' CMakeLists stay as they are.
# libcurl and OpenSSL are desktop-only: the SDK's web backends use the browser's fetch and
# libmd's MD5.
if(NOT BINGO_WEB_DEPS OR NOT EXISTS "${BINGO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "BINGO_WEB_DEPS must name the prefix tools/web/build-deps.sh prints")
endif()
set(_web "${BINGO_WEB_DEPS}")

# bingo_web_library(TARGET lib1 [lib2 ...]): a static imported library (several archives are
# linked together, in order) with the prefix's headers.
function(bingo_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${_web}/lib/${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${_web}/include")
endfunction()

bingo_web_library(ZLIB::ZLIB libz.a)
bingo_web_library(SQLite::SQLite3 libsqlite3.a)
bingo_web_library(fmt::fmt libfmt.a)
bingo_web_library(ICU::uc libicuuc.a)
bingo_web_library(ICU::data libicudata.a)
bingo_web_library(SDL2::SDL2 libSDL2.a)
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_web}/include/SDL2")
bingo_web_library(PkgConfig::SDL2_EXTRA libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a libharfbuzz.a
                  libfreetype.a libpng16.a libz.a)
bingo_web_library(BingoWeb::md5 libmd5.a)
set_property(TARGET BingoWeb::md5 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_web}/include/bingo-md5")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web}/include")
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web}/include")
# One thread in the page: the engine's few locks compile to nothing that waits.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(TWEENY_INCLUDE_DIR "${_web}/include")

# Routines are C++20 coroutines; clang 14 lowers their hand-overs to tail calls, which
# WebAssembly has as a feature of its own (in every current browser).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
