# What a screen reader gets: the built program read through a private AT-SPI bus (label
# accessibility).
mirvale_add_test(NAME screen_reader_test DISPLAY xvfb AUDIO TIMEOUT 900
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_reader_test.cpp ${CMAKE_CURRENT_LIST_DIR}/accessibility_bus.cpp
            ${CMAKE_CURRENT_LIST_DIR}/accessibility_bus.h
    LIBS mirvale_program_driver)
target_compile_definitions(screen_reader_test PRIVATE
    MIRVALE_ATSPI_PROBE="${CMAKE_CURRENT_LIST_DIR}/atspi_probe.py")
# Real input wants the machine to itself, as the journeys do.
set_tests_properties(screen_reader_test PROPERTIES RUN_SERIAL TRUE)
