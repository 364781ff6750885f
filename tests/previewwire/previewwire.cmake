# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_previewwire_tests previewwire/pane_wire_test.cpp)
target_include_directories(quorta_previewwire_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_previewwire_tests PRIVATE quorta_previewwire GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_previewwire_tests DISCOVERY_TIMEOUT 60)
