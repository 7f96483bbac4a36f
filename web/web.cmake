# Settings of the web build (preset "web", an Emscripten toolchain) for every program of the
# tree. Included by the top-level CMakeLists before any target.
#  - WebAssembly exceptions throughout, so a bad scenario line or plan reports its error.
#  - This emscripten's libc++ keeps coroutines under <experimental/coroutine>: web/include
#    has a <coroutine> that forwards to it.
#  - Programs run under node (the unit tests, the scenario runner, the autopilot) are scripts
#    with a "#!/usr/bin/env node" line, named without a suffix and executable, so the tests
#    run them exactly as the native ones; they see the real file system (NODERAWFS).
#  - The browser program (web/CMakeLists.txt) sets the target property TW_BROWSER, which keeps
#    the node options off it.
#  - The libraries come from TW_WEB_DEPS_PREFIX (scripts/build-web-deps), found there alone.
set(TW_WEB_DEPS_PREFIX "" CACHE PATH "The web build's libraries (scripts/build-web-deps)")
if(NOT EXISTS "${TW_WEB_DEPS_PREFIX}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "no web libraries in \"${TW_WEB_DEPS_PREFIX}\": run scripts/build web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TW_WEB_DEPS_PREFIX})
set(SDL2_DIR ${TW_WEB_DEPS_PREFIX}/lib/cmake/SDL2)  # not emscripten's, which asks for its SDL port
set(ENV{PKG_CONFIG_LIBDIR} ${TW_WEB_DEPS_PREFIX}/lib/pkgconfig)
include_directories(SYSTEM ${TW_WEB_DEPS_PREFIX}/include)

add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)

set(CMAKE_EXECUTABLE_SUFFIX "")
set(CMAKE_CXX_LINK_EXECUTABLE "${CMAKE_CXX_LINK_EXECUTABLE} && chmod +x <TARGET>")
set(tw_node "$<NOT:$<BOOL:$<TARGET_PROPERTY:TW_BROWSER>>>")
add_link_options(
  "$<${tw_node}:-sNODERAWFS=1>" "$<${tw_node}:-sWASM_ASYNC_COMPILATION=0>" "$<${tw_node}:-sEXIT_RUNTIME=1>"
  "$<${tw_node}:--extern-pre-js>" "$<${tw_node}:${CMAKE_CURRENT_LIST_DIR}/node_shebang.js>")
