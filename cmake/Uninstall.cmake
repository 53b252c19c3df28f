# Removes what install laid under PREFIX (and DESTDIR from the environment):
# the files named in LISTS/installed-files.txt, then those of the folders in
# LISTS/installed-folders.txt that are left empty.
#   cmake -DPREFIX=/usr/local -DLISTS=build -P cmake/Uninstall.cmake

if(NOT PREFIX OR NOT LISTS)
  message(FATAL_ERROR "usage: cmake -DPREFIX=... -DLISTS=BUILD_FOLDER -P Uninstall.cmake")
endif()
set(root "$ENV{DESTDIR}${PREFIX}")

file(STRINGS ${LISTS}/installed-files.txt files)
foreach(file ${files})
  if(EXISTS "${root}/${file}" OR IS_SYMLINK "${root}/${file}")
    message(STATUS "Removing ${root}/${file}")
    file(REMOVE "${root}/${file}")
    if(EXISTS "${root}/${file}")
      message(FATAL_ERROR "cannot remove ${root}/${file}")
    endif()
  endif()
endforeach()

file(STRINGS ${LISTS}/installed-folders.txt folders)
foreach(folder ${folders})
  if(IS_DIRECTORY "${root}/${folder}")
    # rmdir leaves a folder that holds anything else.
    execute_process(COMMAND rmdir "${root}/${folder}" RESULT_VARIABLE kept ERROR_QUIET)
    if(kept EQUAL 0)
      message(STATUS "Removing ${root}/${folder}")
    endif()
  endif()
endforeach()
