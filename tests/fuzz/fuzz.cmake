# Included from tests/CMakeLists.txt; paths are relative to tests/.
# The fuzz targets as plain tests: each runs once over its committed corpus, the seeds and every
# crash that fuzz/run.sh kept, so that a fault found once stays found.
set(QUORTA_FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)

function(quorta_fuzz_replay target)
  add_executable(fuzz_${target}_replay ${QUORTA_FUZZ_DIR}/${target}.cpp fuzz/replay_main.cpp)
  target_include_directories(fuzz_${target}_replay PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${QUORTA_FUZZ_DIR})
  target_link_libraries(fuzz_${target}_replay PRIVATE ${ARGN})
  add_test(NAME fuzz_replay_${target} COMMAND fuzz_${target}_replay ${QUORTA_FUZZ_DIR}/corpus/${target})
  set_tests_properties(fuzz_replay_${target} PROPERTIES ENVIRONMENT "${QUORTA_WIDGET_ENV}" TIMEOUT 300)
endfunction()

quorta_fuzz_replay(file_round_trip quorta_document)
quorta_fuzz_replay(command_sequences quorta_text_widgets quorta_markup quorta_dialogs quorta_settings)
quorta_fuzz_replay(page_settings quorta_settings quorta_markup)
quorta_fuzz_replay(preview_marks quorta_preview quorta_previewhelper)
quorta_fuzz_replay(pane_wire quorta_previewwire)
quorta_fuzz_replay(journal_reader quorta_recovery)
quorta_fuzz_replay(tag_closing quorta_tags)
quorta_fuzz_replay(typing_helps quorta_tags)
quorta_fuzz_replay(page_check quorta_check)
quorta_fuzz_replay(word_splitter quorta_spelling)
quorta_fuzz_replay(html_tokenizer quorta_html)
quorta_fuzz_replay(known_hosts quorta_publish)
quorta_fuzz_replay(css_tokenizer quorta_css)
quorta_fuzz_replay(site_links quorta_site)
quorta_fuzz_replay(axe_result quorta_wcag)
