# The editor in real windows under Xvfb, each test driving it with real pointer
# and key events; the screenshot stays in the build folder for a look after the
# run. Each runs alone: the start-up time it allows assumes the cores are not
# busy with other tests.
if(TESSELLATE_BUILD_TESTS AND TESSELLATE_BUILD_UI)
  function(add_real_window_test name)
    add_test(NAME ${name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/window/run_real_window_test.sh
                     ${TESSELLATE_BIN_DIR} ${CMAKE_BINARY_DIR}/${name}.png ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT 90 RUN_SERIAL TRUE)
  endfunction()

  # The sample level shows, the window is the editor and not blank, and
  # closing it ends the program with code 0.
  add_real_window_test(real_window_editor)
  # Cells of a copy of the sample level are painted, Ctrl+S saves it, and the
  # file read back holds exactly those strokes.
  add_real_window_test(real_window_paint real_window_paint_test.py)
  # Paint, wait for autosave, SIGKILL the editor, start it again, recover
  # (agreeing that Save writes the original file), and find the painted cells
  # in the level saved from the recovered copy.
  add_real_window_test(real_window_recovery real_window_recovery_test.py)
  # The E key opens "Set event" over a cell of the sprite layer; real keys
  # choose "(none)" for one cell and an event for another, undo and redo the
  # second, and the saved file holds exactly those event words.
  add_real_window_test(real_window_events real_window_event_test.py)
  # "Set event" over an empty cell of the sprite layer: real keys choose
  # "Warp Source", Tab to its parameters, type the warp id and Fast, Return;
  # the saved file holds exactly that event word.
  add_real_window_test(real_window_event_parameter real_window_event_parameter_test.py)
  # Ctrl+5 opens "Layer properties"; real keys give layer 5 a smaller size,
  # the question about lost tiles is answered Yes, and the saved file holds
  # the new size with the kept cells; Ctrl+Z brings back the old size.
  add_real_window_test(real_window_layer_size real_window_layer_size_test.py)
  # Layer > Replace Events: the bundled profile is chosen with real keys and
  # applied; the saved events hold exactly its replacements, and Ctrl+Z takes
  # them back.
  add_real_window_test(real_window_replace real_window_replace_test.py)
  # Ctrl+T, Add in the organizer for a new source picture, Build, the new
  # tileset chosen in the tiles view's drop-down, saved with the level.
  add_real_window_test(real_window_tileset real_window_tileset_test.py)
  # Control+clicks in the tiles view give the animated tiles view's new-tile
  # row its frames; the new animated tile painted in the layer view plays,
  # and the saved file holds it with those frames and the painted cell.
  add_real_window_test(real_window_anim real_window_anim_test.py)
  # A level whose tileset is not installed: one painted cell, Ctrl+S and
  # Enter on whatever is asked keep every other cell of the level.
  add_real_window_test(real_window_missing_tileset real_window_missing_tileset_test.py)
  # The tiles view's overlay list: Escape closes it; a command that opens a
  # dialog closes it too, and the dialog takes the click on its OK button.
  add_real_window_test(real_window_dropdown real_window_dropdown_test.py)
  # Real keys scroll layer 4, show layer 8 (too small to scroll that far) and
  # layer 4 again: the saved view position is where layer 4 was left.
  add_real_window_test(real_window_layers real_window_layers_test.py)
endif()
