# Included by CMakeLists.txt beside this file in the page's build: the page
# played in each browser engine of browser_engines.json, as a person would,
# against the native program at a real terminal, a test each, which needs
# its engine's tools. The program itself is tested in the wasi preset's
# build.
include("${CMAKE_CURRENT_LIST_DIR}/browser_engines.cmake")

# The native program, built from the same sources with the machine's own
# compiler, plays the same keys at a real terminal.
include(ExternalProject)
ExternalProject_Add(native SOURCE_DIR "${PROJECT_SOURCE_DIR}" BINARY_DIR "${CMAKE_CURRENT_BINARY_DIR}/native"
                    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF INSTALL_COMMAND "" BUILD_ALWAYS ON)

vending_browser_engines()
foreach(name IN LISTS vending_browser_engines)
    # An engine with a screen reader runs in a display and a session bus of
    # its own, as its entry's "run" says, and one screen reader works at a
    # time (each answers slowly while another works): they start first,
    # taking turns while the other engines share the other core.
    set(alone "")
    if(engine_${name}_run)
        set(alone RESOURCE_LOCK screen-reader COST 1000)
    endif()
    set(test "${engine_${name}_test}")
    add_test_needing(
        "${test}"
        NEEDS python3 ${emulator_needs} ${engine_${name}_needs}
        PROPERTIES LABELS browser TIMEOUT 300 ${alone}
        COMMAND ${engine_${name}_run} "${NODE_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/browser_session.mjs" "${name}"
                "${PROJECT_BINARY_DIR}/page" "${CMAKE_CURRENT_BINARY_DIR}/native/vending" "${tool_python3}"
                "${PROJECT_BINARY_DIR}/web/node_modules" "${PROJECT_BINARY_DIR}/${test}.png" "${CMAKE_COMMAND}")
endforeach()
