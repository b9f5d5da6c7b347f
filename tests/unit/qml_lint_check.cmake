# Run by qml_lint_test: cmake -DQMLLINT=… -DQT_QML_DIR=… -DSOURCE_DIR=… -DMODULE_DIR=… -DWORK_DIR=… -P
foreach(variable QMLLINT QT_QML_DIR SOURCE_DIR MODULE_DIR WORK_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.qml)
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no QML file under ${SOURCE_DIR}")
endif()

# `import Mirvale` is looked for as a folder of that name on the import path; the build puts the
# module in a folder named after the target, so a link gives it the name.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(CREATE_LINK ${MODULE_DIR} ${WORK_DIR}/Mirvale SYMBOLIC)

# The resource files tell qmllint where each source file lies in the module.
file(GLOB resources ${MODULE_DIR}/.rcc/*.qrc)
if(NOT resources)
  message(FATAL_ERROR "no resource file under ${MODULE_DIR}/.rcc: build the application first")
endif()
set(arguments --bare -I ${QT_QML_DIR} -I ${WORK_DIR})
foreach(resource IN LISTS resources)
  list(APPEND arguments --resource ${resource})
endforeach()

execute_process(COMMAND ${QMLLINT} ${arguments} ${files}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
string(STRIP "${output}" output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
  # As printed, not rewrapped as an error message would be.
  message("${output}")
  message(FATAL_ERROR "qmllint exited with ${result} on ${count} files, reporting the above")
endif()
message(STATUS "qmllint: ${count} files, nothing to report")
