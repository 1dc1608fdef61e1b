# Included by CMakeLists.txt beside this file: the program losing its
# terminal, and its manual page, neither of them Windows matters. The
# transcript cases marked terminal play at one too.

# Node.js restores the default action of a hang-up, which ends it at once,
# where the session that loses its terminal ignores it.
if(NOT VENDING_KIND STREQUAL wasm)
    add_test_needing(
        terminal.hang-up NEEDS python3 ${emulator_needs} PROPERTIES LABELS terminal TIMEOUT 300
        COMMAND "${tool_python3}" "${CMAKE_CURRENT_SOURCE_DIR}/terminal_session.py" hang-up ${launcher}
                "$<TARGET_FILE:vending>")
endif()
# groff says nothing at all about a clean page.
add_test_needing(manual.renders NEEDS groff PROPERTIES LABELS package FAIL_REGULAR_EXPRESSION "."
                 COMMAND "${tool_groff}" -man -ww -z "${PROJECT_BINARY_DIR}/vending.6")
