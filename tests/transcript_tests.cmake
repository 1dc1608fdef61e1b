# Included by CMakeLists.txt beside this file: a test for each row of
# transcripts/cases.txt, run by run_case.cmake.

# libc++ holds every digit of a number in memory while it reads it, so a row
# may expect for it what that earns.
include(CheckCXXSymbolExists)
check_cxx_symbol_exists(_LIBCPP_VERSION cstddef VENDING_LIBCXX)
# The reason in a failure report is the C library's wording: GNU's is
# compared exactly, any other only for being there.
check_cxx_symbol_exists(__GLIBC__ cstring VENDING_GLIBC)

# Wine, which runs the Windows program, wants a prefix made first.
set(wine_environment "")
if(VENDING_KIND STREQUAL windows AND emulator_needs)
    include("${CMAKE_CURRENT_SOURCE_DIR}/wine.cmake")
endif()

# Adds the transcript case NAME, which ends with STATUS, as the settings of
# its row (ARGN) set it up. What a setting sets (the tools it needs, its
# limits) is unset until then: nothing of that name lives outside.
function(add_case name status)
    if(NOT status MATCHES "^[0-9]+$")
        message(FATAL_ERROR "cases.txt: row ${name}: the second field is the exit status, not '${status}'")
    endif()
    # The input is a file, or made while the case runs by a shell script
    # (a line of several megabytes, say), so that no large file is stored.
    set(input "${cases_dir}/${name}.in")
    if(NOT EXISTS "${input}")
        set(input "generated:${input}.sh")
    endif()
    set(expected "${cases_dir}/${name}")
    set(needs ${emulator_needs})
    set(output file)
    set(disabled OFF)
    foreach(setting IN LISTS ARGN)
        if(setting STREQUAL "stdin=reset")
            set(input "reset:${input}")
            list(APPEND needs python3 socket_reset)
        elseif(setting MATCHES "^stdin=(.+)")
            set(input "${CMAKE_MATCH_1}")
            if(NOT input STREQUAL "closed" AND NOT EXISTS "${input}")
                message(
                    FATAL_ERROR
                        "cases.txt: row ${name}: bad value in '${setting}': not closed, reset, nor a file or folder")
            endif()
        elseif(setting STREQUAL "stdout=/dev/full")
            set(output /dev/full)
            list(APPEND needs dev_full)
        elseif(setting STREQUAL "stdout=closed")
            set(output closed)
        elseif(setting MATCHES "^stdout-limit=([0-9]+)$")
            # The shell sets file sizes in blocks of 512 bytes.
            math(EXPR output_blocks "${CMAKE_MATCH_1} / 512")
        elseif(setting STREQUAL "win32")
            set(for_win32 ON)
        elseif(setting STREQUAL "terminal")
            set(at_terminal ON)
        elseif(setting MATCHES "^not-on-(windows|wasm)$")
            if(CMAKE_MATCH_1 STREQUAL VENDING_KIND)
                set(disabled ON)
            endif()
        elseif(setting MATCHES "^memory=([0-9]+)MiB$")
            set(memory_mib "${CMAKE_MATCH_1}")
        elseif(setting MATCHES "^libc\\+\\+=([0-9]+)$")
            if(VENDING_LIBCXX)
                set(status "${CMAKE_MATCH_1}")
                set(expected "${expected}.libc++")
            endif()
        else()
            # A misspelt setting would let the row pass without the check it names.
            message(FATAL_ERROR "cases.txt: row ${name}: unknown setting or bad value '${setting}'")
        endif()
    endforeach()
    string(REGEX REPLACE "^(generated|reset):" "" input_file "${input}")
    if(NOT EXISTS "${input_file}" AND NOT input STREQUAL "closed")
        message(FATAL_ERROR "cases.txt: row ${name}: no ${name}.in, ${name}.in.sh or stdin= setting gives its input")
    endif()
    # Each run of the 32-bit Windows program starts Wine under emulation.
    if(VENDING_KIND STREQUAL windows AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT for_win32)
        return()
    endif()
    if(memory_mib AND VENDING_KIND STREQUAL wasm)
        # The runner caps the WebAssembly program's own memory.
        list(APPEND launcher "--max-memory=${memory_mib}")
    elseif(memory_mib AND NOT VENDING_SANITIZE AND NOT launcher)
        math(EXPR memory_kib "${memory_mib} * 1024")
        list(APPEND needs address_limit)
    elseif(memory_mib AND NOT status EQUAL 0)
        # Sanitizers, valgrind and Wine reserve far more address space than
        # the program itself, so no limit holds there; a case that is about
        # running out of memory cannot run.
        set(disabled ON)
    endif()
    add_test_needing(
        "transcript.${name}"
        NEEDS ${needs}
        PROPERTIES LABELS transcript TIMEOUT 300 DISABLED ${disabled}
        COMMAND
            "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:vending>" "-DLAUNCHER=${launcher}" "-DINPUT=${input}"
            "-DOUTPUT=${output}" "-DEXPECTED=${expected}" "-DEXACT_REASONS=${VENDING_GLIBC}" "-DSTATUS=${status}"
            "-DMEMORY_KIB=${memory_kib}" "-DOUTPUT_BLOCKS=${output_blocks}" "-DPYTHON=${tool_python3}"
            "-DCRLF=$<STREQUAL:${VENDING_KIND},windows>" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/${name}" -P
            "${CMAKE_CURRENT_SOURCE_DIR}/run_case.cmake")
    if(at_terminal AND NOT input STREQUAL "${cases_dir}/${name}.in")
        message(FATAL_ERROR "cases.txt: row ${name}: a row played at a terminal types its ${name}.in, and only that")
    elseif(at_terminal AND NOT VENDING_KIND STREQUAL windows)
        add_test_needing(
            "terminal.${name}" NEEDS python3 ${emulator_needs} PROPERTIES LABELS terminal TIMEOUT 300
            COMMAND "${tool_python3}" "${CMAKE_CURRENT_SOURCE_DIR}/terminal_session.py" "${input}" "${expected}.out"
                    "${status}" ${launcher} "$<TARGET_FILE:vending>")
    endif()
    if(wine_environment)
        # A list of its own, which a list of properties would split.
        set_tests_properties("transcript.${name}" PROPERTIES ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine)
    endif()
endfunction()

# Every line but a comment is a row, whose name is a test's and its files'.
file(STRINGS "${cases_dir}/cases.txt" case_lines REGEX "^[^#]")
foreach(case_line IN LISTS case_lines)
    # What follows a "#" on a row says why it has a setting.
    string(REGEX REPLACE "#.*" "" case_line "${case_line}")
    string(REGEX MATCHALL "[^ ]+" fields "${case_line}")
    if(NOT fields)
        continue()
    elseif(NOT fields MATCHES "^[a-z0-9][a-z0-9.+-]*;")
        message(FATAL_ERROR "cases.txt: '${case_line}' is not a row: a name of small letters, digits, '.', '+' and '-' "
                            "comes first, then the exit status")
    endif()
    add_case(${fields})
endforeach()
