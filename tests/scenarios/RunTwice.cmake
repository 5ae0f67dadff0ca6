# Runs the same zentak-device command (ARGS: `run` and its scripts, or `demo` and its options) twice
# from a fresh device root and compares what they print.
foreach(run 1 2)
  execute_process(COMMAND ${DEVICE} ${ARGS} --root ${ROOT} --fresh
                  RESULT_VARIABLE status OUTPUT_VARIABLE out${run} ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${status}):\n${err}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  file(WRITE ${ROOT}.first.txt "${out1}")
  file(WRITE ${ROOT}.second.txt "${out2}")
  message(FATAL_ERROR "two runs printed differently: compare ${ROOT}.first.txt and ${ROOT}.second.txt")
endif()
string(LENGTH "${out1}" length)
if(length LESS 100)
  message(FATAL_ERROR "the runs printed almost nothing:\n${out1}")
endif()
