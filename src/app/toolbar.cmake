# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The toolbar with its pictures, the clipboard commands, and where run-time files are found.
target_sources(quorta_document PRIVATE document/ClipboardCommands.cpp document/ClipboardCommands.h)
target_sources(quorta_platform PRIVATE platform/Clipboard.h)
target_sources(quorta_platform_qt PRIVATE platform/qt/QtClipboard.cpp platform/qt/QtClipboard.h)
target_sources(quorta_app PRIVATE
  app/Toolbar.cpp app/Toolbar.h
  app/ToolbarTable.cpp app/ToolbarTable.h
  app/RuntimeFiles.cpp app/RuntimeFiles.h
  app/icons/icons.qrc)
