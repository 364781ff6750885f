# Included from the CMakeLists.txt one folder up; paths are relative to it.
add_library(quorta_find STATIC find/Finder.cpp find/Finder.h)
target_include_directories(quorta_find PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_find PUBLIC quorta_text Qt6::Core)

add_library(quorta_find_widgets STATIC
  find/qt/FindForm.cpp find/qt/FindForm.h
  find/qt/FindWindowHost.cpp find/qt/FindWindowHost.h)
target_link_libraries(quorta_find_widgets PUBLIC quorta_find Qt6::Widgets)
