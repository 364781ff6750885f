# Long lines: what the text area can hold, decided at open, and the breaking of lines at tags.
target_sources(quorta_files PRIVATE
  files/LineBreaker.cpp files/LineBreaker.h
  files/PageGuard.cpp files/PageGuard.h)

# Bearbeiten › Lange Zeilen umbrechen.
add_library(quorta_long_lines STATIC markup/LongLines.cpp markup/LongLines.h)
target_include_directories(quorta_long_lines PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_long_lines PUBLIC quorta_files Qt6::Core)
target_link_libraries(quorta_app PUBLIC quorta_long_lines)
