# Included from the CMakeLists.txt one folder up; paths are relative to it.
target_sources(quorta_dialogs PRIVATE dialogs/LinkDialog.cpp dialogs/LinkDialog.h)
target_sources(quorta_dialogs_widgets PRIVATE dialogs/qt/LinkForm.cpp dialogs/qt/LinkForm.h)
