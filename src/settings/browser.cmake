# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The browser path in the profile, the browser chooser and the preview; QtCore only.
add_library(quorta_browser STATIC settings/BrowserPath.cpp settings/BrowserPath.h)
target_link_libraries(quorta_browser PUBLIC quorta_platform Qt6::Core)
