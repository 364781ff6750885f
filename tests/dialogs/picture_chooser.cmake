# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_picture_chooser_tests dialogs/picture_chooser_test.cpp)
target_include_directories(quorta_picture_chooser_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_picture_chooser_tests PRIVATE quorta_dialogs GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_picture_chooser_tests DISCOVERY_TIMEOUT 60)
