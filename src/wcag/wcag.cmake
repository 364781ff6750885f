# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The accessibility check's logic (QtCore only): the table of axe-core's rules that are on, axe's
# result read into German findings, and their places in the source. axe itself runs in the
# preview helper.
add_library(quorta_wcag STATIC
  wcag/AxeRules.cpp wcag/AxeRules.h
  wcag/AxeFindings.cpp wcag/AxeFindings.h)
target_include_directories(quorta_wcag PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_wcag PUBLIC quorta_html Qt6::Core)

# In the main window: after each rendering of the preview and on the command, into the Fehlerliste.
add_library(quorta_wcag_widgets STATIC wcag/qt/AccessibilityHost.cpp wcag/qt/AccessibilityHost.h)
target_link_libraries(quorta_wcag_widgets PUBLIC quorta_wcag quorta_check_widgets quorta_preview_widgets quorta_schedule Qt6::Widgets)
