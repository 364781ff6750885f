# Included from tests/CMakeLists.txt. The recovery journal, its start-up offer and the question
# before Save replaces a file changed by another program; some cases mount a tmpfs (root only).
add_executable(quorta_recovery_tests
  ${CMAKE_CURRENT_LIST_DIR}/core_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/journal_reader_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keeper_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_question_test.cpp)
target_include_directories(quorta_recovery_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quorta_recovery_tests PRIVATE quorta_recovery GTest::gtest)
gtest_discover_tests(quorta_recovery_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
