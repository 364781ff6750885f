# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_browser_path_tests settings/browser_path_test.cpp)
target_include_directories(quorta_browser_path_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_browser_path_tests PRIVATE quorta_browser GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_browser_path_tests DISCOVERY_TIMEOUT 60)

# Starts a stub browser script for real and reads back the arguments it received.
add_executable(quorta_process_starter_tests settings/process_starter_test.cpp)
target_include_directories(quorta_process_starter_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_process_starter_tests PRIVATE quorta_browser GTest::gtest GTest::gtest_main)
target_compile_definitions(quorta_process_starter_tests PRIVATE
  QUORTA_STUB_BROWSER="${CMAKE_CURRENT_SOURCE_DIR}/settings/stub_browser.sh")
gtest_discover_tests(quorta_process_starter_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
