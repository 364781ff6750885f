# Long lines: the breaker and the guard at open (QtCore), and the Bearbeiten command on both
# buffers (the real text area among them).
add_executable(quorta_long_line_tests files/line_breaker_test.cpp files/page_guard_test.cpp files/first_pass_test.cpp)
target_include_directories(quorta_long_line_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_long_line_tests PRIVATE quorta_document GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_long_line_tests DISCOVERY_TIMEOUT 60)

add_executable(quorta_break_lines_tests markup/long_lines_test.cpp)
target_include_directories(quorta_break_lines_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_break_lines_tests PRIVATE quorta_long_lines quorta_text_widgets GTest::gtest)
gtest_discover_tests(quorta_break_lines_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${QUORTA_WIDGET_ENV}" DISCOVERY_EXTRA_ARGS "")

quorta_qt_test(break_lines_menu_test app/break_lines_menu_test.cpp quorta_app)
