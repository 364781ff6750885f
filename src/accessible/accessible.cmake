# Included from src/CMakeLists.txt. The text area's own accessible, and the events that keep a
# screen reader in step with it.
add_library(quorta_accessible STATIC
  ${CMAKE_CURRENT_LIST_DIR}/qt/AccessibleEvents.cpp ${CMAKE_CURRENT_LIST_DIR}/qt/AccessibleEvents.h
  ${CMAKE_CURRENT_LIST_DIR}/qt/TextAreaAccessible.cpp ${CMAKE_CURRENT_LIST_DIR}/qt/TextAreaAccessible.h)
target_link_libraries(quorta_accessible PUBLIC quorta_text_widgets Qt6::Widgets)
