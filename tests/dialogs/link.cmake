# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_link_dialog_tests dialogs/link_dialog_test.cpp)
target_include_directories(quorta_link_dialog_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_link_dialog_tests PRIVATE quorta_dialogs GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_link_dialog_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(link_form_test dialogs/link_form_test.cpp quorta_dialogs_widgets)
