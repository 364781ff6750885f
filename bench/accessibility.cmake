# Included from bench/CMakeLists.txt: key cost with accessibility off and on (accessibility_bench.cpp).
add_executable(quorta_bench_accessibility ${CMAKE_CURRENT_LIST_DIR}/accessibility_bench.cpp)
target_link_libraries(quorta_bench_accessibility PRIVATE quorta_accessible Qt6::GuiPrivate)
