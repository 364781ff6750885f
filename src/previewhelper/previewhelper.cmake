# Included from the CMakeLists.txt one folder up; paths are relative to it.
# The preview helper program (quorta-vorschau): which addresses the page may reach and what they
# answer in the page's encoding, the fences that keep it off the network and the watchdog's limit
# (QtCore only), and the window over Qt WebEngine. It links the wire and none of the editor, and
# only it links the engine.
add_library(quorta_previewhelper STATIC
  previewhelper/EncodedPage.cpp previewhelper/EncodedPage.h
  previewhelper/PictureFolder.cpp previewhelper/PictureFolder.h
  previewhelper/PreviewAddress.cpp previewhelper/PreviewAddress.h
  previewhelper/PreviewSource.cpp previewhelper/PreviewSource.h
  previewhelper/FolderFile.cpp previewhelper/FolderFile.h
  previewhelper/NetworkFence.cpp previewhelper/NetworkFence.h
  previewhelper/PageFence.cpp previewhelper/PageFence.h
  previewhelper/RenderWatch.cpp previewhelper/RenderWatch.h)
target_include_directories(quorta_previewhelper PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorta_previewhelper PUBLIC quorta_encoding quorta_platform Qt6::Core)

# A process of its own, started by the program at the first showing, so that the program's start
# never pays for the engine and the engine never holds the program's GUI thread. It sits beside
# the program in the build tree and under lib/quorta installed.
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS Quick WebEngineWidgets)
add_library(quorta_previewhelper_engine STATIC
  previewhelper/qt/AxeRunner.cpp previewhelper/qt/AxeRunner.h
  previewhelper/qt/PaneServer.cpp previewhelper/qt/PaneServer.h
  previewhelper/qt/PreviewPage.cpp previewhelper/qt/PreviewPage.h
  previewhelper/qt/PreviewProfile.cpp previewhelper/qt/PreviewProfile.h
  previewhelper/qt/PreviewWindow.cpp previewhelper/qt/PreviewWindow.h)
target_link_libraries(quorta_previewhelper_engine PUBLIC quorta_previewhelper quorta_previewwire
  Qt6::Widgets Qt6::Quick Qt6::WebEngineWidgets)

add_executable(quorta-vorschau previewhelper/qt/PreviewHelper.cpp)
set_target_properties(quorta-vorschau PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(quorta-vorschau PRIVATE quorta_previewhelper_engine)
install(TARGETS quorta-vorschau RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorta)

# axe-core, the accessibility check's engine with its German texts, which the helper runs on the
# rendered page: fetched by scripts/setup.sh at the version of scripts/axe-core.pin into a cache
# outside the tree, copied beside the helper in the build and installed under share/quorta/axe.
file(READ ${CMAKE_CURRENT_LIST_DIR}/../../scripts/axe-core.pin quorta_axe_pin)
string(REGEX MATCH "^[^ ]+" QUORTA_AXE_VERSION "${quorta_axe_pin}")
if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(quorta_cache "$ENV{XDG_CACHE_HOME}")
else()
  set(quorta_cache "$ENV{HOME}/.cache")
endif()
set(QUORTA_AXE_DIR "${quorta_cache}/quorta/axe-core-${QUORTA_AXE_VERSION}/package" CACHE PATH "The unpacked axe-core npm package")
set(QUORTA_AXE_FILES axe.min.js locales/de.json LICENSE)
if(EXISTS "${QUORTA_AXE_DIR}/axe.min.js")
  foreach(f ${QUORTA_AXE_FILES})
    get_filename_component(name ${f} NAME)
    configure_file("${QUORTA_AXE_DIR}/${f}" "${CMAKE_CURRENT_BINARY_DIR}/axe/${name}" COPYONLY)
    install(FILES "${QUORTA_AXE_DIR}/${f}" DESTINATION ${CMAKE_INSTALL_DATADIR}/quorta/axe)
  endforeach()
else()
  message(WARNING "axe-core ${QUORTA_AXE_VERSION} is not in ${QUORTA_AXE_DIR}: scripts/setup.sh fetches it. "
                  "Without it the accessibility check says that it cannot run.")
endif()
file(RELATIVE_PATH quorta_axe_relative ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/quorta
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/quorta/axe)
target_compile_definitions(quorta_previewhelper_engine PRIVATE QUORTA_AXE_INSTALLED="${quorta_axe_relative}")
