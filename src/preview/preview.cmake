# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The preview window: when it renders, which addresses its page may reach and what they answer,
# where the caret's element is (QtCore only), and the window over Qt WebEngine.
add_library(quorta_preview STATIC
  preview/CaretFollower.cpp preview/CaretFollower.h
  preview/ElementMarks.cpp preview/ElementMarks.h
  preview/EncodedPage.cpp preview/EncodedPage.h
  preview/PaneWire.cpp preview/PaneWire.h
  preview/PictureFolder.cpp preview/PictureFolder.h
  preview/PreviewAddress.cpp preview/PreviewAddress.h
  preview/PreviewPlace.h
  preview/PreviewSource.cpp preview/PreviewSource.h
  preview/UpdateSchedule.cpp preview/UpdateSchedule.h)
target_include_directories(quorta_preview PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_preview PUBLIC quorta_text Qt6::Core)

# The host and the pane it drives are in the program; the window over Qt WebEngine runs in a
# helper program of its own (quorta-vorschau), started at the first showing, so that the program's
# start never pays for the engine and the engine never holds the program's GUI thread. The helper
# sits beside the program in the build tree and under lib/quorta installed.
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS Quick WebEngineWidgets)
add_library(quorta_preview_widgets STATIC
  preview/qt/PreviewHost.cpp preview/qt/PreviewHost.h
  preview/qt/PreviewPane.h
  preview/qt/RemotePane.cpp preview/qt/RemotePane.h)
target_compile_definitions(quorta_preview_widgets PRIVATE QUORTA_HELPER_FROM_PROGRAM="../${CMAKE_INSTALL_LIBDIR}/quorta")
target_link_libraries(quorta_preview_widgets PUBLIC quorta_preview quorta_text_widgets Qt6::Widgets Qt6::Gui)

add_library(quorta_preview_engine STATIC
  preview/qt/PaneServer.cpp preview/qt/PaneServer.h
  preview/qt/PreviewPage.cpp preview/qt/PreviewPage.h
  preview/qt/PreviewProfile.cpp preview/qt/PreviewProfile.h
  preview/qt/PreviewWindow.cpp preview/qt/PreviewWindow.h)
target_link_libraries(quorta_preview_engine PUBLIC quorta_preview Qt6::Widgets Qt6::Quick Qt6::WebEngineWidgets)

add_executable(quorta-vorschau preview/qt/PreviewHelper.cpp)
set_target_properties(quorta-vorschau PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(quorta-vorschau PRIVATE quorta_preview_engine)
# Built with the program, which only starts it.
add_dependencies(quorta_preview_widgets quorta-vorschau)
install(TARGETS quorta-vorschau RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorta)
