# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The preview window: when it renders, what it renders, where pictures come from (QtCore only),
# and the window over the text browser.
add_library(quorta_preview STATIC
  preview/CaretFollower.cpp preview/CaretFollower.h
  preview/PictureFolder.cpp preview/PictureFolder.h
  preview/PreviewMarkup.cpp preview/PreviewMarkup.h
  preview/UpdateSchedule.cpp preview/UpdateSchedule.h)
target_include_directories(quorta_preview PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_preview PUBLIC quorta_text Qt6::Core)

add_library(quorta_preview_widgets STATIC
  preview/qt/PreviewBrowser.cpp preview/qt/PreviewBrowser.h
  preview/qt/PreviewWindow.cpp preview/qt/PreviewWindow.h
  preview/qt/PreviewHost.cpp preview/qt/PreviewHost.h)
target_link_libraries(quorta_preview_widgets PUBLIC quorta_preview quorta_text_widgets Qt6::Widgets)
