# make install lays the programs, the help file, the manual pages, the
# shell completions and the README under the prefix; make uninstall removes exactly those. The layout
# is fixed: the program finds its help file as ../share/cassadex/vcr.hlp
# from its own folder.

set(PROGRAMS cassadex)
set(PAGES cassadex.1)
if(CASSADEX_COMPANION)
  list(APPEND PROGRAMS cassadex-csv)
  list(APPEND PAGES cassadex-csv.1)
endif()

# The maintainer the package and its changelog name: CASSADEX_MAINTAINER
# ("Name <address>") when set, else the one git has for whoever builds the
# clone, else the author of its last commit.
set(CASSADEX_MAINTAINER "$ENV{CASSADEX_MAINTAINER}")
find_program(GIT git)
function(git_says answer)
  execute_process(COMMAND ${GIT} -C ${CMAKE_SOURCE_DIR} ${ARGN} OUTPUT_VARIABLE said
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(${answer} "${said}" PARENT_SCOPE)
endfunction()
if(NOT CASSADEX_MAINTAINER AND GIT)
  git_says(name config user.name)
  git_says(email config user.email)
  if(name AND email)
    set(CASSADEX_MAINTAINER "${name} <${email}>")
  else()
    git_says(CASSADEX_MAINTAINER log -1 "--format=%an <%ae>")
  endif()
endif()
if(NOT CASSADEX_MAINTAINER)
  set(CASSADEX_MAINTAINER "Cassadex developers <developers@cassadex.invalid>")
endif()

# The manual pages carry the project's version. They and the changelog are
# installed packed, as Debian has them; packed at configure time, as they
# are made.
function(configure_packed template made)
  configure_file(${template} ${made} @ONLY)
  execute_process(COMMAND gzip -9nc ${made} OUTPUT_FILE ${made}.gz COMMAND_ERROR_IS_FATAL ANY)
endfunction()
foreach(page ${PAGES})
  configure_packed(man/${page}.in ${CMAKE_BINARY_DIR}/man/${page})
endforeach()
list(TRANSFORM PAGES PREPEND ${CMAKE_BINARY_DIR}/man/)
list(TRANSFORM PAGES APPEND .gz)
configure_packed(cmake/package/changelog.in ${CMAKE_BINARY_DIR}/changelog)
file(STRINGS cmake/package/changelog.in release LIMIT_COUNT 1)
if(NOT release MATCHES "\\(${PROJECT_VERSION}\\)")
  message(FATAL_ERROR "cmake/package/changelog.in begins with ${release}: "
                      "add an entry for ${PROJECT_VERSION} above it")
endif()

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

install_into(bin TARGETS ${PROGRAMS})
install_into(share/cassadex FILES ${CMAKE_BINARY_DIR}/vcr.hlp)
install_into(share/man/man1 FILES ${PAGES})
install_into(share/doc/cassadex FILES ${CMAKE_SOURCE_DIR}/README.md
             ${CMAKE_SOURCE_DIR}/cmake/package/copyright ${CMAKE_BINARY_DIR}/changelog.gz)
# The pictures the README shows, where its links find them.
install_into(share/doc/cassadex/docs FILES ${CMAKE_SOURCE_DIR}/docs/catalogue-page.png
             ${CMAKE_SOURCE_DIR}/docs/catalogue-phone.png)
# Where bash-completion and zsh look for a command's completion, by its name.
install_into(share/bash-completion/completions FILES ${CMAKE_SOURCE_DIR}/completion/bash/cassadex
             ${CMAKE_SOURCE_DIR}/completion/bash/cassadex-csv)
install_into(share/zsh/vendor-completions FILES ${CMAKE_SOURCE_DIR}/completion/zsh/_cassadex
             ${CMAKE_SOURCE_DIR}/completion/zsh/_cassadex-csv)

string(REPLACE ";" "\n" installed "${INSTALLED_FILES}")
file(WRITE ${CMAKE_BINARY_DIR}/installed-files.txt "${installed}\n")
# The folders that hold only what was installed, removed when left empty.
file(WRITE ${CMAKE_BINARY_DIR}/installed-folders.txt
     "share/cassadex\nshare/doc/cassadex/docs\nshare/doc/cassadex\n")

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${CMAKE_INSTALL_PREFIX} -DLISTS=${CMAKE_BINARY_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing Cassadex from ${CMAKE_INSTALL_PREFIX}")
