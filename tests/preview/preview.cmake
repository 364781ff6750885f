# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_preview_tests
  preview/caret_follower_test.cpp preview/picture_folder_test.cpp
  preview/pane_wire_test.cpp preview/preview_source_test.cpp preview/update_schedule_test.cpp)
target_include_directories(quorta_preview_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_preview_tests PRIVATE quorta_preview GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_preview_tests DISCOVERY_TIMEOUT 60)

# The window on the web engine, which does not run under the sanitizers (see test.sh): built and
# run in a build without them only (label webengine), on Qt's offscreen screen with software
# rendering, with the renderer's sandbox off because the tests run as root. The program itself
# never switches the sandbox off.
if(NOT QUORTA_SANITIZE)
  set(QUORTA_WEBENGINE_ENV "QT_QPA_PLATFORM=offscreen" "QTWEBENGINE_DISABLE_SANDBOX=1" "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"
      "XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/state")
  # The window test keeps the window in its own process; the menu test starts the helper and
  # links no engine, as the program.
  foreach(name preview_window_test preview_menu_test)
    add_executable(${name} preview/${name}.cpp)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE quorta_app Qt6::Test)
    add_dependencies(${name} quorta-vorschau)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${QUORTA_WEBENGINE_ENV};QUORTA_PREVIEW_PROGRAM=$<TARGET_FILE:quorta-vorschau>"
                         TIMEOUT 400 LABELS webengine)
  endforeach()
  target_link_libraries(preview_window_test PRIVATE quorta_preview_engine)
  # The rendered text on the desktop's accessibility bus: a private session bus and AT-SPI bus,
  # the window on Xvfb (the offscreen screen has no accessibility bridge).
  add_test(NAME preview_a11y_test COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/preview/preview_a11y_test.py
           $<TARGET_FILE:quorta-vorschau>)
  set_tests_properties(preview_a11y_test PROPERTIES ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1;XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/state"
                       TIMEOUT 300 LABELS webengine)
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
