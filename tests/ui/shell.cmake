mirvale_add_test(NAME shell_frame_test
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_frame_test.cpp ${CMAKE_CURRENT_LIST_DIR}/shell_frame.h)
mirvale_add_test(NAME shell_screenshot_test DISPLAY xvfb
                 SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_screenshot_test.cpp ${CMAKE_CURRENT_LIST_DIR}/shell_frame.h)
# The icons at 150 % and 200 % with each renderer: one run of the test per scale and renderer.
mirvale_add_test(NAME icon_scale_test DISPLAY xvfb SOURCES ${CMAKE_CURRENT_LIST_DIR}/icon_scale_test.cpp)
target_link_libraries(icon_scale_test PRIVATE Qt6::Svg)
set_tests_properties(icon_scale_test PROPERTIES ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=set:1.5")
foreach(run IN ITEMS "2:software" "1.5:default" "2:default")
  string(REPLACE ":" ";" parts ${run})
  list(GET parts 0 scale)
  list(GET parts 1 renderer)
  string(REPLACE "." "_" label ${scale})
  add_test(NAME icon_scale_test_${label}_${renderer} COMMAND icon_scale_test)
  get_test_property(icon_scale_test ENVIRONMENT env)
  get_test_property(icon_scale_test LABELS labels)
  set(modification "QT_SCALE_FACTOR=set:${scale}")
  if(renderer STREQUAL "default")
    list(APPEND modification "QT_QUICK_BACKEND=unset:")
  endif()
  set_tests_properties(icon_scale_test_${label}_${renderer} PROPERTIES ENVIRONMENT "${env}"
      ENVIRONMENT_MODIFICATION "${modification}" LABELS "${labels}" FIXTURES_REQUIRED xvfb TIMEOUT 120)
endforeach()
