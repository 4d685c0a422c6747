# cmake -DBUILD_DIR=<build> -DPROBES="target=message|target=message" -P expect_build_failure.cmake
#
# Builds each target in turn and succeeds only when every one of them fails
# to build and its output contains its message.
string(REPLACE "|" ";" probes "${PROBES}")
set(wrong "")
foreach(probe IN LISTS probes)
  string(FIND "${probe}" "=" eq)
  string(SUBSTRING "${probe}" 0 ${eq} target)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${probe}" ${from} -1 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "${expected}" at)
  if(rc EQUAL 0 OR at EQUAL -1)
    string(APPEND wrong "${target} should fail saying '${expected}'; it gave (exit ${rc}):\n${out}\n")
  else()
    message(STATUS "${target} stops as it should: ${expected}")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "${wrong}")
endif()
