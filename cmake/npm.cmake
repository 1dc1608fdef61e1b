# Installs the npm packages of web/package-lock.json, for the page's build
# and the lint preset, with the npm that tools.cmake found:
# vending_npm_ci(FOLDER FILE...) copies the page's package.json, its lock
# and the other files of web/ that ARGN names into FOLDER, where npm
# installs the locked packages for the custom command whose output is
# FOLDER/node_modules/.package-lock.json.
function(vending_npm_ci folder)
    foreach(file IN ITEMS package.json package-lock.json ${ARGN})
        configure_file("${PROJECT_SOURCE_DIR}/web/${file}" "${folder}/${file}" COPYONLY)
    endforeach()
    add_custom_command(
        OUTPUT "${folder}/node_modules/.package-lock.json"
        COMMAND "${tool_npm}" ci --no-audit --no-fund --loglevel=error
        DEPENDS "${folder}/package.json" "${folder}/package-lock.json"
        WORKING_DIRECTORY "${folder}"
        COMMENT "Installing the npm packages of web/package-lock.json")
endfunction()
