# The one reader of browser_engines.json beside this file, for the browser
# tests and the documents' test. vending_browser_engines() sets
# vending_browser_engines to the engines' names, and for each NAME,
# engine_<NAME>_needs and engine_<NAME>_run to its entry's lists, and
# engine_<NAME>_screen_reader to whether a screen reader listens.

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
        string(JSON engine GET "${engines}" ${index})
        strings_of(engine_${name}_needs "${engine}" needs)
        strings_of(engine_${name}_run "${engine}" run)
        string(JSON engine_${name}_screen_reader ERROR_VARIABLE plain GET "${engine}" screenReader)
    endforeach()
endmacro()
