# Runs TOOL ARGS FILE and fails when it fails or prints anything.
execute_process(COMMAND ${TOOL} ${ARGS} ${FILE}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "${TOOL} on ${FILE} (status ${status}):\n${out}")
endif()
