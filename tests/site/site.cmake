# Included from tests/CMakeLists.txt; paths are relative to it.
add_executable(quorta_site_tests site/site_rules_test.cpp site/link_resolver_test.cpp)
target_include_directories(quorta_site_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_site_tests PRIVATE quorta_site GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_site_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(site_links_test site/site_links_test.cpp quorta_site)
quorta_qt_test(folder_window_test site/folder_window_test.cpp quorta_app)
