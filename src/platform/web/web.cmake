# The browser build: the program as irorov.js + irorov.wasm, the assets and the font packed into
# irorov.data, and the page around them (HTML, manifest, icons, service worker), all in one
# folder (build/web/site) that any static web server can serve.
# With IROROV_WEB_THREADS the program is irorov-mt.*, built with threads for cross-origin
# isolated pages; both builds write into the same site folder, and the page picks one.
option(IROROV_WEB_THREADS "Build the threaded variant (irorov-mt.js)" OFF)
set(IROROV_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "The folder the page is built into")
add_executable(irorov app/web_main.cpp)
target_link_libraries(irorov PRIVATE irorov_app irorov_flags)
if(IROROV_WEB_THREADS)
  # Two workers wait from the start: a thread made at once must not wait for the page to yield.
  set_target_properties(irorov PROPERTIES OUTPUT_NAME irorov-mt)
  target_link_options(irorov PRIVATE -pthread -sPTHREAD_POOL_SIZE=2)
endif()
# JavaScript written inline names its arguments $0, $1...
set_source_files_properties(app/web_main.cpp PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
set(IROROV_SITE_DIR ${IROROV_WEB_SITE})
set(IROROV_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(IROROV_PAGE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page)
# SDL's audio calls back through emscripten's dynCall, which 3.1.6 leaves out unless asked (a
# file, as the name's "$" would not pass the shell).
file(WRITE ${CMAKE_BINARY_DIR}/web_library_functions.json "[\"$dynCall\"]\n")
set_target_properties(irorov PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${IROROV_SITE_DIR})
target_link_options(irorov PRIVATE
  -sENVIRONMENT=web,worker -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_functions.json -sEXIT_RUNTIME=0 -lidbfs.js
  "SHELL:--preload-file ${IROROV_ASSET_DIR}@/assets"
  "SHELL:--preload-file ${IROROV_WEB_FONT}@${IROROV_WEB_FONT}")
# The room link's side in the page: fetch and the browser's WebSocket.
set(IROROV_ROOM_SOCKET_JS ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/room_socket.js)
target_link_options(irorov PRIVATE "SHELL:--js-library ${IROROV_ROOM_SOCKET_JS}")
set_property(TARGET irorov APPEND PROPERTY LINK_DEPENDS ${IROROV_WEB_FONT} ${IROROV_ROOM_SOCKET_JS})

# The page: its files with the build's version and store link filled in, and the icons.
file(GLOB IROROV_PAGE_FILES CONFIGURE_DEPENDS ${IROROV_PAGE_DIR}/*)
file(GLOB IROROV_ASSET_FILES CONFIGURE_DEPENDS ${IROROV_ASSET_DIR}/*/*)
set(IROROV_PAGE_OUTPUTS)
foreach(f ${IROROV_PAGE_FILES})
  get_filename_component(name ${f} NAME)
  list(APPEND IROROV_PAGE_OUTPUTS ${IROROV_SITE_DIR}/${name})
endforeach()
foreach(size 128 256 512)
  list(APPEND IROROV_PAGE_OUTPUTS ${IROROV_SITE_DIR}/irorov_${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${IROROV_PAGE_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${IROROV_PAGE_DIR} -DSITE=${IROROV_SITE_DIR} -DASSETS=${IROROV_ASSET_DIR}
          -DVERSION=${PROJECT_VERSION} -DSTORE_HOST=${IROROV_STORE_HOST} -DAPP_ID=${IROROV_APP_ID}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/make_page.cmake
  DEPENDS ${IROROV_PAGE_FILES} ${IROROV_ASSET_FILES} ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/make_page.cmake
  COMMENT "The web page")
add_custom_target(irorov_page ALL DEPENDS ${IROROV_PAGE_OUTPUTS})
add_dependencies(irorov irorov_page)
