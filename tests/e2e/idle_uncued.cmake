# The idle player must catch a wait that tells the player nothing: with the cue for Ridavid
# waiting at the door taken out of the prompt table, the run gives up there, naming the node
# and the wait. Variables: GAME, PROMPTS (the shipped table), WORK (a folder of its own).
file(READ ${PROMPTS} table)
string(REGEX REPLACE "  - wait: walkUpToRidavid\n([^\n]+\n)+" "" uncued "${table}")
if(uncued STREQUAL table)
  message(FATAL_ERROR "the prompt table has no cue for walkUpToRidavid to take out")
endif()
file(MAKE_DIRECTORY ${WORK}/scenes)
file(WRITE ${WORK}/scenes/1.prompts.yaml "${uncued}")
execute_process(
  COMMAND ${GAME} --headless --mute --no-draw --seconds 3000 --assets ${WORK}
    --autoplay=keys --idle
  RESULT_VARIABLE played OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT played EQUAL 4)
  message(FATAL_ERROR "the idle player went on past a wait without a cue (exit ${played})\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "at node 11[0-9] the game waits \\(\"walk walkUpToRidavid\"\\)")
  message(FATAL_ERROR "the idle player's failure does not name the door's node and wait:\n${err}")
endif()
