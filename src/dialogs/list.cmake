# Included from the CMakeLists.txt one folder up; paths are relative to it.
target_sources(quorta_dialogs PRIVATE dialogs/ListBuilder.cpp dialogs/ListBuilder.h)
target_sources(quorta_dialogs_widgets PRIVATE dialogs/qt/ListForm.cpp dialogs/qt/ListForm.h)
