# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The preview helper program (quorta-vorschau): which addresses the page may reach and what they
# answer in the page's encoding (QtCore only), and the window over Qt WebEngine. It links the wire
# and none of the editor, and only it links the engine.
add_library(quorta_previewhelper STATIC
  previewhelper/EncodedPage.cpp previewhelper/EncodedPage.h
  previewhelper/PictureFolder.cpp previewhelper/PictureFolder.h
  previewhelper/PreviewAddress.cpp previewhelper/PreviewAddress.h
  previewhelper/PreviewSource.cpp previewhelper/PreviewSource.h)
target_include_directories(quorta_previewhelper PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_previewhelper PUBLIC quorta_encoding Qt6::Core)

# A process of its own, started by the program at the first showing, so that the program's start
# never pays for the engine and the engine never holds the program's GUI thread. It sits beside
# the program in the build tree and under lib/quorta installed.
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS Quick WebEngineWidgets)
add_library(quorta_previewhelper_engine STATIC
  previewhelper/qt/PaneServer.cpp previewhelper/qt/PaneServer.h
  previewhelper/qt/PreviewPage.cpp previewhelper/qt/PreviewPage.h
  previewhelper/qt/PreviewProfile.cpp previewhelper/qt/PreviewProfile.h
  previewhelper/qt/PreviewWindow.cpp previewhelper/qt/PreviewWindow.h)
target_link_libraries(quorta_previewhelper_engine PUBLIC quorta_previewhelper quorta_previewwire
  Qt6::Widgets Qt6::Quick Qt6::WebEngineWidgets)

add_executable(quorta-vorschau previewhelper/qt/PreviewHelper.cpp)
set_target_properties(quorta-vorschau PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(quorta-vorschau PRIVATE quorta_previewhelper_engine)
install(TARGETS quorta-vorschau RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorta)
