# The editor in a real window under Xvfb: the sample level shows, the window
# is the editor and not blank, and closing it ends the program with code 0.
# The screenshot stays in the build folder for a look after the run.
if(TESSELLATE_BUILD_TESTS AND TESSELLATE_BUILD_UI)
  add_test(NAME real_window_editor
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/window/run_real_window_test.sh
                   ${TESSELLATE_BIN_DIR} ${CMAKE_BINARY_DIR}/real_window_editor.png)
  # Runs alone: the start-up time it allows assumes the cores are not busy
  # with other tests.
  set_tests_properties(real_window_editor PROPERTIES TIMEOUT 90 RUN_SERIAL TRUE)
endif()

# Real pointer and key events paint cells of a copy of the sample level, Ctrl+S
# saves it, and the file read back holds exactly those strokes.
if(TESSELLATE_BUILD_TESTS AND TESSELLATE_BUILD_UI)
  add_test(NAME real_window_paint
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/window/run_real_window_test.sh
                   ${TESSELLATE_BIN_DIR} ${CMAKE_BINARY_DIR}/real_window_paint.png real_window_paint_test.py)
  set_tests_properties(real_window_paint PROPERTIES TIMEOUT 90 RUN_SERIAL TRUE)
endif()

# Paint, wait for autosave, SIGKILL the editor, start it again, recover, and
# find the painted cells in the level saved from the recovered copy.
if(TESSELLATE_BUILD_TESTS AND TESSELLATE_BUILD_UI)
  add_test(NAME real_window_recovery
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/window/run_real_window_test.sh
                   ${TESSELLATE_BIN_DIR} ${CMAKE_BINARY_DIR}/real_window_recovery.png real_window_recovery_test.py)
  set_tests_properties(real_window_recovery PROPERTIES TIMEOUT 90 RUN_SERIAL TRUE)
endif()

# The E key opens "Set event" over a cell of the sprite layer; real keys choose
# "(none)" for one cell and an event for another, undo and redo the second,
# and the saved file holds exactly those event words.
if(TESSELLATE_BUILD_TESTS AND TESSELLATE_BUILD_UI)
  add_test(NAME real_window_events
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/app/window/run_real_window_test.sh
                   ${TESSELLATE_BIN_DIR} ${CMAKE_BINARY_DIR}/real_window_events.png real_window_event_test.py)
  set_tests_properties(real_window_events PROPERTIES TIMEOUT 90 RUN_SERIAL TRUE)
endif()
