# Included from src/CMakeLists.txt after quorta_editor_widgets. The text area's own accessible.
target_sources(quorta_editor_widgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Utf16Index.cpp ${CMAKE_CURRENT_LIST_DIR}/Utf16Index.h
  ${CMAKE_CURRENT_LIST_DIR}/TextAreaAccessibility.cpp ${CMAKE_CURRENT_LIST_DIR}/TextAreaAccessibility.h
  ${CMAKE_CURRENT_LIST_DIR}/TextAreaAccessible.cpp ${CMAKE_CURRENT_LIST_DIR}/TextAreaAccessible.h)
