# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_preview_tests
  preview/caret_follower_test.cpp preview/picture_folder_test.cpp
  preview/preview_markup_test.cpp preview/update_schedule_test.cpp)
target_include_directories(quorta_preview_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_preview_tests PRIVATE quorta_preview GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_preview_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(preview_window_test preview/preview_window_test.cpp quorta_app)
quorta_qt_test(preview_menu_test preview/preview_menu_test.cpp quorta_app)
