# SPDX-License-Identifier: MIT
# Where the games, their manual pages and their documents go, as Debian keeps games:
# programs in games/ under the prefix (/usr/games, /usr/local/games), manual pages
# compressed in section 6. The Debian package is made from these rules with CPack.
set(CMAKE_INSTALL_GAMESDIR games CACHE STRING "Games, under the install prefix")

# Installed as built, symbols and all (a debug build keeps them, and Debian's tools make
# the debug package from them); the package preset's CPack strips its copies.
install(TARGETS basehunt tablerun pcgames-server RUNTIME DESTINATION ${CMAKE_INSTALL_GAMESDIR})

# The pages, where the class server finds them: the preset web's build (configured there first
# where it is not yet), brought up to date by this build and installed from it. The package
# holds them; other builds need not (they need Emscripten).
option(WEB_SITE "Install the web pages of the preset web's build with the programs" OFF)
set(WEB_BUILD ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "The preset web's build folder the pages come from")
if(WEB_SITE)
  find_program(EMCC_EXECUTABLE emcc)
  if(NOT EMCC_EXECUTABLE)
    message(FATAL_ERROR "The package holds the web pages: install the Debian packages emscripten and console-setup-linux")
  endif()
  set(web_site_staging ${PROJECT_BINARY_DIR}/web-site)
  add_custom_target(web_pages ALL
    COMMAND sh -c "[ -f \"$0/build.ninja\" ] || ${CMAKE_COMMAND} -S \"$1\" --preset web -B \"$0\" >/dev/null"
            ${WEB_BUILD} ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} --build ${WEB_BUILD}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_site_staging}
    COMMAND ${CMAKE_COMMAND} --install ${WEB_BUILD} --prefix ${web_site_staging}
    COMMENT "The web pages, in ${WEB_BUILD}"
    VERBATIM)
  install(DIRECTORY ${web_site_staging}/ DESTINATION .)
endif()

# gzip -n: no name or time stamp inside, so the same page always packs the same.
function(compressed source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9n -c ${source} > ${output} DEPENDS ${source} VERBATIM)
endfunction()

# The pages say whether this build has sound.
if(SOUND)
  set(SOUND_SENTENCE "Tones are played through the sound system's default ALSA device; without
one, or without the ALSA library, the game is silent and otherwise unchanged.")
else()
  set(SOUND_SENTENCE "This build has no sound: it was made without ALSA, so the game is silent
and otherwise unchanged.")
endif()

# The class server's page names where it finds the pages.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_SITEDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE SITE_FOLDER)

set(compressed_files)
foreach(page basehunt tablerun pcgames-server)
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.6.in ${PROJECT_BINARY_DIR}/man/${page}.6 @ONLY)
  compressed(${PROJECT_BINARY_DIR}/man/${page}.6 ${PROJECT_BINARY_DIR}/man/${page}.6.gz)
  list(APPEND compressed_files ${PROJECT_BINARY_DIR}/man/${page}.6.gz)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
compressed(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
list(APPEND compressed_files ${PROJECT_BINARY_DIR}/doc/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man ${PROJECT_BINARY_DIR}/doc)
add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The basehunt and tablerun developers <pcgames@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "educational games for the text terminal: number bases and times tables")
set(CPACK_PACKAGE_DESCRIPTION "Two small games in the spirit of an old PC's colour text console.
basehunt hides a number and lets you hunt for it in base 2, 8, 10 or 16, on
a 40-column screen of framed windows with a live score panel and tones.
tablerun is a multiplication drill of five timed tasks, with an all-time
hall of fame of the 15 best times kept in tablerun.sta, which players may
share.
.
Both games also play in a web browser. pcgames-server serves their pages
to a class and keeps the class's tablerun.sta in its folder, shared by the
pupils' browsers and the terminal runs there.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies as dpkg-shlibdeps finds them in the programs; the sound library is loaded
# only when a tone plays, and the games play silently without it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libasound2)
# The descriptions of the less common terminals (kitty, alacritty, foot ...), which a
# player coming in over ssh from one of them needs.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS ncurses-term)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
