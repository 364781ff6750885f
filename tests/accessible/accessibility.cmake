# Included from tests/CMakeLists.txt: the text area's accessible, read as a screen reader does.
quorta_qt_test(text_area_accessible_test ${CMAKE_CURRENT_LIST_DIR}/text_area_accessible_test.cpp quorta_app)
# Switches accessibility on the way the desktop's bus does, through the platform's accessibility.
target_link_libraries(text_area_accessible_test PRIVATE Qt6::GuiPrivate)
