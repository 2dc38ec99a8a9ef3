# The WebAssembly build's libraries: the prefix scripts/web-deps.sh builds from Debian's sources,
# under the same target names the native build gets from pkg-config and find_package.
set(SPROUT_WEB_PREFIX "" CACHE PATH "Libraries built by scripts/web-deps.sh")
if(NOT EXISTS "${SPROUT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SPROUT_WEB_PREFIX must name the prefix scripts/web-deps.sh prints")
endif()

function(sprout_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs ${ARGN})
  list(TRANSFORM libs PREPEND "${SPROUT_WEB_PREFIX}/lib/lib")
  list(TRANSFORM libs APPEND ".a")
  target_link_libraries(${name} INTERFACE ${libs})
  target_include_directories(${name} INTERFACE "${SPROUT_WEB_PREFIX}/include" "${SPROUT_WEB_PREFIX}/include/SDL2")
endfunction()

sprout_web_library(PkgConfig::SDL2 SDL2)
sprout_web_library(PkgConfig::SDL2_IMAGE SDL2_image)
sprout_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
sprout_web_library(PkgConfig::SDL2_MIXER SDL2_mixer vorbisfile vorbis ogg)
sprout_web_library(OpenSSL::Crypto crypto)
# Header-only, as the machine's packages have them (copied into the prefix).
foreach(name nlohmann_json::nlohmann_json glm::glm CLI11::CLI11 Threads::Threads)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} INTERFACE "${SPROUT_WEB_PREFIX}/include")
endforeach()
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE "${SPROUT_WEB_PREFIX}/include")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

# C++ exceptions are thrown and caught by the game (its JSON reading); emscripten turns them off
# unless asked.
add_compile_options(-fexceptions)
# clang 14 finds the coroutine machinery in std::experimental (src/platform/compat/Coroutine.h)
# and says at every co_await that a later clang will not.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# -O2: nearly -O3's speed in a smaller download.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
