# The one reader of processors.txt beside this file.
#   Included: vending_processors() sets vending_processors to the names of its
#   rows, and processor_<name> to the rest of each row: the GNU triplet of its
#   cross compiler, then its emulator.
#   Run: cmake -P processors.cmake prints the names on one line; with
#   -DNAME=<name>, that row's triplet and emulator.
function(vending_processors)
    file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/processors.txt" rows REGEX "^[^#]")
    set(names "")
    foreach(row IN LISTS rows)
        string(REGEX MATCHALL "[^ ]+" row "${row}")
        list(POP_FRONT row name)
        list(APPEND names "${name}")
        set(processor_${name} "${row}" PARENT_SCOPE)
    endforeach()
    set(vending_processors "${names}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    vending_processors()
    set(printed "${vending_processors}")
    if(DEFINED NAME)
        set(printed "${processor_${NAME}}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo ${printed})
endif()
