# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_settings_tests settings/body_tag_test.cpp settings/page_settings_test.cpp)
target_include_directories(quorta_settings_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_settings_tests PRIVATE quorta_settings GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_settings_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(options_form_test settings/options_form_test.cpp quorta_settings_widgets)
