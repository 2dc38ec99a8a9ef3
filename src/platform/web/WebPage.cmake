# The page (build-web/site/): the game as sprout.js + sprout.wasm, its content, settings and fonts
# as one preloaded data package (sprout.data, loaded by sprout.data.js), and the page's own files.
set(SPROUT_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(SPROUT_WEB_DIR "${CMAKE_SOURCE_DIR}/src/platform/web")
set_target_properties(sprout PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SPROUT_SITE_DIR}")
target_link_options(sprout PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_sprout_back
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  # What SDL's audio calls from its JavaScript (see the file).
  "--js-library=${SPROUT_WEB_DIR}/sdl_helpers.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=sprout_sdl_helpers
  "--pre-js=${SPROUT_WEB_DIR}/storage.js"
  "--pre-js=${SPROUT_WEB_DIR}/canvas.js")
set_property(TARGET sprout APPEND PROPERTY LINK_DEPENDS "${SPROUT_WEB_DIR}/storage.js" "${SPROUT_WEB_DIR}/canvas.js"
  "${SPROUT_WEB_DIR}/sdl_helpers.js")

# The files the native game reads, at the same places in the page's file system: the installed
# layout's share/sprout (Paths::GameDir) and Debian's DejaVu fonts.
set(SPROUT_FONT_DIR /usr/share/fonts/truetype/dejavu)
file(GLOB_RECURSE SPROUT_WEB_DATA CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*" "${CMAKE_SOURCE_DIR}/config/*")
add_custom_command(
  OUTPUT "${SPROUT_SITE_DIR}/sprout.data" "${SPROUT_SITE_DIR}/sprout.data.js"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${SPROUT_SITE_DIR}"
  COMMAND python3 "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" "${SPROUT_SITE_DIR}/sprout.data"
    --preload "${CMAKE_SOURCE_DIR}/content@/share/sprout/content"
    "${CMAKE_SOURCE_DIR}/config@/share/sprout/config"
    "${SPROUT_FONT_DIR}/DejaVuSans.ttf@${SPROUT_FONT_DIR}/DejaVuSans.ttf"
    "${SPROUT_FONT_DIR}/DejaVuSans-Bold.ttf@${SPROUT_FONT_DIR}/DejaVuSans-Bold.ttf"
    "--js-output=${SPROUT_SITE_DIR}/sprout.data.js"
  DEPENDS ${SPROUT_WEB_DATA} "${SPROUT_FONT_DIR}/DejaVuSans.ttf" "${SPROUT_FONT_DIR}/DejaVuSans-Bold.ttf"
  COMMENT "Packing the content and fonts for the page"
  VERBATIM)

set(SPROUT_PAGE_FILES index.html manifest.webmanifest)
set(SPROUT_PAGE_OUTPUTS "${SPROUT_SITE_DIR}/icon.svg")
foreach(f ${SPROUT_PAGE_FILES})
  configure_file("${SPROUT_WEB_DIR}/site/${f}" "${SPROUT_SITE_DIR}/${f}" @ONLY)
endforeach()
configure_file("${CMAKE_SOURCE_DIR}/content/icon.svg" "${SPROUT_SITE_DIR}/icon.svg" COPYONLY)
add_custom_target(sprout_site ALL DEPENDS "${SPROUT_SITE_DIR}/sprout.data" "${SPROUT_SITE_DIR}/sprout.data.js" sprout)
