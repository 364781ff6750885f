# Included from bench/CMakeLists.txt. Paths start at this file's folder, so it works from anywhere.
# The preview's cost per key beside the editor alone, and one rendering (preview_bench.cpp).
add_executable(quorta_bench_preview ${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp)
target_link_libraries(quorta_bench_preview PRIVATE quorta_preview_widgets quorta_previewhelper_engine Qt6::Test)
# The web engine's share of the start, and loading it at the first showing instead
# (preview_startup.cpp, run by preview_startup.sh).
find_package(Qt6 REQUIRED COMPONENTS OpenGL WebEngineWidgets)
add_executable(quorta_bench_startup_plain ${CMAKE_CURRENT_LIST_DIR}/preview_startup.cpp)
target_link_libraries(quorta_bench_startup_plain PRIVATE Qt6::Widgets)
add_executable(quorta_bench_startup_linked ${CMAKE_CURRENT_LIST_DIR}/preview_startup.cpp)
target_compile_definitions(quorta_bench_startup_linked PRIVATE PREVIEW_STARTUP_LINKED)
target_link_libraries(quorta_bench_startup_linked PRIVATE Qt6::Widgets Qt6::WebEngineWidgets)
add_library(quorta_bench_startup_module MODULE ${CMAKE_CURRENT_LIST_DIR}/preview_startup_module.cpp)
target_link_libraries(quorta_bench_startup_module PRIVATE Qt6::WebEngineWidgets)
