# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The program icon on the window and the splash is the desktop entry's SVG.
quorta_qt_test(artwork_test app/artwork_test.cpp quorta_app)
target_compile_definitions(artwork_test PRIVATE
  QUORTA_DESKTOP_ICON="${PROJECT_SOURCE_DIR}/packaging/quorta.svg")
