# make install lays the programs, the help file, the manual pages, the
# shell completions and the README under the prefix; make uninstall removes exactly those. The layout
# is fixed: the program finds its help file as ../share/cassadex/vcr.hlp
# from its own folder.

# The manual pages carry the project's version.
foreach(page cassadex.1 cassadex-csv.1)
  configure_file(man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
endforeach()

# Every install goes through here, so that the list uninstall works from
# is the list of what install lays.
set(INSTALLED_FILES "")
macro(install_into folder kind)
  foreach(item ${ARGN})
    if("${kind}" STREQUAL TARGETS)
      install(TARGETS ${item} RUNTIME DESTINATION ${folder})
    else()
      install(${kind} ${item} DESTINATION ${folder})
    endif()
    get_filename_component(name ${item} NAME)
    list(APPEND INSTALLED_FILES ${folder}/${name})
  endforeach()
endmacro()

install_into(bin TARGETS cassadex cassadex-csv)
install_into(share/cassadex FILES ${CMAKE_BINARY_DIR}/vcr.hlp)
install_into(share/man/man1 FILES ${CMAKE_BINARY_DIR}/man/cassadex.1 ${CMAKE_BINARY_DIR}/man/cassadex-csv.1)
install_into(share/doc/cassadex FILES ${CMAKE_SOURCE_DIR}/README.md)
# Where bash-completion and zsh look for a command's completion, by its name.
install_into(share/bash-completion/completions FILES ${CMAKE_SOURCE_DIR}/completion/bash/cassadex
             ${CMAKE_SOURCE_DIR}/completion/bash/cassadex-csv)
install_into(share/zsh/vendor-completions FILES ${CMAKE_SOURCE_DIR}/completion/zsh/_cassadex
             ${CMAKE_SOURCE_DIR}/completion/zsh/_cassadex-csv)

string(REPLACE ";" "\n" installed "${INSTALLED_FILES}")
file(WRITE ${CMAKE_BINARY_DIR}/installed-files.txt "${installed}\n")
# The folders that hold only what was installed, removed when left empty.
file(WRITE ${CMAKE_BINARY_DIR}/installed-folders.txt "share/cassadex\nshare/doc/cassadex\n")

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${CMAKE_INSTALL_PREFIX} -DLISTS=${CMAKE_BINARY_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing Cassadex from ${CMAKE_INSTALL_PREFIX}")
