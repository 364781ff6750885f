# Included from tests/CMakeLists.txt; paths are relative to it.
add_executable(quorta_check_tests check/page_checker_test.cpp check/html5_mends_test.cpp)
target_include_directories(quorta_check_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_check_tests PRIVATE quorta_check quorta_markup quorta_settings quorta_document
  GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_check_tests DISCOVERY_TIMEOUT 60)

quorta_qt_test(check_host_test check/check_host_test.cpp quorta_check_widgets)
quorta_qt_test(check_main_window_test check/check_main_window_test.cpp quorta_app)

# The check beside the Nu Html Checker over the corpus (Java and vnu.jar from scripts/setup.sh);
# skipped when the jar is not there.
add_test(NAME check_beside_nu
         COMMAND sh -c "jar=$(\"$1\" --where); [ -f \"$jar\" ] && command -v java >/dev/null || { echo 'vnu.jar fehlt (scripts/setup.sh holt es)'; exit 77; }; exec /usr/bin/python3 \"$2\" \"$3\" \"$jar\" \"$4\""
                 sh ${PROJECT_SOURCE_DIR}/scripts/fetch_vnu.sh ${CMAKE_CURRENT_SOURCE_DIR}/check/nu_compare.py
                 $<TARGET_FILE:quorta-pruefen> ${CMAKE_CURRENT_SOURCE_DIR}/check/corpus)
set_tests_properties(check_beside_nu PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
