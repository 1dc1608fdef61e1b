# The build's options, each with what it does, and the kind of program that
# the build makes. The flags that the options choose are added by
# compiler_flags.cmake.
option(BUILD_TESTING "Build the test suite" ON)

option(VENDING_WEB "With WebAssembly, make the page that plays the program in a browser" OFF)
option(VENDING_LINT "Check every source with a formatter and a linter for its language as part of the build" OFF)
option(VENDING_WARNINGS "Compile with the project's strict warning set" ON)
option(VENDING_SANITIZE "Compile with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VENDING_HARDENING "Compile and link with the hardening Debian gives its packages" ON)
option(VENDING_STATIC "Link the program statically, as a static PIE where the toolchain can" OFF)

# The kind of program this build makes, decided here alone; its install
# rules and packages (cmake/kind-<kind>.cmake) and its tests follow it:
#   wasm     WebAssembly, which runs in a host (Node.js or a browser) rather
#            than on a system of its own; with VENDING_WEB, also its page
#   windows  a Windows console program and its ZIP
#   static   one static Linux program and its release tarball
#   unix     the program to install, and on Linux, the Debian package
if(CMAKE_SYSTEM_PROCESSOR STREQUAL wasm32)
    set(VENDING_KIND wasm)
elseif(WIN32)
    set(VENDING_KIND windows)
elseif(VENDING_STATIC)
    set(VENDING_KIND static)
else()
    set(VENDING_KIND unix)
endif()
