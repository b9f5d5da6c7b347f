# Showing Chinese in traditional characters: the conversions, the reader's choice and its system default.
mirvale_add_test(NAME chinese_display_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/chinese_display_test.cpp)
# The same program started as a Hong Kong system starts it.
add_test(NAME chinese_display_locale_test COMMAND chinese_display_test systemDefaultFromTheEnvironment)
set_tests_properties(chinese_display_locale_test PROPERTIES LABELS unit
                     ENVIRONMENT "LANG=zh_HK.UTF-8;LC_ALL=;LANGUAGE=;MIRVALE_EXPECTED_LANG=1;QT_QPA_PLATFORM=offscreen")
