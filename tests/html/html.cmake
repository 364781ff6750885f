# Included from tests/CMakeLists.txt; paths are relative to tests/.
# The one tokenizer of HTML, its tables, and its reading beside html5lib's.
add_executable(quorta_html_tests html/tokenizer_test.cpp html/token_dump.h)
target_include_directories(quorta_html_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_html_tests PRIVATE quorta_html GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_html_tests DISCOVERY_TIMEOUT 60)
