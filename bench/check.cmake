# Included from bench/CMakeLists.txt. Paths start at this file's folder, so it works from anywhere.
# The page check: one check per page, 1,000 marks, a key with the check on and off (check_bench.cpp).
add_executable(quorta_bench_check ${CMAKE_CURRENT_LIST_DIR}/check_bench.cpp)
target_link_libraries(quorta_bench_check PRIVATE quorta_check_widgets Qt6::Test)
