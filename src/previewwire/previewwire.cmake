# Included from the CMakeLists.txt one folder up; paths are relative to it.
# What the program and its preview helper (quorta-vorschau) both speak: the messages on the pipe
# between them, the pane the host drives (the helper's window or the program's stand-in for it)
# and where that window first stands. QtCore only; both sides link it, it links neither.
add_library(quorta_previewwire STATIC
  previewwire/PaneWire.cpp previewwire/PaneWire.h
  previewwire/PreviewPlace.h
  previewwire/qt/PreviewPane.h)
target_include_directories(quorta_previewwire PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_previewwire PUBLIC quorta_encoding Qt6::Core)
