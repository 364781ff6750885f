# The accessibility check on a 100 KB page: axe's run after the rendering, reading and placing
# its result, axe's first load and the renderer's memory with it (wcag_bench.cpp).
add_executable(quorta_bench_wcag wcag_bench.cpp)
target_include_directories(quorta_bench_wcag PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quorta_bench_wcag PRIVATE quorta_previewhelper_engine quorta_wcag Qt6::Test)
# axe where the helper finds it: beside the program.
if(EXISTS "${QUORTA_AXE_DIR}/axe.min.js")
  foreach(f axe.min.js locales/de.json)
    get_filename_component(name ${f} NAME)
    configure_file("${QUORTA_AXE_DIR}/${f}" "${CMAKE_CURRENT_BINARY_DIR}/axe/${name}" COPYONLY)
  endforeach()
endif()
