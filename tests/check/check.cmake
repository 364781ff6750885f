# Included from tests/CMakeLists.txt; paths are relative to it.
add_executable(quorta_check_tests check/page_checker_test.cpp check/html5_mends_test.cpp)
target_include_directories(quorta_check_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_check_tests PRIVATE quorta_check quorta_markup quorta_settings quorta_document
  GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_check_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(check_host_test check/check_host_test.cpp quorta_check_widgets)
quorta_qt_test(check_main_window_test check/check_main_window_test.cpp quorta_app)
