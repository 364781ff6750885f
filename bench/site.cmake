# Included from bench/CMakeLists.txt. The site: the folder check beside tidy alone, a page's check
# with its links beside without (site_bench.cpp, on the folder make_site.py writes).
add_executable(quorta_bench_site ${CMAKE_CURRENT_LIST_DIR}/site_bench.cpp)
target_link_libraries(quorta_bench_site PRIVATE quorta_site quorta_check)
