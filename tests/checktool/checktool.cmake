# Included from tests/CMakeLists.txt; paths are relative to it.
add_executable(quorta_checktool_tests checktool/checktool_test.cpp)
target_include_directories(quorta_checktool_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_checktool_tests PRIVATE quorta_checktool GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_checktool_tests DISCOVERY_TIMEOUT 60)

# The program itself with no display at all: its help, and its exit code on a page with a fault.
add_test(NAME checktool_without_display
         COMMAND sh -c "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= \"$1\" --help | grep -q '^Aufruf: quorta-pruefen' && printf '<blub>' > \"$2/fehler.htm\" && { env -u DISPLAY \"$1\" \"$2/fehler.htm\"; test $? -eq 1; }"
                 sh $<TARGET_FILE:quorta-pruefen> ${CMAKE_CURRENT_BINARY_DIR})
