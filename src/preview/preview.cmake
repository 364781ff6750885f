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

find_package(Qt6 REQUIRED COMPONENTS WebEngineWidgets)
add_library(quorta_preview_widgets STATIC
  preview/qt/PreviewPage.cpp preview/qt/PreviewPage.h
  preview/qt/PreviewProfile.cpp preview/qt/PreviewProfile.h
  preview/qt/PreviewWindow.cpp preview/qt/PreviewWindow.h
  preview/qt/PreviewHost.cpp preview/qt/PreviewHost.h)
target_link_libraries(quorta_preview_widgets PUBLIC quorta_preview quorta_text_widgets Qt6::Widgets
  Qt6::WebEngineWidgets)
