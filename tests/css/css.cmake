# Included from tests/CMakeLists.txt; paths are relative to tests/.
add_executable(quorta_css_tests css/css_test.cpp)
target_link_libraries(quorta_css_tests PRIVATE quorta_css GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_css_tests DISCOVERY_TIMEOUT 60)
