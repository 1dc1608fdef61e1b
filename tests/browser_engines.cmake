# The one reader of browser_engines.json beside this file, for the browser
# tests and the documents' test. vending_browser_engines() sets
# vending_browser_engines to the engines' names, and for each NAME,
# engine_<NAME>_needs and engine_<NAME>_run to its entry's lists, and
# engine_<NAME>_screen_reader to whether a screen reader listens.

# Sets OUT to the items of the JSON array that the keys and indexes of ARGN
# lead to in JSON.
function(json_list out json)
    set(items "")
    string(JSON count LENGTH "${json}" ${ARGN})
    if(count)
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON item GET "${json}" ${ARGN} ${index})
            list(APPEND items "${item}")
        endforeach()
    endif()
    set(${out} "${items}" PARENT_SCOPE)
endfunction()

set(browser_engines_file "${CMAKE_CURRENT_LIST_DIR}/browser_engines.json")
macro(vending_browser_engines)
    file(READ "${browser_engines_file}" engines)
    string(JSON last LENGTH "${engines}")
    math(EXPR last "${last} - 1")
    set(vending_browser_engines "")
    foreach(index RANGE ${last})
        string(JSON name GET "${engines}" ${index} name)
        list(APPEND vending_browser_engines "${name}")
        json_list(engine_${name}_needs "${engines}" ${index} needs)
        json_list(engine_${name}_run "${engines}" ${index} run)
        string(JSON engine_${name}_screen_reader ERROR_VARIABLE plain GET "${engines}" ${index} screenReader)
    endforeach()
endmacro()
