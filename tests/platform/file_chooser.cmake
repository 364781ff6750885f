# Included from the CMakeLists.txt one folder up; paths are relative to it.
# Qt's file dialog as the program shows it, on a folder of its own.
quorta_qt_test(file_chooser_test platform/file_chooser_test.cpp quorta_platform_qt)
