# Included from bench/CMakeLists.txt: the spell check's speed (spelling_bench.cpp, spelling.sh).
add_executable(quorta_bench_spelling ${CMAKE_CURRENT_LIST_DIR}/spelling_bench.cpp)
target_link_libraries(quorta_bench_spelling PRIVATE quorta_spelling_widgets quorta_accessible)
