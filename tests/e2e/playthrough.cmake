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
