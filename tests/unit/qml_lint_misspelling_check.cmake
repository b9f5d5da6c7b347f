# Run by qml_lint_misspelling_test: cmake -DQMLLINT=… -DQT_QML_DIR=… -DMODULE_DIR=… -DWORK_DIR=…
# -DFILE=… -DEXPECTED=name,name,… -P
foreach(variable QMLLINT QT_QML_DIR MODULE_DIR WORK_DIR FILE EXPECTED)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(CREATE_LINK ${MODULE_DIR} ${WORK_DIR}/Mirvale SYMBOLIC)

execute_process(COMMAND ${QMLLINT} --bare -I ${QT_QML_DIR} -I ${WORK_DIR} ${FILE}
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
string(REPLACE "," ";" names "${EXPECTED}")
set(missed)
foreach(name IN LISTS names)
  string(FIND "${output}" "Property \"${name}\" not found" at)
  if(at EQUAL -1)
    list(APPEND missed ${name})
  endif()
endforeach()
if(missed OR result EQUAL 0)
  message("${output}")
  message(FATAL_ERROR "qmllint let through: ${missed} (exit ${result})")
endif()
list(LENGTH names count)
message(STATUS "qmllint named all ${count} misspellings")
