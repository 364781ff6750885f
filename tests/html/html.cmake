# Included from tests/CMakeLists.txt; paths are relative to tests/.
# The one tokenizer of HTML, its tables, and its reading beside html5lib's.
add_executable(quorta_html_tests html/tokenizer_test.cpp html/element_path_test.cpp html/token_dump.h)
target_include_directories(quorta_html_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_html_tests PRIVATE quorta_html GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_html_tests DISCOVERY_TIMEOUT 60)

# Our reading beside html5lib's (Debian's python3-html5lib), over a table of pages and the fuzz seeds.
add_executable(quorta_html_dump html/token_dumper.cpp html/token_dump.h)
target_include_directories(quorta_html_dump PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_html_dump PRIVATE quorta_html)
add_test(NAME html5lib_comparison COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/html/html5lib_compare.py
  $<TARGET_FILE:quorta_html_dump> ${PROJECT_SOURCE_DIR}/fuzz/corpus/html_tokenizer)

# The places of elements named by their path beside html5lib's tree builder.
add_executable(quorta_element_placer html/element_placer.cpp)
target_link_libraries(quorta_element_placer PRIVATE quorta_html)
add_test(NAME element_path_comparison COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/html/element_path_compare.py
  $<TARGET_FILE:quorta_element_placer>)
