# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_executable(quorta_previewhelper_tests previewhelper/picture_folder_test.cpp previewhelper/preview_source_test.cpp
  previewhelper/preview_fences_test.cpp)
target_include_directories(quorta_previewhelper_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_previewhelper_tests PRIVATE quorta_previewhelper GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_previewhelper_tests DISCOVERY_TIMEOUT 60)

# The window on the web engine (QUORTA_WEBENGINE_ENV), in a build without sanitizers only.
if(NOT QUORTA_SANITIZE)
  # The window test keeps the window in its own process, driven by the program's host.
  add_executable(preview_window_test previewhelper/preview_window_test.cpp)
  target_include_directories(preview_window_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(preview_window_test PRIVATE quorta_app quorta_previewhelper_engine Qt6::Test Qt6::Network)
  target_compile_definitions(preview_window_test PRIVATE
    QUORTA_NET_LISTENER="${CMAKE_CURRENT_SOURCE_DIR}/previewhelper/net_listener.py")
  add_dependencies(preview_window_test quorta-vorschau)
  add_test(NAME preview_window_test COMMAND preview_window_test)
  set_tests_properties(preview_window_test PROPERTIES ENVIRONMENT "${QUORTA_WEBENGINE_ENV};QUORTA_PREVIEW_PROGRAM=$<TARGET_FILE:quorta-vorschau>"
                       TIMEOUT 400 LABELS webengine)
  # The rendered text on the desktop's accessibility bus: a private session bus and AT-SPI bus,
  # the window on Xvfb (the offscreen screen has no accessibility bridge).
  add_test(NAME preview_a11y_test COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/previewhelper/preview_a11y_test.py
           $<TARGET_FILE:quorta-vorschau>)
  set_tests_properties(preview_a11y_test PROPERTIES ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1;XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/state"
                       TIMEOUT 300 LABELS webengine)
endif()
