# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The spell check: which words a reader reads, the queue of what is to be checked, the
# dictionaries and the user's word list (QtCore and Hunspell), and its menu and marks on the text area.
find_path(QUORTA_HUNSPELL_INCLUDE hunspell/hunspell.hxx REQUIRED)
find_library(QUORTA_HUNSPELL_LIBRARY NAMES hunspell hunspell-1.7 REQUIRED)

add_library(quorta_spelling STATIC
  spelling/CheckQueue.cpp spelling/CheckQueue.h
  spelling/Compounds.cpp spelling/Compounds.h
  spelling/DictionaryChoice.cpp spelling/DictionaryChoice.h
  spelling/Entities.cpp spelling/Entities.h
  spelling/PageWord.cpp spelling/PageWord.h
  spelling/RestGate.cpp spelling/RestGate.h
  spelling/SpellChecker.cpp spelling/SpellChecker.h
  spelling/SpellEngine.cpp spelling/SpellEngine.h
  spelling/SuggestionWorker.cpp spelling/SuggestionWorker.h
  spelling/WordForm.cpp spelling/WordForm.h
  spelling/WordList.cpp spelling/WordList.h
  spelling/WordSplitter.cpp spelling/WordSplitter.h)
target_include_directories(quorta_spelling PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE ${QUORTA_HUNSPELL_INCLUDE})
target_link_libraries(quorta_spelling PUBLIC quorta_html quorta_text Qt6::Core PRIVATE ${QUORTA_HUNSPELL_LIBRARY})

add_library(quorta_spelling_widgets STATIC spelling/qt/SpellingHost.cpp spelling/qt/SpellingHost.h)
target_link_libraries(quorta_spelling_widgets PUBLIC quorta_spelling quorta_document quorta_text_widgets Qt6::Widgets)
