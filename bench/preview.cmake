# Included from bench/CMakeLists.txt. Paths start at this file's folder, so it works from anywhere.
# The preview's cost per key beside the editor alone, and one rendering (preview_bench.cpp).
add_executable(quorta_bench_preview ${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp)
target_link_libraries(quorta_bench_preview PRIVATE quorta_preview_widgets Qt6::Test)
