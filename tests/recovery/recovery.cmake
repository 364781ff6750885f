# Included from tests/CMakeLists.txt. The recovery journal, its start-up offer and the question
# before Save replaces a file changed by another program; some cases mount a tmpfs (root only).
add_executable(quorta_recovery_tests
  ${CMAKE_CURRENT_LIST_DIR}/../support/core_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/journal_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keeper_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_question_test.cpp)
target_include_directories(quorta_recovery_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quorta_recovery_tests PRIVATE quorta_recovery GTest::gtest)
gtest_discover_tests(quorta_recovery_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# The kill -9 table: a child program edits on the real text area and is killed; the test restores.
add_executable(quorta_recovery_child ${CMAKE_CURRENT_LIST_DIR}/crash_child.cpp)
target_include_directories(quorta_recovery_child PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quorta_recovery_child PRIVATE quorta_recovery quorta_text_widgets Qt6::Test)
add_executable(quorta_recovery_crash_tests ${CMAKE_CURRENT_LIST_DIR}/crash_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_listener_test.cpp)
target_include_directories(quorta_recovery_crash_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quorta_recovery_crash_tests PRIVATE quorta_recovery quorta_text_widgets Qt6::Test GTest::gtest)
target_compile_definitions(quorta_recovery_crash_tests PRIVATE
  QUORTA_RECOVERY_CHILD="$<TARGET_FILE:quorta_recovery_child>")
add_dependencies(quorta_recovery_crash_tests quorta_recovery_child)
gtest_discover_tests(quorta_recovery_crash_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${QUORTA_WIDGET_ENV}" TIMEOUT 600)

# The main window's wiring: the journal of a changed page and the offer at start.
quorta_qt_test(main_window_recovery_test ${CMAKE_CURRENT_LIST_DIR}/main_window_recovery_test.cpp quorta_app)
# On a real X server without a window manager the maximize is never applied: the offer must still
# come up over where the window is going to be.
add_test(NAME main_window_recovery_test_x11
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/../xvfb.sh 1600x1000x24 $<TARGET_FILE:main_window_recovery_test>
          theOfferIsCentredOverTheMainWindow)
set_tests_properties(main_window_recovery_test_x11 PROPERTIES
  # Qt's xcb platform leaves a D-Bus allocation behind at its end; the offscreen run of the same
  # test checks for leaks.
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/state-x11;ASAN_OPTIONS=detect_leaks=0"
  TIMEOUT 120 RESOURCE_LOCK xvfb)
