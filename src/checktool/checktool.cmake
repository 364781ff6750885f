# Included from the CMakeLists.txt one folder up; paths are relative to it.
# quorta-pruefen: the page check from the command line (QtCore only), installed beside quorta.
add_library(quorta_checktool STATIC checktool/CheckTool.cpp checktool/CheckTool.h
  checktool/AccessibilityRun.cpp checktool/AccessibilityRun.h)
# --barrierefreiheit renders the pages in the preview helper, found where the editor finds it.
target_compile_definitions(quorta_checktool PRIVATE QUORTA_HELPER_FROM_PROGRAM="../${CMAKE_INSTALL_LIBDIR}/quorta")
target_link_libraries(quorta_checktool PUBLIC quorta_site quorta_wcag quorta_previewwire quorta_spelling Qt6::Core)

add_executable(quorta-pruefen checktool/main.cpp)
target_link_libraries(quorta-pruefen PRIVATE quorta_checktool)
install(TARGETS quorta-pruefen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
