# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The tag helps: closing the open element, the matching tag, completion, and the HTML tables.
add_library(quorta_tags STATIC
  tags/HtmlData.cpp tags/HtmlData.h
  tags/TagScanner.cpp tags/TagScanner.h
  tags/TagReach.cpp tags/TagReach.h
  tags/TagCloser.cpp tags/TagCloser.h
  tags/TagMatcher.cpp tags/TagMatcher.h
  tags/Completion.cpp tags/Completion.h
  tags/TypeOver.cpp tags/TypeOver.h
  tags/PairRename.cpp tags/PairRename.h
  tags/TagSettings.h
  tags/LexerWords.cpp tags/LexerWords.h
  tags/CssColouring.cpp tags/CssColouring.h)
target_include_directories(quorta_tags PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_tags PUBLIC quorta_html quorta_css quorta_text quorta_platform Qt6::Core)

add_library(quorta_tags_widgets STATIC tags/qt/TagAssist.cpp tags/qt/TagAssist.h)
target_link_libraries(quorta_tags_widgets PUBLIC quorta_tags quorta_text_widgets Qt6::Widgets)
