# Included by CMakeLists.txt beside this file: the program at a real
# terminal, and its manual page, neither of them Windows matters.

# Node.js restores the default action of a hang-up, which ends it at once,
# where the session that loses its terminal ignores it.
set(hang_up "")
if(VENDING_KIND STREQUAL wasm)
    set(hang_up --no-hang-up)
endif()
add_test_needing(
    terminal.session NEEDS python3 ${emulator_needs} PROPERTIES LABELS terminal TIMEOUT 300
    COMMAND "${tool_python3}" "${CMAKE_CURRENT_SOURCE_DIR}/terminal_session.py" ${hang_up} ${launcher}
            "$<TARGET_FILE:vending>")
# groff says nothing at all about a clean page.
add_test_needing(manual.renders NEEDS groff PROPERTIES LABELS package FAIL_REGULAR_EXPRESSION "."
                 COMMAND "${tool_groff}" -man -ww -z "${PROJECT_BINARY_DIR}/vending.6")
