# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_preview_tests
  preview/caret_follower_test.cpp preview/element_marks_test.cpp preview/update_schedule_test.cpp)
target_include_directories(quorta_preview_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_preview_tests PRIVATE quorta_preview GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_preview_tests DISCOVERY_TIMEOUT 60)

# The menu test starts the helper and links no engine, as the program; on the engine
# (QUORTA_WEBENGINE_ENV), in a build without sanitizers only.
if(NOT QUORTA_SANITIZE)
  add_executable(preview_menu_test preview/preview_menu_test.cpp)
  target_include_directories(preview_menu_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(preview_menu_test PRIVATE quorta_app Qt6::Test)
  add_dependencies(preview_menu_test quorta-vorschau)
  add_test(NAME preview_menu_test COMMAND preview_menu_test)
  set_tests_properties(preview_menu_test PROPERTIES ENVIRONMENT "${QUORTA_WEBENGINE_ENV};QUORTA_PREVIEW_PROGRAM=$<TARGET_FILE:quorta-vorschau>"
                       TIMEOUT 400 LABELS webengine)
endif()

# The helper starts at the first showing only; a missing one gives the message. In both builds;
# where the engine runs (no sanitizers) also that a helper that ends comes back.
add_executable(preview_engine_test preview/preview_engine_test.cpp)
target_include_directories(preview_engine_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(preview_engine_test PRIVATE quorta_app Qt6::Test)
add_test(NAME preview_engine_test COMMAND preview_engine_test)
if(QUORTA_SANITIZE)
  set_tests_properties(preview_engine_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/state")
else()
  target_compile_definitions(preview_engine_test PRIVATE QUORTA_ENGINE_RUNS)
  set_tests_properties(preview_engine_test PROPERTIES
    ENVIRONMENT "${QUORTA_WEBENGINE_ENV};QUORTA_HELPER_FILE=$<TARGET_FILE:quorta-vorschau>" TIMEOUT 300 LABELS webengine)
endif()
