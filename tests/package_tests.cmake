# Included by CMakeLists.txt beside this file: the packages a build makes,
# each checked by packages.cmake as SETTINGS say: the ZIP for Windows, the release tarball of a static program, and the
# Debian package, of which cpack needs dpkg-shlibdeps and file and the build
# gzip, with the tarball of a plain install beside it.
function(add_package_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "NEEDS;SETTINGS")
    add_test_needing(
        package.${name}
        NEEDS ${arg_NEEDS}
        PROPERTIES LABELS package TIMEOUT 120
        COMMAND "${CMAKE_COMMAND}" "-DBUILD=${PROJECT_BINARY_DIR}" ${arg_SETTINGS}
                "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/package-${name}" -P
                "${CMAKE_CURRENT_SOURCE_DIR}/packages.cmake")
endfunction()
if(VENDING_KIND STREQUAL windows)
    add_package_test(
        archive NEEDS objdump
        SETTINGS "-DFILES=vending.exe LICENSE.txt README.txt third-party/THIRD-PARTY" "-DTEXTS=LICENSE.txt README.txt"
                 -DWINDOWS_PROGRAM=vending.exe "-DOBJDUMP=${tool_objdump}")
elseif(VENDING_KIND STREQUAL static)
    string(JOIN " " files bin/vending share/man/man6/vending.6 share/doc/vending/LICENSE share/doc/vending/README
           share/doc/vending/THIRD-PARTY share/doc/vending/LGPL-2.1)
    add_package_test(
        archive NEEDS file readelf
        SETTINGS -DPROGRAM=bin/vending "-DPIE=${VENDING_STATIC_PIE}" "-DRELR=${VENDING_PACKED_RELOCATIONS}"
                 "-DFILE_TOOL=${tool_file}" "-DREADELF=${tool_readelf}" "-DFILES=${files}")
elseif(VENDING_KIND STREQUAL unix)
    set(deb_tools gzip dpkg-deb dpkg-shlibdeps file)
    add_package_test(deb-session NEEDS ${deb_tools} readelf SETTINGS "-DCASES=${cases_dir}" "-DREADELF=${tool_readelf}"
                                                                     -DFILES=share/doc/vending/LICENSE)
    add_package_test(lintian NEEDS ${deb_tools} lintian SETTINGS "-DLINTIAN=${tool_lintian}")
endif()
