# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The page settings: reading and writing the body tag and the dialog's state, QtCore only.
add_library(quorta_settings STATIC
  settings/BodyTag.cpp settings/BodyTag.h
  settings/PageSettings.cpp settings/PageSettings.h)
target_include_directories(quorta_settings PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_settings PUBLIC quorta_dialogs Qt6::Core)

# The dialog "options" and its life.
add_library(quorta_settings_widgets STATIC
  settings/qt/OptionsForm.cpp settings/qt/OptionsForm.h
  settings/qt/OptionsHost.cpp settings/qt/OptionsHost.h)
target_link_libraries(quorta_settings_widgets PUBLIC quorta_settings quorta_dialogs_widgets Qt6::Widgets)
