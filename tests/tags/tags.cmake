# Included from tests/CMakeLists.txt; paths are relative to tests/.
add_executable(quorta_tags_tests tags/tag_logic_test.cpp)
target_include_directories(quorta_tags_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_tags_tests PRIVATE quorta_tags GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_tags_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(tag_assist_test tags/tag_assist_test.cpp quorta_tags_widgets)
quorta_qt_test(tags_menu_test tags/tags_menu_test.cpp quorta_app)
quorta_qt_test(typing_replay_test tags/typing_replay_test.cpp quorta_tags_widgets quorta_check)
