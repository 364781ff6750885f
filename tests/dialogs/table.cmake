# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_table_assistant_tests dialogs/table_assistant_test.cpp)
target_include_directories(quorta_table_assistant_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_table_assistant_tests PRIVATE quorta_dialogs GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_table_assistant_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(table_form_test dialogs/table_form_test.cpp quorta_dialogs_widgets)
