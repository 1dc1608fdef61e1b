# The one reader of tools.txt beside this file, for the tests, the release
# and CI. Each processor of processors.txt adds two rows: its cross
# compiler, marked release and ci, and its emulator, from qemu-i386's
# package, marked ci.
#   Included: vending_tools(TAG...) looks for the tool of each row marked
#   with any of the TAGs (every row where none is given): tool_<tool> is its
#   path where it is found, package_<tool> its package, and vending_missing
#   lists the packages of those that are not found. vending_require(WHAT
#   TAG...) does the same, and stops, naming the packages to install for
#   WHAT, where any is missing.
#   Run: cmake [-DTAGS=a,b] [-DALL=ON] -P cmake/tools.cmake prints those
#   missing packages on one line, or with ALL, the packages of those rows.

include("${CMAKE_CURRENT_LIST_DIR}/processors.cmake")

function(vending_tools)
    file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tools.txt" rows REGEX "^[^#]")
    set(qemu ${rows})
    list(FILTER qemu INCLUDE REGEX "^qemu-i386 ")
    string(REGEX REPLACE "^[^ ]+ +([^ ]+).*" "\\1" qemu "${qemu}")
    vending_processors()
    foreach(processor IN LISTS vending_processors)
        list(POP_FRONT processor_${processor} triplet emulator)
        list(APPEND rows "${triplet}-g++ g++-${triplet} release,ci" "${emulator} ${qemu} ci")
    endforeach()
    set(missing "")
    set(all "")
    list(JOIN ARGN "|" wanted)
    foreach(row IN LISTS rows)
        string(REGEX MATCHALL "[^ ]+" row "${row}")
        list(POP_FRONT row tool package tags)
        if(wanted AND NOT ",${tags}," MATCHES ",(${wanted}),")
            continue()
        endif()
        list(APPEND all "${package}")
        set(package_${tool} "${package}" PARENT_SCOPE)
        if(tool STREQUAL "-")
            # A library, known by its package.
            execute_process(COMMAND dpkg-query -W "-f=\${db:Status-Status}" "${package}" OUTPUT_VARIABLE state
                            ERROR_QUIET)
            string(COMPARE EQUAL "${state}" installed tool_${tool})
        else()
            find_program(tool_${tool} "${tool}")
        endif()
        if(NOT tool_${tool})
            list(APPEND missing "${package}")
        endif()
    endforeach()
    set(vending_missing "${missing}" PARENT_SCOPE)
    set(vending_packages "${all}" PARENT_SCOPE)
endfunction()

macro(vending_require what)
    vending_tools(${ARGN})
    if(vending_missing)
        list(JOIN vending_missing " " missing)
        message(FATAL_ERROR "${what} needs Debian's ${missing}: apt-get install ${missing}, then try again")
    endif()
endmacro()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    string(REPLACE "," ";" TAGS "${TAGS}")
    vending_tools(${TAGS})
    if(ALL)
        set(vending_missing "${vending_packages}")
    endif()
    list(REMOVE_DUPLICATES vending_missing)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo ${vending_missing})
endif()
