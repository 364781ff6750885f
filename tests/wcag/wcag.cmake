# Included from tests/CMakeLists.txt; paths are relative to tests/.
# The accessibility check's rules table, axe's results read into German findings, their places.
add_executable(quorta_wcag_tests wcag/axe_findings_test.cpp)
target_include_directories(quorta_wcag_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_wcag_tests PRIVATE quorta_wcag GTest::gtest GTest::gtest_main)
gtest_discover_tests(quorta_wcag_tests DISCOVERY_TIMEOUT 60)

# axe-core on the rendered page, through the helper's side of the wire, over the corpus of
# tests/accessibility/ (QUORTA_WEBENGINE_ENV), in a build without sanitizers only.
if(NOT QUORTA_SANITIZE)
  add_executable(accessibility_check_test wcag/accessibility_check_test.cpp)
  target_include_directories(accessibility_check_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  find_package(Qt6 REQUIRED COMPONENTS Network)
  target_link_libraries(accessibility_check_test PRIVATE quorta_previewhelper_engine quorta_wcag Qt6::Test Qt6::Network)
  target_compile_definitions(accessibility_check_test PRIVATE QUORTA_ACCESSIBILITY_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/accessibility")
  # axe where the helper finds it: beside the program.
  if(EXISTS "${QUORTA_AXE_DIR}/axe.min.js")
    foreach(f axe.min.js locales/de.json)
      get_filename_component(name ${f} NAME)
      configure_file("${QUORTA_AXE_DIR}/${f}" "${CMAKE_CURRENT_BINARY_DIR}/axe/${name}" COPYONLY)
    endforeach()
  endif()
  add_test(NAME accessibility_check_test COMMAND accessibility_check_test)
  set_tests_properties(accessibility_check_test PROPERTIES ENVIRONMENT "${QUORTA_WEBENGINE_ENV}" TIMEOUT 400 LABELS webengine)
endif()

# The menu's two entries in the main window, with the helper as the program runs it.
if(NOT QUORTA_SANITIZE)
  add_executable(accessibility_menu_test wcag/accessibility_menu_test.cpp)
  target_include_directories(accessibility_menu_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(accessibility_menu_test PRIVATE quorta_app Qt6::Test)
  add_dependencies(accessibility_menu_test quorta-vorschau)
  add_test(NAME accessibility_menu_test COMMAND accessibility_menu_test)
  set_tests_properties(accessibility_menu_test PROPERTIES ENVIRONMENT "${QUORTA_WEBENGINE_ENV};QUORTA_PREVIEW_PROGRAM=$<TARGET_FILE:quorta-vorschau>"
                       TIMEOUT 400 LABELS webengine)
endif()
