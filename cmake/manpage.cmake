# Writes the manual page from the game's own --help, so the two never disagree.
# Variables: GAME (the built binary), TEMPLATE (packaging/longwayhome.6.in), OUT (the .6 file).
execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE usage RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GAME} --help failed (${rc})")
endif()

# troff: a backslash is an escape and a leading dot or quote a request; a dash is a hyphen
# unless written as \-.
function(escape_troff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A list splits at semicolons: keep those of the text apart first.
string(REPLACE ";" "<semicolon>" usage "${usage}")
string(REPLACE "\n" ";" lines "${usage}")
set(options "")
foreach(line IN LISTS lines)
  # "  --switch ARG      what it does": the switch with its arguments, then the description.
  if(line MATCHES "^  (-[^ ]*( [^ ]+)*)  +([^ ].*)$")
    escape_troff("${CMAKE_MATCH_1}" switches)
    escape_troff("${CMAKE_MATCH_3}" what)
    string(REGEX REPLACE "(\\\\-\\\\-[a-z\\\\-]+)" "\\\\fB\\1\\\\fR" switches "${switches}")
    string(APPEND options ".TP\n${switches}\n${what}\n")
  elseif(line MATCHES "^  (-[^ ]+)$")
    escape_troff("${CMAKE_MATCH_1}" switches)
    string(APPEND options ".TP\n\\fB${switches}\\fR\n")
  endif()
endforeach()
if(options STREQUAL "")
  message(FATAL_ERROR "no switches found in the output of ${GAME} --help")
endif()
string(REPLACE "<semicolon>" ";" options "${options}")
set(GAME_MAN_OPTIONS "${options}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
