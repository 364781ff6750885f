# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The page check: libtidy on a worker over a copy of the page, our German messages and levels,
# tidy's places in the text (QtCore only), and the list window, the marks and the tooltips.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TIDY REQUIRED IMPORTED_TARGET GLOBAL tidy)

add_library(quorta_check STATIC
  check/CheckMessage.cpp check/CheckMessage.h
  check/CheckWorker.cpp check/CheckWorker.h
  check/GermanMessages.cpp check/GermanMessages.h
  check/Html5Mends.cpp check/Html5Mends.h
  check/NestingGuard.cpp check/NestingGuard.h
  check/PageCheck.cpp check/PageCheck.h
  check/PageChecker.cpp check/PageChecker.h
  check/TextPlaces.cpp check/TextPlaces.h
  check/TidyRunner.cpp check/TidyRunner.h)
target_include_directories(quorta_check PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_check PUBLIC quorta_html quorta_text quorta_encoding Qt6::Core PRIVATE PkgConfig::TIDY)

add_library(quorta_check_widgets STATIC
  check/qt/CheckWindow.cpp check/qt/CheckWindow.h
  check/qt/CheckHost.cpp check/qt/CheckHost.h)
target_link_libraries(quorta_check_widgets PUBLIC quorta_check quorta_text_widgets quorta_platform Qt6::Widgets)
