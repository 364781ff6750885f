# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The editor's side of the preview: when it renders and where the caret's element is (QtCore
# only), and the host with the pane that drives the helper program (previewhelper/) over the wire
# (previewwire/). Nothing here links the web engine.
add_library(quorta_preview STATIC
  preview/CaretFollower.cpp preview/CaretFollower.h
  preview/ElementMarks.cpp preview/ElementMarks.h
  preview/UpdateSchedule.cpp preview/UpdateSchedule.h)
target_include_directories(quorta_preview PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_preview PUBLIC quorta_html quorta_text Qt6::Core)

# The host and the pane it drives are in the program; the helper is started at the first showing,
# beside the program or in lib/quorta.
include(GNUInstallDirs)
add_library(quorta_preview_widgets STATIC
  preview/qt/PreviewHost.cpp preview/qt/PreviewHost.h
  preview/qt/RemotePane.cpp preview/qt/RemotePane.h)
target_compile_definitions(quorta_preview_widgets PRIVATE QUORTA_HELPER_FROM_PROGRAM="../${CMAKE_INSTALL_LIBDIR}/quorta")
target_link_libraries(quorta_preview_widgets PUBLIC quorta_preview quorta_previewwire quorta_text_widgets Qt6::Widgets Qt6::Gui)
# Built with the program, which only starts it.
add_dependencies(quorta_preview_widgets quorta-vorschau)
