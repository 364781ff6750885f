# Pages read and written in the encoding they came in: both buffers, so the real text area too.
add_executable(quorta_page_encoding_tests encoding/page_encoding_test.cpp text/buffer_contract.h text/buffer_kinds.h)
target_include_directories(quorta_page_encoding_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_page_encoding_tests PRIVATE quorta_text_widgets quorta_document GTest::gtest)
gtest_discover_tests(quorta_page_encoding_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${QUORTA_WIDGET_ENV}" DISCOVERY_EXTRA_ARGS "")
