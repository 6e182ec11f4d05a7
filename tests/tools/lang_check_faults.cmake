# The checker on a language file with one of every fault: it fails, and names each of them
# at its line. Variables: CHECK (lang-check), FIXTURES.
execute_process(COMMAND ${CHECK} check ${FIXTURES}/template.pot ${FIXTURES}/xx.po
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "lang-check exited with ${result}, not 1:\n${out}${err}")
endif()
foreach(expected
    "xx: 4 of 7 texts translated"
    "xx.po:7: Walk 1 (\"It's cold.\"): a translation may not hold \"<\""
    "stale: ${FIXTURES}/xx.po:11: Walk 2 line 1 (\"Let's go home, then.\") is no longer this id's English"
    "not translated, shown in English: Walk 2 line 1 (\"Let's go home.\")"
    "xx.po:15: Walk 2 button 1 (\"Home\"): the translation takes 24 columns, more than the 16 an answer button may take"
    "xx.po:19: \"Tap     and      to step\": the translation must keep its 2 gaps of blanks"
    "xx.po:22: \"Music: {value}\": the translation must keep the same {placeholders}"
    "not translated, shown in English: \"Back\" (fuzzy)"
    "not translated, shown in English: \"Quit\""
    "4 faults")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report lacks: ${expected}\nit is:\n${out}")
  endif()
endforeach()
# What msgmerge keeps of a text that is gone is no fault.
if(out MATCHES "Gone long ago")
  message(FATAL_ERROR "an obsolete entry was reported:\n${out}")
endif()
