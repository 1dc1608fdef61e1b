# The lint preset's checks of every language the project writes, a formatter
# (in check mode) and a linter for each, and REUSE's check of every file's
# copyright and licence, run by every build, which a finding fails. They read
# their settings from the files at the top of the sources (.clang-format,
# .prettierrc.json, eslint.config.mjs, pyproject.toml, .flake8,
# .cmake-format.yaml, .editorconfig for shfmt, .shellcheckrc, .reuse/dep5),
# and check the files that git has or would add, each language by its names.
include("${CMAKE_CURRENT_LIST_DIR}/tools.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/npm.cmake")
vending_require("The lint preset" lint)

# The JavaScript formatter and linter come from npm, pinned in the page's lock.
set(npm_folder "${PROJECT_BINARY_DIR}/lint-npm")
vending_npm_ci("${npm_folder}")
set(modules "${npm_folder}/node_modules")

# Sets FILES to the sources of git that match the PATTERNS.
function(sources files)
    execute_process(COMMAND git ls-files --cached --others --exclude-standard -- ${ARGN}
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^\n]+" listed "${listed}")
    set(${files} "${listed}" PARENT_SCOPE)
endfunction()
sources(cpp "*.cpp" "*.hpp")
sources(javascript "*.js" "*.mjs")
sources(python "*.py")
sources(cmake "*.cmake" "CMakeLists.txt" "*/CMakeLists.txt")
# Not the scripts that print a transcript's input, which are its data.
sources(shell "*.sh" ".ci/*" ":!tests/transcripts/*")

# Adds the check NAME, which runs each COMMAND, a list of its own.
function(add_lint name)
    set(commands "")
    foreach(command IN LISTS ARGN)
        list(APPEND commands COMMAND ${${command}})
    endforeach()
    add_custom_target("lint-${name}" ALL ${commands} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" VERBATIM)
endfunction()
set(clang_format "${tool_clang-format}" --dry-run --Werror ${cpp})
set(prettier "${tool_node}" "${modules}/prettier/bin/prettier.cjs" --check --log-level=warn ${javascript})
set(eslint "${CMAKE_COMMAND}" -E env "VENDING_NODE_MODULES=${modules}" "${tool_node}" "${modules}/eslint/bin/eslint.js"
           --max-warnings=0 ${javascript})
set(black "${tool_black}" --check --quiet ${python})
set(flake8 "${tool_flake8}" ${python})
set(cmake_format "${tool_cmake-format}" --check ${cmake})
set(cmake_lint "${tool_cmake-lint}" --suppress-decorations ${cmake})
set(shfmt "${tool_shfmt}" -d ${shell})
set(shellcheck "${tool_shellcheck}" ${shell})
add_lint(cpp clang_format)
add_lint(javascript prettier eslint)
add_lint(python black flake8)
add_lint(cmake cmake_format cmake_lint)
add_lint(shell shfmt shellcheck)
# And that every file says, in its header or in .reuse/dep5, whose it is and
# under which licence.
set(reuse "${tool_reuse}" lint --quiet)
add_lint(licensing reuse)
add_custom_target(lint-npm DEPENDS "${modules}/.package-lock.json")
add_dependencies(lint-javascript lint-npm)
