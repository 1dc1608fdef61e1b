# Makes every release artifact in build/packages: the Debian package, the
# static program's tarball for this machine's processor and for each row of
# processors.txt beside this file, both Windows ZIPs, the web page's ZIP, our
# source as vending-<version>.tar.gz, and the source of each glibc that a
# static program was linked with (Debian's source package, where its archive
# still serves it, or else an offer to give it); and SHA256SUMS, which
# `sha256sum -c` checks. Each is built afresh in its preset's folder, as the
# presets build it, and the release fails where it made an artifact other
# than those it names below, or lacks one. Where a tool of tools.txt that
# this needs is missing, it stops before building anything, naming the
# packages.
# Usage: cmake -P cmake/release.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(top "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/tools.cmake")
vending_require("A release" build web release)

file(STRINGS "${top}/CMakeLists.txt" version REGEX "^project\\(")
string(REGEX REPLACE ".* VERSION ([^ ]+) .*" "\\1" version "${version}")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE)
cmake_host_system_information(RESULT processor QUERY OS_PLATFORM)
vending_processors()
set(expected "vending_${version}_${architecture}.deb" "vending-${version}.tar.gz")
foreach(name IN ITEMS "linux-${processor}.tar.gz" win32.zip win64.zip web.zip)
    list(APPEND expected "vending-${version}-${name}")
endforeach()
foreach(name IN LISTS vending_processors)
    list(APPEND expected "vending-${version}-linux-${name}.tar.gz")
endforeach()

set(packages "${top}/build/packages")
set(umask_022 sh -c "umask 022 && exec \"\$@\"" sh)
file(REMOVE_RECURSE "${packages}")
# Each build is a preset, or the static-cross preset and a processor of the
# table, which it builds in build/static-<processor>.
set(processors ${vending_processors})
list(TRANSFORM processors PREPEND "static-cross:")
foreach(build IN ITEMS default static mingw mingw64 web ${processors})
    string(REPLACE "static-cross:" "static-" folder "${top}/build/${build}")
    string(REGEX MATCH "^([^:]+):?(.*)" build "${build}")
    set(preset "${CMAKE_MATCH_1}")
    set(processor "${CMAKE_MATCH_2}")
    # Only the Debian package of the default build's two.
    set(generator "")
    if(preset STREQUAL default)
        set(generator -G DEB)
    endif()
    # cpack gives the Debian package's members the modes that the umask
    # leaves their files: a release's are umask 022's, whoever makes it.
    foreach(step "${CMAKE_COMMAND};--preset;${preset};--fresh" "${CMAKE_COMMAND};--build;${folder}"
                 "${umask_022};${CMAKE_CPACK_COMMAND};--config;${folder}/CPackConfig.cmake;${generator};-B;${packages}")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env "VENDING_PROCESSOR=${processor}" ${step}
                        WORKING_DIRECTORY "${top}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endforeach()
file(REMOVE_RECURSE "${packages}/_CPack_Packages")
execute_process(
    COMMAND git archive --format=tar.gz "--prefix=vending-${version}/" -o "${packages}/vending-${version}.tar.gz" HEAD
    WORKING_DIRECTORY "${top}" COMMAND_ERROR_IS_FATAL ANY)

file(GLOB made RELATIVE "${packages}" "${packages}/*")
set(unexpected ${made})
list(REMOVE_ITEM unexpected ${expected})
set(missing ${expected})
list(REMOVE_ITEM missing ${made})
if(unexpected OR missing)
    message(
        FATAL_ERROR "The release made what it does not name: '${unexpected}', and lacks what it names: '${missing}'")
endif()

# The glibc of each static program, as its notices name it, with its source.
file(GLOB notices "${top}/build/static*/third-party/THIRD-PARTY")
set(glibcs "")
foreach(notice IN LISTS notices)
    file(STRINGS "${notice}" glibc REGEX "^glibc [^ ]+, [^:]+: in ")
    list(TRANSFORM glibc REPLACE "^glibc ([^ ]+), .*" "\\1")
    list(APPEND glibcs "${glibc}")
endforeach()
list(REMOVE_DUPLICATES glibcs)
include("${CMAKE_CURRENT_LIST_DIR}/glibc_source.cmake")
foreach(glibc IN LISTS glibcs)
    vending_glibc_source("${glibc}" "${packages}")
endforeach()

file(GLOB made RELATIVE "${packages}" "${packages}/*")
set(sums "")
foreach(artifact IN LISTS made)
    file(SHA256 "${packages}/${artifact}" sum)
    string(APPEND sums "${sum}  ${artifact}\n")
endforeach()
file(WRITE "${packages}/SHA256SUMS" "${sums}")
message(STATUS "Made in build/packages, with their SHA256SUMS: ${made}")
