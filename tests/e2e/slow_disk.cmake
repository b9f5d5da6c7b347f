# The built program on a disk that takes its time to make writes durable (fsync held back by a
# preloaded library): the window keeps answering, and every write reaches the disk by the end.
add_library(mirvale_fsync_gate MODULE ${CMAKE_CURRENT_LIST_DIR}/../support/fsync_gate.cpp)
target_link_libraries(mirvale_fsync_gate PRIVATE ${CMAKE_DL_LIBS})
mirvale_add_test(NAME slow_disk_test DISPLAY xvfb TIMEOUT 300
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/slow_disk_test.cpp ${CMAKE_CURRENT_LIST_DIR}/journey_support.h
    LIBS mirvale_program_driver)
target_compile_definitions(slow_disk_test PRIVATE MIRVALE_FSYNC_GATE="$<TARGET_FILE:mirvale_fsync_gate>")
add_dependencies(slow_disk_test mirvale_fsync_gate)
set_tests_properties(slow_disk_test PROPERTIES RUN_SERIAL TRUE)
