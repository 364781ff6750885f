# Included from the CMakeLists.txt one folder up; paths are relative to it.
target_sources(quorta_dialogs PRIVATE dialogs/TableAssistant.cpp dialogs/TableAssistant.h)
target_sources(quorta_dialogs_widgets PRIVATE
  dialogs/qt/TableForm.cpp dialogs/qt/TableForm.h
  dialogs/qt/TableWindowHost.cpp dialogs/qt/TableWindowHost.h)
