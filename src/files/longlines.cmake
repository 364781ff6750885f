# Long lines: what the text area can hold, decided at open, and the breaking of lines at tags.
target_sources(quorta_editor_core PRIVATE
  editor/LineBreaker.cpp editor/LineBreaker.h
  editor/PageGuard.cpp editor/PageGuard.h)

# Bearbeiten › Lange Zeilen umbrechen.
add_library(quorta_long_lines STATIC markup/LongLines.cpp markup/LongLines.h)
target_include_directories(quorta_long_lines PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_long_lines PUBLIC quorta_editor_core Qt6::Core)

# The text area's settings for long lines.
target_sources(quorta_editor_widgets PRIVATE editor/LongLineSettings.cpp editor/LongLineSettings.h)
target_link_libraries(quorta_app PUBLIC quorta_long_lines)
