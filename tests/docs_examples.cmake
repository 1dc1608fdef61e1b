# Included by docs.cmake: the documents' examples of the dialogue, held
# against what PROGRAM writes, so that a drink's name or price is changed in
# the program's table alone and every document that quotes it then fails
# here. Each finding is appended to `wrong`, naming the document's line.
#   The README's session: what its block shows typed after each prompt is
#   played, and the program must write the block's text less what was typed.
#   The manual page's example: its input is played, and the last balance
#   must be the one it quotes. Each menu in a document lists the program's
#   lines in the program's order, and prose that prices a drink ("Water at
#   0.50") gives the program's price.

# Sets OUT to what the program writes for INPUT.
function(play out input)
    file(WRITE "${WORK}/input" "${input}")
    execute_process(COMMAND "${PROGRAM}" INPUT_FILE "${WORK}/input" OUTPUT_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ended with ${status} on the input '${input}'")
    endif()
    # A Windows program writes its line ends as CR LF.
    string(REPLACE "\r\n" "\n" output "${output}")
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# Sets OUT to the number of the line of TEXT on which its byte AT stands.
function(line_at out text at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" ends "${before}")
    list(LENGTH ends line)
    math(EXPR line "${line} + 1")
    set(${out} ${line} PARENT_SCOPE)
endfunction()

# Sets OUT to the number of the line of TEXT on which NEEDLE first starts.
function(line_of out text needle)
    string(FIND "${text}" "${needle}" at)
    line_at(line "${text}" ${at})
    set(${out} ${line} PARENT_SCOPE)
endfunction()

# The first screen, from a session of no input: the balance, the menu and
# the prompt, which is all that is written after the last line end.
play(output "")
string(REGEX MATCH "[^\n]*$" prompt "${output}")
string(FIND "${output}" "${prompt}" end)
string(SUBSTRING "${output}" 0 ${end} menu)
string(REGEX MATCH "\n(.*)" menu "${menu}")
set(menu "${CMAKE_MATCH_1}")
string(STRIP "${prompt}" bare_prompt)
string(REGEX REPLACE "\n$" "" menu_lines "${menu}")
string(REPLACE "\n" ";" menu_lines "${menu_lines}")

# The README's session: its block, from the command to the shell's next
# prompt, in lines without the block's indent.
string(REGEX MATCH "\n    \\$ build/default/vending\n(    [^\n]*\n)*    \\$\n" block "${README.md}")
if(NOT block)
    list(APPEND wrong "README.md has no session from \"$ build/default/vending\" to the shell's next \"$\"")
endif()
line_of(line "${README.md}" "${block}")
math(EXPR line "${line} + 1")
string(REPLACE "\n    " "\n" block "${block}")
string(REGEX REPLACE "^\n[^\n]*\n" "" block "${block}")
string(REGEX REPLACE "\n[$]\n$" "" block "${block}")
string(REPLACE "\n" ";" block_lines "${block}")
set(typed "")
set(shown "")
foreach(shown_line IN LISTS block_lines)
    string(FIND "${shown_line}" "${bare_prompt}" prompt_at)
    if(prompt_at EQUAL 0)
        string(REPLACE "${bare_prompt}" "" answer "${shown_line}")
        string(STRIP "${answer}" answer)
        string(APPEND typed "${answer}\n")
        list(APPEND shown "${prompt}")
    else()
        list(APPEND shown "${shown_line}\n")
    endif()
endforeach()
play(output "${typed}")
# Each shown line must come next in what the program wrote, and nothing
# after the last.
set(written 0)
set(differs OFF)
foreach(expected said IN ZIP_LISTS shown block_lines)
    math(EXPR line "${line} + 1")
    string(LENGTH "${expected}" size)
    string(SUBSTRING "${output}" ${written} ${size} actual)
    if(NOT actual STREQUAL expected)
        string(SUBSTRING "${output}" ${written} -1 actual)
        string(REGEX MATCH "^[^\n]*" actual "${actual}")
        list(APPEND wrong "README.md:${line}: its session shows \"${said}\" where the program writes \"${actual}\"")
        set(differs ON)
        break()
    endif()
    math(EXPR written "${written} + ${size}")
endforeach()
string(SUBSTRING "${output}" ${written} -1 rest)
if(block AND NOT differs AND NOT rest STREQUAL "")
    list(APPEND wrong "README.md:${line}: its session ends where the program goes on with \"${rest}\"")
endif()

# The manual page's example, with its roff escapes read as the page shows
# them.
file(READ "${SOURCE}/man/vending.6.in" manual)
string(REPLACE "\\(aq" "'" manual "${manual}")
string(REPLACE "\\-" "-" manual "${manual}")
string(REGEX MATCH "printf '([^']*)' [|] vending" example "${manual}")
if(NOT example)
    list(APPEND wrong "man/vending.6.in has no example \"printf '...' | vending\"")
endif()
string(REPLACE "\\en" "\n" typed "${CMAKE_MATCH_1}")
play(output "${typed}")
string(REGEX MATCHALL "Current wallet size: [^\n]*" balances "${output}")
list(GET balances -1 last)
string(FIND "${manual}" "${example}" at)
string(SUBSTRING "${manual}" ${at} -1 after)
string(REGEX MATCH "\"(Current wallet size: [^\"]*)\"" quoted "${after}")
if(NOT CMAKE_MATCH_1 STREQUAL last)
    line_of(line "${manual}" "${quoted}")
    list(APPEND wrong
         "man/vending.6.in:${line}: its example quotes \"${CMAKE_MATCH_1}\" where the program ends on \"${last}\"")
endif()

# The menus and the amounts in prose, in each document that gives them.
foreach(document IN ITEMS README.md man/vending.6.in packaging/README.txt.in packaging/README.web.in
                          packaging/README.static.in packaging/description.txt web/index.html)
    file(READ "${SOURCE}/${document}" text)
    string(REPLACE "\\-" "-" text "${text}")
    string(REGEX MATCHALL "(\n *[0-9]+ - [^\n]*)+\n" menus "${text}")
    set(offset 0)
    foreach(listed IN LISTS menus)
        string(SUBSTRING "${text}" ${offset} -1 rest)
        string(FIND "${rest}" "${listed}" at)
        math(EXPR offset "${offset} + ${at} + 1")
        line_at(line "${text}" ${offset})
        string(STRIP "${listed}" listed)
        string(REGEX REPLACE "\n *" ";" listed "${listed}")
        foreach(said writes IN ZIP_LISTS listed menu_lines)
            if(NOT said STREQUAL writes)
                list(APPEND wrong
                     "${document}:${line}: its menu says \"${said}\" where the program writes \"${writes}\"")
            endif()
            math(EXPR line "${line} + 1")
        endforeach()
    endforeach()
    string(REGEX MATCHALL "[A-Z][a-z]*( [A-Z][a-z]*)* at [0-9]+[.][0-9][0-9]" priced "${text}")
    foreach(drink IN LISTS priced)
        string(REGEX REPLACE "(.*) at (.*)" "- \\1 $\\2\n" drink_line "${drink}")
        string(FIND "${menu}" "${drink_line}" at)
        if(at EQUAL -1)
            line_of(line "${text}" "${drink}")
            list(JOIN menu_lines ", " program_menu)
            list(APPEND wrong "${document}:${line}: it says \"${drink}\" where the program's menu is ${program_menu}")
        endif()
    endforeach()
endforeach()
