# Included by CMakeLists.txt beside this file: what the tests need beyond
# the program, and add_test_needing, which adds a test where it has all of
# that and a test listed as skipped, naming what is lacking, where not.

# Tools that only some tests use, each with the Debian package that has it.
# The program builds and plays without them: where one is missing, the tests
# that need it are still listed, as skipped, and configure says what to
# install; or, where every test must run (in CI), configure fails, saying so.
option(VENDING_REQUIRE_TOOLS "Fail configure where a test's tool is missing, rather than skip the test"
       "$ENV{VENDING_REQUIRE_TOOLS}")
include("${PROJECT_SOURCE_DIR}/cmake/tools.cmake")
vending_tools()
# The program runs as it is, or under the emulator that the toolchain names
# for a cross build, which then every test of it needs: the rows of tools.txt
# that the toolchain names.
set(launcher ${VENDING_TEST_LAUNCHER})
set(emulator_needs "")
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    list(APPEND launcher ${CMAKE_CROSSCOMPILING_EMULATOR})
    set(emulator_needs ${VENDING_EMULATOR_NEEDS})
endif()
# So are facilities that not every system has, each probed rather than
# assumed from the system's name.
set(missing_dev_full "/dev/full, which this system lacks")
set(missing_address_limit "an address-space limit, which this system's shell cannot set (ulimit -v)")
set(missing_socket_reset "a read that fails when a socket is reset, which this system does not give")
if(EXISTS /dev/full)
    set(tool_dev_full /dev/full)
endif()
execute_process(COMMAND sh -c "ulimit -v 1048576" RESULT_VARIABLE no_address_limit OUTPUT_QUIET ERROR_QUIET)
if(no_address_limit EQUAL 0)
    set(tool_address_limit "ulimit -v")
endif()
# The reset row's own means, tried on the bytes of this file; without
# python3 it cannot be told, and python3 is what that row lacks.
set(tool_socket_reset unknown)
if(tool_python3)
    execute_process(
        COMMAND "${tool_python3}" "${CMAKE_CURRENT_SOURCE_DIR}/input_then_reset.py" "${CMAKE_CURRENT_LIST_FILE}"
                "${tool_python3}" -c "import sys; sys.stdin.buffer.read()" OUTPUT_QUIET ERROR_VARIABLE reset_report)
    if(NOT reset_report MATCHES "ConnectionResetError")
        set(tool_socket_reset "")
    endif()
endif()

# Adds the test NAME that runs COMMAND, with the test PROPERTIES; or, where
# any of the NEEDS tools is missing, one that ctest lists as skipped, naming
# each and the packages that install them, as configure does.
function(add_test_needing name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "NEEDS;COMMAND;PROPERTIES")
    set(lacking "")
    set(packages "")
    foreach(tool IN LISTS arg_NEEDS)
        if(NOT tool_${tool})
            if(NOT DEFINED missing_${tool})
                set(missing_${tool} "${tool}")
            endif()
            list(APPEND lacking "${missing_${tool}}")
            list(APPEND packages ${package_${tool}})
        endif()
    endforeach()
    if(lacking)
        list(JOIN lacking ", " text)
        list(JOIN packages " " packages)
        if(packages)
            string(APPEND text " (apt-get install ${packages})")
        endif()
        if(VENDING_REQUIRE_TOOLS)
            message(SEND_ERROR "${name} needs ${text}, and VENDING_REQUIRE_TOOLS is on")
        endif()
        message(STATUS "Skipped for want of ${text}: ${name}")
        set(arg_COMMAND "${CMAKE_COMMAND}" -E echo "skipped: needs ${text}")
    endif()
    add_test(NAME "${name}" COMMAND ${arg_COMMAND})
    set_tests_properties("${name}" PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: needs " ${arg_PROPERTIES})
endfunction()
