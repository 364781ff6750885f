# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_line_dialog_tests dialogs/line_dialog_test.cpp)
target_include_directories(quorta_line_dialog_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_line_dialog_tests PRIVATE quorta_dialogs GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_line_dialog_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(line_form_test dialogs/line_form_test.cpp quorta_dialogs_widgets)
