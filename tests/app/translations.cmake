# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The program without Qt's German translations: it starts, and our own boxes stay German.
quorta_qt_test(missing_translations_test app/missing_translations_test.cpp quorta_app)
