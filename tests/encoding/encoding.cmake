# Pages read and written in the encoding they came in: both buffers, so the real text area too.
add_executable(quorta_page_encoding_tests editor/page_encoding_test.cpp editor/buffer_contract.h editor/buffer_kinds.h)
target_include_directories(quorta_page_encoding_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_page_encoding_tests PRIVATE quorta_editor_widgets GTest::gtest)
gtest_discover_tests(quorta_page_encoding_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${QUORTA_WIDGET_ENV}" DISCOVERY_EXTRA_ARGS "")
