# Runs the layer check on TREE and passes only when it fails and its
# report holds EXPECTED.
execute_process(COMMAND ${CHECKER} ${TREE} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks a rule:\n${output}")
endif()
string(FIND "${output}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the report does not name the fault \"${EXPECTED}\":\n${output}")
endif()
