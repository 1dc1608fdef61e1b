# vending_glibc_source(VERSION FOLDER) puts into FOLDER Debian's source
# package of glibc VERSION as apt fetches it, from the source indexes of this
# machine's apt sources, over a sources list and an index folder of its own:
# apt checks each index against the archive's signature and each file
# against its index, and keeps none that fails. Where none serves that
# version, or any file fails, it puts glibc_<VERSION>.offer.txt there
# instead, the written offer to give that source that the LGPL asks for. For
# the release.
function(vending_glibc_source version folder)
    string(REGEX REPLACE "^[0-9]+:" "" bare "${version}")
    set(apt "${folder}/apt-${bare}")
    file(REMOVE_RECURSE "${apt}")
    file(MAKE_DIRECTORY "${apt}/lists/partial" "${apt}/cache/archives/partial" "${apt}/source")
    execute_process(COMMAND apt-get indextargets --format "deb-src $(REPO_URI) $(RELEASE) $(COMPONENT)"
                    OUTPUT_VARIABLE sources COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^\n]+" sources "${sources}")
    list(REMOVE_DUPLICATES sources)
    list(JOIN sources "\n" sources)
    file(WRITE "${apt}/sources.list" "${sources}\n")
    set(own -o "Dir::Etc::SourceList=${apt}/sources.list" -o Dir::Etc::SourceParts=/nonexistent -o
            "Dir::State::Lists=${apt}/lists" -o "Dir::Cache=${apt}/cache" -o APT::Sandbox::User=root)
    execute_process(COMMAND apt-get ${own} -qq update OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND apt-get ${own} -qq source --download-only "glibc=${bare}" WORKING_DIRECTORY "${apt}/source"
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    file(GLOB fetched "${apt}/source/*")
    if(NOT failed AND fetched)
        file(COPY ${fetched} DESTINATION "${folder}")
    else()
        # The packages' contact is the offer's.
        include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/packaging.cmake")
        configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/glibc-offer.txt.in"
                       "${folder}/glibc_${bare}.offer.txt" @ONLY)
    endif()
    file(REMOVE_RECURSE "${apt}")
endfunction()
