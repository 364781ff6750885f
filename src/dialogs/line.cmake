# Included from the CMakeLists.txt one folder up; paths are relative to it.
target_sources(quorta_dialogs PRIVATE dialogs/LineDialog.cpp dialogs/LineDialog.h)
target_sources(quorta_dialogs_widgets PRIVATE dialogs/qt/LineForm.cpp dialogs/qt/LineForm.h)
