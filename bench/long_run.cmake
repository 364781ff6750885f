# Included from bench/CMakeLists.txt. Paths start at this file's folder, so it works from anywhere.
# Resident memory over 100,000 mixed commands on one document (bench_long_run.cpp).
add_executable(quorta_bench_long_run ${CMAKE_CURRENT_LIST_DIR}/bench_long_run.cpp)
target_link_libraries(quorta_bench_long_run PRIVATE quorta_dialogs quorta_markup quorta_text_widgets)
