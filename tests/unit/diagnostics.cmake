# The inspection socket that end-to-end tests and benchmarks read the window through.
if(NOT WIN32)
  mirvale_add_test(NAME inspection_hook_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/inspection_hook_test.cpp)
endif()
