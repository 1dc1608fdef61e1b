# The one reader of browser_engines.json beside this file, for the browser
# tests, the documents' test and CI.
#   Included: vending_browser_engines() sets vending_browser_engines to the
#   engines' names, and for each NAME, engine_<NAME>_test to the name of its
#   test, engine_<NAME>_needs and engine_<NAME>_run to its entry's lists,
#   and engine_<NAME>_screen_reader to whether a screen reader listens.
#   Run: cmake -P browser_engines.cmake prints a line for each engine: the
#   name of its test, then the Debian packages of the tools it needs.

# Sets OUT to the strings of the JSON array that the keys of ARGN lead to in
# ENGINE, an entry of plain strings, without escapes.
macro(strings_of out engine)
    string(JSON ${out} ERROR_VARIABLE none GET "${engine}" ${ARGN})
    string(REGEX MATCHALL "\"[^\"]*\"" ${out} "${${out}}")
    string(REPLACE "\"" "" ${out} "${${out}}")
endmacro()

set(browser_engines_file "${CMAKE_CURRENT_LIST_DIR}/browser_engines.json")
macro(vending_browser_engines)
    file(READ "${browser_engines_file}" engines)
    string(JSON last LENGTH "${engines}")
    math(EXPR last "${last} - 1")
    set(vending_browser_engines "")
    foreach(index RANGE ${last})
        string(JSON name GET "${engines}" ${index} name)
        list(APPEND vending_browser_engines "${name}")
        string(TOLOWER "browser.${name}" engine_${name}_test)
        string(JSON engine GET "${engines}" ${index})
        strings_of(engine_${name}_needs "${engine}" needs)
        strings_of(engine_${name}_run "${engine}" run)
        string(JSON engine_${name}_screen_reader ERROR_VARIABLE plain GET "${engine}" screenReader)
    endforeach()
endmacro()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    include("${CMAKE_CURRENT_LIST_DIR}/../cmake/tools.cmake")
    vending_tools(browser)
    vending_browser_engines()
    foreach(name IN LISTS vending_browser_engines)
        set(test "${engine_${name}_test}")
        foreach(tool IN LISTS engine_${name}_needs)
            string(APPEND test " ${package_${tool}}")
        endforeach()
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${test}")
    endforeach()
endif()
