# The desktop media controls exist on Linux only; the test brings its own private session bus.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_program(DBUS_RUN_SESSION dbus-run-session REQUIRED)
  qt_add_executable(media_controls_test ${CMAKE_CURRENT_LIST_DIR}/media_controls_test.cpp)
  target_link_libraries(media_controls_test PRIVATE mirvale_test_support Qt6::DBus)
  set_target_properties(media_controls_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME media_controls_test COMMAND ${DBUS_RUN_SESSION} -- $<TARGET_FILE:media_controls_test>)
  set_tests_properties(media_controls_test PROPERTIES TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MIRVALE_DATA_DIR=${MIRVALE_DATA_DIR};MIRVALE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endif()
