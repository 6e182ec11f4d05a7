# Plays the story once and checks its trace. Variables: GAME, CHECK, TRACE, ARGS (which
# say --no-draw for a run that draws only what it saves).
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(
  COMMAND ${GAME} --headless --mute --seconds 3000 --trace ${TRACE} ${args}
  RESULT_VARIABLE played
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT played EQUAL 0)
  string(LENGTH "${err}" n)
  if(n GREATER 3000)
    math(EXPR start "${n} - 3000")
    string(SUBSTRING "${err}" ${start} 3000 err)
  endif()
  message(FATAL_ERROR "the game exited with ${played}\n${err}")
endif()
set(check_args ${TRACE})
if(ARGS MATCHES "--debug")
  list(APPEND check_args --debug)
endif()
if(ARGS MATCHES "--autoplay=([a-z]+)")
  list(APPEND check_args --device ${CMAKE_MATCH_1})
endif()
execute_process(COMMAND ${CHECK} ${check_args} RESULT_VARIABLE checked OUTPUT_VARIABLE cout ERROR_VARIABLE cerr)
message("${cout}")
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "${cerr}")
endif()

# The whole trace, event for event and time for time, is what the player's story was. A
# change to the code that should not change the story must leave it as it is; one that
# changes it on purpose records the new digest, with the reason in its commit message.
if(DIGESTS AND EXISTS ${DIGESTS})
  file(STRINGS ${DIGESTS} rows REGEX "^${NAME} ")
  if(rows)
    string(REGEX REPLACE "^${NAME} +([0-9a-f]+).*" "\\1" expected "${rows}")
    file(SHA256 ${TRACE} actual)
    if(NOT actual STREQUAL expected)
      message(FATAL_ERROR "the ${NAME} run's trace is not the recorded one: its SHA-256 is\n"
        "  ${actual}\nnot\n  ${expected}\n"
        "If the story was meant to change, put the new digest in ${DIGESTS} and say why in the "
        "commit message; otherwise compare ${TRACE} with a trace of the code before the change.")
    endif()
  endif()
endif()
