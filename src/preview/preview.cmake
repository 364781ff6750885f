# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The preview window: when it renders, which addresses its page may reach and what they answer,
# where the caret's element is (QtCore only), and the window over Qt WebEngine.
add_library(quorta_preview STATIC
  preview/CaretFollower.cpp preview/CaretFollower.h
  preview/ElementMarks.cpp preview/ElementMarks.h
  preview/EncodedPage.cpp preview/EncodedPage.h
  preview/PictureFolder.cpp preview/PictureFolder.h
  preview/PreviewAddress.cpp preview/PreviewAddress.h
  preview/PreviewSource.cpp preview/PreviewSource.h
  preview/UpdateSchedule.cpp preview/UpdateSchedule.h)
target_include_directories(quorta_preview PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_preview PUBLIC quorta_text Qt6::Core)

# The host and the pane it drives are in the program; the window over Qt WebEngine is a library of
# its own, loaded at the first showing, so that the program's start never pays for the engine
# (PreviewEngine). It sits beside the program in the build tree and under lib/quorta installed.
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS Quick WebEngineWidgets)
add_library(quorta_preview_widgets STATIC
  preview/qt/PreviewEngine.cpp preview/qt/PreviewEngine.h
  preview/qt/PreviewHost.cpp preview/qt/PreviewHost.h
  preview/qt/PreviewPane.h)
target_compile_definitions(quorta_preview_widgets PRIVATE QUORTA_ENGINE_FROM_PROGRAM="../${CMAKE_INSTALL_LIBDIR}/quorta")
target_link_libraries(quorta_preview_widgets PUBLIC quorta_preview quorta_text_widgets Qt6::Widgets Qt6::Gui)

add_library(quorta_preview_engine SHARED
  preview/qt/PreviewEngineEntry.cpp
  preview/qt/PreviewPage.cpp preview/qt/PreviewPage.h
  preview/qt/PreviewProfile.cpp preview/qt/PreviewProfile.h
  preview/qt/PreviewWindow.cpp preview/qt/PreviewWindow.h)
set_target_properties(quorta_preview_engine PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(quorta_preview_engine PUBLIC quorta_preview Qt6::Widgets Qt6::Quick Qt6::WebEngineWidgets)
# Built with the program, which only loads it.
add_dependencies(quorta_preview_widgets quorta_preview_engine)
install(TARGETS quorta_preview_engine LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorta)
