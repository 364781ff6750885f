# Included from tests/CMakeLists.txt; paths are relative to tests/.
# Cut, copy and paste over the in-memory buffer: QtCore only.
add_executable(quorta_clipboard_tests document/clipboard_commands_test.cpp)
target_include_directories(quorta_clipboard_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_clipboard_tests PRIVATE quorta_document GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_clipboard_tests DISCOVERY_TIMEOUT 60)

# The toolbar on a bare window, its dispatch, where run-time files are found, the system clipboard.
quorta_qt_test(toolbar_test app/toolbar_test.cpp quorta_app)

# The Debian package unpacked into a temporary folder, its files checked and its program started
# on a virtual display. It packs what the build made, so it needs the program and the help built.
add_test(NAME install_deb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app/install_test.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_CURRENT_SOURCE_DIR}/app/program_test.sh)
set_tests_properties(install_deb PROPERTIES TIMEOUT 600 RESOURCE_LOCK xvfb)
