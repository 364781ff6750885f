# The quiet after input, the idle slices and the worker, on a clock moved by hand where time
# matters.
add_executable(quorta_schedule_tests support/core_main.cpp
  schedule/quiet_detector_test.cpp schedule/idle_runner_test.cpp schedule/worker_test.cpp)
target_include_directories(quorta_schedule_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_schedule_tests PRIVATE quorta_schedule GTest::gtest)
gtest_discover_tests(quorta_schedule_tests DISCOVERY_TIMEOUT 60)
