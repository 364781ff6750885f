# Included from the CMakeLists.txt one folder up; paths are relative to it.
# quorta-pruefen: the page check from the command line (QtCore only), installed beside quorta.
add_library(quorta_checktool STATIC checktool/CheckTool.cpp checktool/CheckTool.h)
target_link_libraries(quorta_checktool PUBLIC quorta_site Qt6::Core)

add_executable(quorta-pruefen checktool/main.cpp)
target_link_libraries(quorta-pruefen PRIVATE quorta_checktool)
install(TARGETS quorta-pruefen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
