# vending_glibc_source(VERSION FOLDER) puts into FOLDER Debian's source
# package of glibc VERSION, fetched from the pools of this machine's apt
# sources, each file checked against the SHA-256 that its .dsc gives; where
# none serves it any more, glibc_<VERSION>.offer.txt, the written offer to
# give that source that the LGPL asks for instead. For the release.
function(vending_glibc_source version folder)
    string(REGEX REPLACE "^[0-9]+:" "" bare "${version}")
    execute_process(COMMAND apt-get indextargets --format "$(REPO_URI)" OUTPUT_VARIABLE uris)
    string(REGEX MATCHALL "[^\n]+" uris "${uris}")
    list(REMOVE_DUPLICATES uris)
    foreach(uri IN LISTS uris)
        foreach(pool IN ITEMS pool/main/g/glibc pool/updates/main/g/glibc)
            set(fetched "glibc_${bare}.dsc")
            execute_process(COMMAND /usr/lib/apt/apt-helper download-file "${uri}${pool}/${fetched}"
                                    "${folder}/${fetched}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
            if(failed)
                continue()
            endif()
            file(STRINGS "${folder}/${fetched}" files REGEX "^ [0-9a-f]+ [0-9]+ [^ ]+$")
            list(FILTER files INCLUDE REGEX "^ [0-9a-f]{64} ")
            foreach(file IN LISTS files)
                string(REGEX MATCH "^ ([0-9a-f]+) [0-9]+ (.+)$" file "${file}")
                set(name "${CMAKE_MATCH_2}")
                set(wanted "${CMAKE_MATCH_1}")
                list(APPEND fetched "${name}")
                execute_process(
                    COMMAND /usr/lib/apt/apt-helper download-file "${uri}${pool}/${name}" "${folder}/${name}"
                            "SHA256:${wanted}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
                if(failed)
                    break()
                endif()
            endforeach()
            if(files AND NOT failed)
                return()
            endif()
            list(TRANSFORM fetched PREPEND "${folder}/")
            file(REMOVE ${fetched})
        endforeach()
    endforeach()
    # The packages' contact is the offer's.
    include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/packaging.cmake")
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/glibc-offer.txt.in"
                   "${folder}/glibc_${bare}.offer.txt" @ONLY)
endfunction()
