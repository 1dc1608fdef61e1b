# What a program bundles of others' work, read from the map of its link.
#   Included: vending_add_notices(TARGET) has the static, Windows and
#   WebAssembly programs' link write its map and, after it, this script
#   write their notices into the build folder's third-party/.
#   Run with -P by that step: MAP, the map; OUT, the folder; VERSION.
# Each archive member and object that gave the program code, but our own,
# belongs to a Debian package (dpkg -S), built from a source package
# (dpkg-query) that licences.txt beside this file must name. OUT gets
# THIRD-PARTY, which lists each component with its version, licence and
# source, the copyright file of each package, and the LGPL's text where a
# component is under it. An input that no package holds, or a source package
# that the table lacks, fails the build, naming it.
function(vending_add_notices target)
    find_program(VENDING_DPKG dpkg)
    if(VENDING_KIND STREQUAL unix)
        return()
    elseif(NOT VENDING_DPKG)
        message(WARNING "This system has no Debian package database (dpkg) to tell what the program bundles of "
                        "others' work: its package will not name it, as their licences ask. Build what you pass on "
                        "on Debian.")
        return()
    endif()
    set(map "${PROJECT_BINARY_DIR}/${target}.map")
    target_link_options("${target}" PRIVATE "LINKER:--Map=${map}")
    add_custom_command(
        TARGET "${target}" POST_BUILD
        COMMAND "${CMAKE_COMMAND}" "-DMAP=${map}" "-DOUT=${PROJECT_BINARY_DIR}/third-party"
                "-DVERSION=${PROJECT_VERSION}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}" VERBATIM)
endfunction()
if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    return()
endif()

# Archive members stand as "archive.a(member.o)", objects as they are; ours
# are named relative to the build folder.
file(READ "${MAP}" map)
string(REGEX MATCHALL "[^ \t\n()]+\\.(a\\(|o[ \t\n])" inputs "${map}")
list(FILTER inputs INCLUDE REGEX "^/")
list(TRANSFORM inputs REPLACE "[( \t\n]$" "")
set(paths "")
foreach(input IN LISTS inputs)
    get_filename_component(path "${input}" REALPATH)
    list(APPEND paths "${path}")
endforeach()
list(REMOVE_DUPLICATES paths)
# dpkg names each path's package, and on standard error, a path of none.
execute_process(COMMAND dpkg -S ${paths} OUTPUT_VARIABLE owners ERROR_VARIABLE unowned RESULT_VARIABLE failed)
if(unowned MATCHES "no path found matching pattern ([^\n]+)")
    message(FATAL_ERROR "${CMAKE_MATCH_1}, which the program was linked with, belongs to no Debian package")
elseif(failed)
    message(FATAL_ERROR "dpkg could not tell what holds the program's inputs:\n${unowned}")
endif()
string(REGEX MATCHALL "(^|\n)[^:, \n]+" packages "${owners}")
list(TRANSFORM packages STRIP)
list(REMOVE_DUPLICATES packages)
list(SORT packages)

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/licences.txt" table REGEX "^[^#]")
file(REMOVE_RECURSE "${OUT}")
set(rows "")
set(lgpl "")
foreach(package IN LISTS packages)
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}\n\${Built-Using}" "${package}"
                    OUTPUT_VARIABLE fields)
    string(REGEX MATCH "^([^ ]+) ([^\n]+)\n(.*)" fields "${fields}")
    set(source "${CMAKE_MATCH_1}")
    set(version "${CMAKE_MATCH_2}")
    # The component and its version: the source package's own, or that of
    # the package whose source it was built from.
    string(REGEX MATCHALL "[^ ,(]+ \\(= [^)]+\\)" built_using "${CMAKE_MATCH_3}")
    set(licence "")
    foreach(row IN LISTS table)
        string(REGEX REPLACE "^([^ ]+) +([^ ]+) +(.+)$" "\\1;\\2;\\3" row "${row}")
        list(POP_FRONT row pattern component_pattern row_licence)
        if(source MATCHES "^(${pattern})$")
            set(licence "${row_licence}")
            break()
        endif()
    endforeach()
    if(NOT licence)
        message(
            FATAL_ERROR
                "The program bundles code of Debian's source package ${source} (through ${package}), "
                "which ${CMAKE_CURRENT_LIST_DIR}/licences.txt does not name: add its row once what "
                "its licence asks is done")
    endif()
    set(component "${source}")
    set(source_version "${version}")
    foreach(used IN LISTS built_using)
        if(used MATCHES "^(${component_pattern}) \\(= (.+)\\)$")
            set(component "${CMAKE_MATCH_1}")
            set(version "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    get_filename_component(copyright "/usr/share/doc/${package}/copyright" REALPATH)
    configure_file("${copyright}" "${OUT}/${package}.copyright" COPYONLY)
    list(APPEND rows
         "${component} ${version}, ${licence}: in ${package}, of source package ${source} ${source_version}")
    if(licence MATCHES "^LGPL-2.1")
        configure_file(/usr/share/common-licenses/LGPL-2.1 "${OUT}/LGPL-2.1" COPYONLY)
        list(APPEND lgpl "${component} ${version}")
    endif()
endforeach()

# The texts of THIRD-PARTY, in packaging/.
list(REMOVE_DUPLICATES rows)
list(JOIN rows "\n" rows)
list(JOIN packages ".copyright, " copyrights)
string(APPEND copyrights ".copyright")
file(READ "${CMAKE_CURRENT_LIST_DIR}/../packaging/THIRD-PARTY.in" text)
string(CONFIGURE "${text}" text @ONLY)
file(READ "${CMAKE_CURRENT_LIST_DIR}/../packaging/THIRD-PARTY-LGPL.in" lgpl_text)
list(REMOVE_DUPLICATES lgpl)
foreach(component IN LISTS lgpl)
    string(CONFIGURE "${lgpl_text}" paragraph @ONLY)
    string(APPEND text "${paragraph}")
endforeach()
file(WRITE "${OUT}/THIRD-PARTY" "${text}")
