# Runs a scenario that must fail: exit status 1, and standard error holding the text that the
# script's first line names after "# fails-with: ".
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
string(REGEX REPLACE "^# fails-with: " "" expected "${first}")
if(expected STREQUAL first)
  message(FATAL_ERROR "${SCRIPT} does not begin with # fails-with: TEXT")
endif()
execute_process(COMMAND ${DEVICE} run --root ${ROOT} --fresh ${SCRIPT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, not 1\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "standard error lacks: ${expected}\n--- stderr\n${err}")
endif()
