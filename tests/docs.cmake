# Fails where the documents no longer say what the tables hold: README.md
# must name, in backquotes, each processor of cmake/processors.txt, and name
# each browser engine of tests/browser_engines.json but the screen reader's,
# which HACKING.md names with the rest; the packages it lists for the web
# page, in backquotes after "these Debian packages", must be those of
# tools.txt's rows marked web and browser; and the versions in its file
# names, and those of web/package.json and its lock, must be the project's.
# Where PROGRAM is given, the documents' examples and menus must also be
# what it writes: docs_examples.cmake beside this file says which.
# Usage: cmake -DSOURCE=DIR -DVERSION=X.Y.Z [-DPROGRAM=FILE -DWORK=DIR] -P docs.cmake
cmake_minimum_required(VERSION 3.25)
include("${SOURCE}/cmake/tools.cmake")
vending_processors()
file(READ "${SOURCE}/README.md" README.md)
file(READ "${SOURCE}/HACKING.md" HACKING.md)
set(wrong "")
foreach(processor IN LISTS vending_processors)
    string(FIND "${README.md}" "`${processor}`" at)
    if(at EQUAL -1)
        list(APPEND wrong "README.md does not name the processor `${processor}`")
    endif()
endforeach()

vending_tools(web browser)
string(REGEX MATCH "these Debian[ \n]+packages[^`]*`([^`]*)`" listed "${README.md}")
string(REGEX MATCHALL "[^ \n]+" listed "${CMAKE_MATCH_1}")
list(SORT listed)
list(SORT vending_packages)
if(NOT listed STREQUAL vending_packages)
    string(REPLACE ";" " " packages "README.md names the packages ${listed}, where tools.txt has ${vending_packages}")
    list(APPEND wrong "${packages}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/browser_engines.cmake")
vending_browser_engines()
foreach(name IN LISTS vending_browser_engines)
    foreach(document IN ITEMS HACKING.md README.md)
        string(FIND "${${document}}" "${name}" at)
        if(at EQUAL -1 AND NOT (document STREQUAL "README.md" AND engine_${name}_screen_reader))
            list(APPEND wrong "${document} does not name the browser engine ${name}")
        endif()
    endforeach()
endforeach()

string(REGEX MATCHALL "vending-[0-9]+\\.[0-9]+\\.[0-9]+" versions "${README.md}")
list(REMOVE_DUPLICATES versions)
if(NOT versions STREQUAL "vending-${VERSION}")
    list(APPEND wrong "README.md names ${versions}, where the version is ${VERSION}")
endif()
file(READ "${SOURCE}/web/package.json" package)
file(READ "${SOURCE}/web/package-lock.json" lock)
string(JSON package_version GET "${package}" version)
string(JSON lock_version GET "${lock}" version)
string(JSON locked_version GET "${lock}" packages "" version)
if(NOT "${package_version} ${lock_version} ${locked_version}" STREQUAL "${VERSION} ${VERSION} ${VERSION}")
    string(CONCAT versions "web/package.json and its lock give ${package_version}, ${lock_version} and "
                  "${locked_version}, where the version is ${VERSION}")
    list(APPEND wrong "${versions}")
endif()

if(PROGRAM)
    include("${CMAKE_CURRENT_LIST_DIR}/docs_examples.cmake")
endif()

if(wrong)
    list(JOIN wrong "\n" wrong)
    message(FATAL_ERROR "${wrong}")
endif()
