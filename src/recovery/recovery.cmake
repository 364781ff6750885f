# Included from src/CMakeLists.txt. The recovery journal and the start-up offer: QtCore only.
add_library(quorta_recovery STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ByteCursor.cpp ${CMAKE_CURRENT_LIST_DIR}/ByteCursor.h
  ${CMAKE_CURRENT_LIST_DIR}/GapBytes.cpp ${CMAKE_CURRENT_LIST_DIR}/GapBytes.h
  ${CMAKE_CURRENT_LIST_DIR}/JournalFolder.cpp ${CMAKE_CURRENT_LIST_DIR}/JournalFolder.h
  ${CMAKE_CURRENT_LIST_DIR}/JournalFormat.cpp ${CMAKE_CURRENT_LIST_DIR}/JournalFormat.h
  ${CMAKE_CURRENT_LIST_DIR}/JournalReader.cpp ${CMAKE_CURRENT_LIST_DIR}/JournalReader.h
  ${CMAKE_CURRENT_LIST_DIR}/JournalWriter.cpp ${CMAKE_CURRENT_LIST_DIR}/JournalWriter.h
  ${CMAKE_CURRENT_LIST_DIR}/LockedJournal.cpp ${CMAKE_CURRENT_LIST_DIR}/LockedJournal.h
  ${CMAKE_CURRENT_LIST_DIR}/RecoveryKeeper.cpp ${CMAKE_CURRENT_LIST_DIR}/RecoveryKeeper.h
  ${CMAKE_CURRENT_LIST_DIR}/RecoveryOffer.cpp ${CMAKE_CURRENT_LIST_DIR}/RecoveryOffer.h
  ${CMAKE_CURRENT_LIST_DIR}/SystemReason.cpp ${CMAKE_CURRENT_LIST_DIR}/SystemReason.h)
find_package(ZLIB REQUIRED)
target_link_libraries(quorta_recovery PUBLIC quorta_document quorta_platform Qt6::Core PRIVATE ZLIB::ZLIB)
