# Included from tests/CMakeLists.txt; paths are relative to it.
add_executable(quorta_checktool_tests checktool/checktool_test.cpp)
target_include_directories(quorta_checktool_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_checktool_tests PRIVATE quorta_checktool GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_checktool_tests DISCOVERY_TIMEOUT 60)

# The program itself with no display at all: its help, and its exit code on a page with a fault.
add_test(NAME checktool_without_display
         COMMAND sh -c "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= \"$1\" --help | grep -q '^Aufruf: quorta-pruefen' && printf '<blub>' > \"$2/fehler.htm\" && { env -u DISPLAY \"$1\" \"$2/fehler.htm\"; test $? -eq 1; }"
                 sh $<TARGET_FILE:quorta-pruefen> ${CMAKE_CURRENT_BINARY_DIR})

# --barrierefreiheit through the preview helper, which needs the web engine: in a build without
# sanitizers only.
if(NOT QUORTA_SANITIZE)
  add_executable(checktool_accessibility_test checktool/checktool_accessibility_test.cpp)
  target_link_libraries(checktool_accessibility_test PRIVATE Qt6::Core GTest::gtest GTest::gtest_main)
  add_dependencies(checktool_accessibility_test quorta-pruefen quorta-vorschau)
  target_compile_definitions(checktool_accessibility_test PRIVATE QUORTA_CHECKTOOL="$<TARGET_FILE:quorta-pruefen>"
                             QUORTA_HELPER="$<TARGET_FILE:quorta-vorschau>"
                             QUORTA_ACCESSIBILITY_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/accessibility")
  add_test(NAME checktool_accessibility_test COMMAND checktool_accessibility_test)
  set_tests_properties(checktool_accessibility_test PROPERTIES ENVIRONMENT "${QUORTA_WEBENGINE_ENV}" TIMEOUT 400 LABELS webengine)
endif()
