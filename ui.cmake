# The Qt Widgets side: velmora_ui, the velmora program and the auxiliary library.
# Everything that ships next to the program (velmora, ZIR, VELMORA.HLP, bundled-samples/) goes to the
# build root, where the program looks for it when it runs from the build folder
# (install.cmake puts the same files into share/velmora and lib/velmora).

# velmora_printer: the reports on a real printer through QPrinter (PrintSupport), shared by the
# window and velmora-cli report --printer.
add_library(velmora_printer STATIC
  platform/printer_choice.h
  platform/printer_output.cpp
)
# libcups: whether the queue takes jobs, and whether it took the one QPrinter sent.
find_package(Cups REQUIRED)
target_link_libraries(velmora_printer PUBLIC velmora_reports Qt6::PrintSupport PRIVATE Cups::Cups)
target_include_directories(velmora_printer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# velmora_ui: platform services, windows and dialogs (the print dialog over velmora_reports).
add_library(velmora_ui STATIC
  # platform services
  platform/qt_host.cpp
  platform/export_target.cpp
  platform/file_dialogs.cpp
  platform/printer_setup.cpp
  platform/canvas_widget.cpp
  platform/clipboard.cpp
  platform/help_viewer.cpp
  platform/help_context.cpp
  platform/aux_library.cpp
  platform/program_icon.cpp
  platform/program_paths.cpp
  dialogs/about_box.cpp
  # the main window
  layoutwin/grid_frm.cpp
  layoutwin/grid_frm_actions.cpp
  layoutwin/window_menus.cpp
  layoutwin/grid_picture_view.cpp
  layoutwin/grid_editing.cpp
  layoutwin/layout_commands.cpp
  layoutwin/program_settings.cpp
  layoutwin/tool_pictures.cpp
  layoutwin/pictures/window_pictures.qrc
  layoutwin/grid_frm_widgets.h
  layoutwin/window_state.h
  layoutwin/window_modes.cpp
  layoutwin/grid_tool.h
  layoutwin/area_tools.cpp
  layoutwin/head_tools.cpp
  layoutwin/head_commands.cpp
  layoutwin/data_directory_commands.cpp
  layoutwin/sprinkler_panel.cpp
  layoutwin/results_view.cpp
  layoutwin/results_commands.cpp
  layoutwin/side_windows.cpp
  layoutwin/help_commands.cpp
  layoutwin/printer_commands.cpp
  layoutwin/edit_history.cpp
  layoutwin/layout_document.cpp
  layoutwin/layout_export.cpp
  layoutwin/distribution_panel.cpp
  layoutwin/status_line.cpp
  layoutwin/keyboard_cursor.cpp
  layoutwin/start_screen.cpp
  layoutwin/recent_files_menu.cpp
  layoutwin/window_tool_bar.cpp
  # dialogs
  dialogs/dialog_rules.cpp
  dialogs/grid_size.cpp
  dialogs/sc_frm.cpp
  dialogs/search_dialog.cpp
  dialogs/data_dir_dialog.cpp
  dialogs/drives.cpp
  dialogs/print_frm.cpp
  dialogs/modify_frm.cpp
  dialogs/import_csv_frm.cpp
  dialogs/fill_dialogs.cpp
  dialogs/rot_frm.cpp
  dialogs/station_frm.cpp
  dialogs/study_frm.cpp
)
# The spacing study window plots with Qt Charts; only the window side links it.
find_package(Qt6 REQUIRED COMPONENTS Charts)
target_link_libraries(velmora_ui PUBLIC velmora_draw velmora_reports velmora_printer Qt6::Widgets Qt6::PrintSupport
                      Qt6::Svg Qt6::Charts)
target_include_directories(velmora_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(velmora_ui PRIVATE VELMORA_VERSION="${PROJECT_VERSION}"
  VELMORA_INSTALL_DATADIR="${VELMORA_INSTALL_DATADIR}" VELMORA_INSTALL_LIBDIR="${VELMORA_INSTALL_LIBDIR}"
  VELMORA_INSTALL_GUIDEDIR="${VELMORA_INSTALL_GUIDEDIR}")

# ZIR: the auxiliary library with the eraser cursor, loaded at run time from the program directory.
add_library(ZIR SHARED auxlib/zir.cpp)
set_target_properties(ZIR PROPERTIES AUTOMOC OFF)
target_include_directories(ZIR PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_target_properties(ZIR PROPERTIES
  OUTPUT_NAME ZIR
  C_VISIBILITY_PRESET hidden
  CXX_VISIBILITY_PRESET hidden
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The help file, built from its text source into the build root.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/VELMORA.HLP
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/docs/help/velmora_help.txt
          ${CMAKE_BINARY_DIR}/VELMORA.HLP
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/help/velmora_help.txt
  COMMENT "Copying the help file VELMORA.HLP")
add_custom_target(velmora_help ALL DEPENDS ${CMAKE_BINARY_DIR}/VELMORA.HLP)

# The bundled data directory beside the program, as an install has it in
# share/velmora/samples (build/samples is the sample tool's own build folder): the default
# settings of the first start come from it.
set(VELMORA_SAMPLE_FILES ARC270.DTM CORNER0.DT0 FSTRIP.DT1 FULL1.DT1 FULL5.DT5 HSTRIP.DTM SAMPLE.LYT SAMPLE.PRF
    TURN270.DTA VELMORA.INI)
set(VELMORA_BUILD_SAMPLES)
foreach(name IN LISTS VELMORA_SAMPLE_FILES)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/bundled-samples/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/samples/data/${name} ${CMAKE_BINARY_DIR}/bundled-samples/${name}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/samples/data/${name})
  list(APPEND VELMORA_BUILD_SAMPLES ${CMAKE_BINARY_DIR}/bundled-samples/${name})
endforeach()
add_custom_target(velmora_samples_copy ALL DEPENDS ${VELMORA_BUILD_SAMPLES})

# velmora: the desktop program.
add_executable(velmora app/main.cpp)
target_link_libraries(velmora PRIVATE velmora_ui)
target_compile_definitions(velmora PRIVATE VELMORA_VERSION="${PROJECT_VERSION}")
set_target_properties(velmora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(velmora ZIR velmora_help velmora_samples_copy)
