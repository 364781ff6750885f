# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_list_builder_tests dialogs/list_builder_test.cpp)
target_include_directories(quorta_list_builder_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_list_builder_tests PRIVATE quorta_dialogs GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_list_builder_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(list_form_test dialogs/list_form_test.cpp quorta_dialogs_widgets)
