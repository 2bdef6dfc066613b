# `make install` (PREFIX, default /usr/local), `cmake --install build --prefix
# DIR` and `make package` (a Debian package for /usr) share these rules.
#
# The programs go to PREFIX/bin and what they ship (QMP.ini, the help, the
# sample tilesets, their sources and levels) to PREFIX/share/tessellate. The
# programs find it there by themselves, and use the user's own folder as
# their program folder, filled from it (src/platform/ProgramFolder.h).

set(TESSELLATE_DATA_DIR share/tessellate)

set(tessellate_programs tessellate-cli)
if(TARGET tessellate)
  list(APPEND tessellate_programs tessellate)
endif()

install(TARGETS ${tessellate_programs} RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${TESSELLATE_DATA_DIR})

# The sample content is made by the build into the program folder: the
# compiled tilesets, their drawn sources in Tiles/ and the levels in levels/.
# QMP.ini and the help come from data/ above, not from the build folder, where
# running the editor rewrites its configuration.
# (file(INSTALL) puts DESTDIR in front by itself.)
install(CODE "
  set(data \"\${CMAKE_INSTALL_PREFIX}/${TESSELLATE_DATA_DIR}\")
  file(GLOB tilesets \"${TESSELLATE_BIN_DIR}/*.qmt\")
  if(tilesets)
    file(INSTALL \${tilesets} DESTINATION \"\${data}\")
  endif()
  foreach(folder Tiles levels)
    if(IS_DIRECTORY \"${TESSELLATE_BIN_DIR}/\${folder}\")
      file(INSTALL \"${TESSELLATE_BIN_DIR}/\${folder}\" DESTINATION \"\${data}\")
    endif()
  endforeach()
")

if(TARGET tessellate)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessellate.desktop DESTINATION share/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/com.kestrelworks.Tessellate.metainfo.xml DESTINATION share/metainfo)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessellate-mime.xml
        DESTINATION share/mime/packages RENAME tessellate.xml)
# File managers draw a picture of each level with the command-line tool.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessellate.thumbnailer DESTINATION share/thumbnailers)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/bash-completion/tessellate-cli
        DESTINATION share/bash-completion/completions)

# The icon at the sizes desktops look for, drawn from the scalable one when
# the build runs; the scalable one goes beside them.
set(TESSELLATE_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(tessellate_icons)
foreach(size IN LISTS TESSELLATE_ICON_SIZES)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/tessellate.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon} ${CMAKE_SOURCE_DIR}/packaging/tessellate.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/tessellate.svg)
  list(APPEND tessellate_icons ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(tessellate_icons ALL DEPENDS ${tessellate_icons})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessellate.svg DESTINATION share/icons/hicolor/scalable/apps)

# The desktop's caches, when installing straight into a prefix; under
# DESTDIR (a package being staged) they are the package manager's work.
install(CODE "
  set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(update_mime update-mime-database)
    if(update_mime)
      execute_process(COMMAND \"\${update_mime}\" \"\${prefix}/share/mime\")
    endif()
    find_program(update_desktop update-desktop-database)
    if(update_desktop AND EXISTS \"\${prefix}/share/applications\")
      execute_process(COMMAND \"\${update_desktop}\" \"\${prefix}/share/applications\")
    endif()
  endif()
")

# The manual pages are written from the README's command descriptions at
# build time, so the two never differ.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TESSELLATE_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(tessellate_man_pages ${TESSELLATE_MAN_DIR}/tessellate.1 ${TESSELLATE_MAN_DIR}/tessellate-cli.1)
add_custom_command(OUTPUT ${tessellate_man_pages}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/man/make_man_pages.py
          ${CMAKE_SOURCE_DIR}/README.md ${TESSELLATE_MAN_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/tools/man/make_man_pages.py
  COMMENT "Writing the manual pages from the README")
add_custom_target(tessellate_man_pages ALL DEPENDS ${tessellate_man_pages})
install(FILES ${tessellate_man_pages} DESTINATION share/man/man1)
