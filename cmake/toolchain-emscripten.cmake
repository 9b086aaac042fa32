# The web page's build with Debian's emscripten: the core, the window as data
# and web/, compiled to WebAssembly; ctest runs the Qt-free checks under node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc's JavaScript tools load Debian's acorn from /usr/share/nodejs, which a
# node from elsewhere does not search.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# This emscripten's runtime takes node 18's own fetch for a browser.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

# The optimisation level is the root CMakeLists.txt's (-Os for the page's
# core): CMake appends its own -O3 to any release flags set here.
