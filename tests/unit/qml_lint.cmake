# qmllint over every QML file of the application, with the module's types from this build: a warning,
# or anything else it prints, fails.
get_filename_component(kind ${CMAKE_CURRENT_LIST_DIR} NAME)
add_test(NAME qml_lint_test
         COMMAND ${CMAKE_COMMAND}
                 -DQMLLINT=$<TARGET_FILE:Qt6::qmllint>
                 -DQT_QML_DIR=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}
                 -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src/app
                 -DMODULE_DIR=$<TARGET_PROPERTY:app,QT_QML_MODULE_OUTPUT_DIRECTORY>
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/qml_lint
                 -P ${CMAKE_CURRENT_LIST_DIR}/qml_lint_check.cmake)
set_tests_properties(qml_lint_test PROPERTIES LABELS ${kind} TIMEOUT 300)

# A misspelt step of a path through the theme, the screen class or a range card is reported: the module's types
# reach qmllint with every property the QML reads.
add_test(NAME qml_lint_misspelling_test
         COMMAND ${CMAKE_COMMAND}
                 -DQMLLINT=$<TARGET_FILE:Qt6::qmllint>
                 -DQT_QML_DIR=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}
                 -DMODULE_DIR=$<TARGET_PROPERTY:app,QT_QML_MODULE_OUTPUT_DIRECTORY>
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/qml_lint_misspelling
                 -DFILE=${CMAKE_SOURCE_DIR}/tests/fixtures/qml_lint/MisspelledPaths.qml
                 -DEXPECTED=cardd,sizee,acent,drawr,appBarHeigth,appBarColr,subjcet
                 -P ${CMAKE_CURRENT_LIST_DIR}/qml_lint_misspelling_check.cmake)
set_tests_properties(qml_lint_misspelling_test PROPERTIES LABELS ${kind} TIMEOUT 120)
