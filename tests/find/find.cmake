# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The same table runs on the in-memory buffer and on the real text area.
add_executable(quorta_finder_tests find/finder_test.cpp)
target_include_directories(quorta_finder_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_finder_tests PRIVATE quorta_find quorta_text_widgets quorta_document GTest::gtest)
gtest_discover_tests(quorta_finder_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${QUORTA_WIDGET_ENV}" DISCOVERY_EXTRA_ARGS "")

quorta_qt_test(find_window_test find/find_window_test.cpp quorta_find_widgets quorta_document)
quorta_qt_test(find_menu_test find/find_menu_test.cpp quorta_app)
