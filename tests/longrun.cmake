# Included from tests/CMakeLists.txt. Paths start at this file's folder, so it works from anywhere.
# UBSan only prints by default; here a finding fails the test, and leaks are looked for at exit.
set(QUORTA_LONGRUN_ENV
  "QT_QPA_PLATFORM=offscreen"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "ASAN_OPTIONS=detect_leaks=1")

# A profile that cannot serve as one: the real main window started in a child process per case.
add_executable(quorta_bad_profile_tests ${CMAKE_CURRENT_LIST_DIR}/settings/bad_profile_test.cpp)
target_include_directories(quorta_bad_profile_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quorta_bad_profile_tests PRIVATE quorta_app Qt6::Test GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_bad_profile_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${QUORTA_LONGRUN_ENV}" TIMEOUT 300)

# 100,000 mixed commands on the real text area beside the in-memory buffer.
add_executable(quorta_long_run_tests ${CMAKE_CURRENT_LIST_DIR}/app/long_run_test.cpp)
target_include_directories(quorta_long_run_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quorta_long_run_tests PRIVATE quorta_dialogs quorta_markup quorta_text_widgets
  GTest::gtest)
gtest_discover_tests(quorta_long_run_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "${QUORTA_LONGRUN_ENV}" TIMEOUT 600)
