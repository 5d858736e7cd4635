# Run by cpack -G DEB on the staged install, before it is packed: what Debian
# asks of a game beyond the install. The program goes to /usr/games (its art
# is ../share/zwerk-day from there just as from /usr/bin), the manual page is
# compressed, and the copyright file and changelog join the package's
# documentation.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
# Every mode is given here, never taken from the source tree or the umask: a
# tree unpacked from a release archive as root has group-writable files.
set(folder_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                WORLD_EXECUTE)
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(MAKE_DIRECTORY "${usr}/games")
file(CHMOD "${usr}/games" PERMISSIONS ${folder_mode})
file(RENAME "${usr}/bin/zwerk-day" "${usr}/games/zwerk-day")
file(GLOB left "${usr}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/bin")
endif()

set(doc "${usr}/share/doc/zwerk-day")
file(MAKE_DIRECTORY "${doc}")
file(CHMOD "${doc}" PERMISSIONS ${folder_mode})
file(COPY "${CPACK_ZWERK_DIST_DIR}/copyright" "${CPACK_ZWERK_DIST_DIR}/changelog"
     DESTINATION "${doc}" FILE_PERMISSIONS ${file_mode})

# gzip -9n: the most compression and no name or time in the header, so the
# same files pack to the same bytes.
foreach(file "${doc}/changelog" "${usr}/share/man/man6/zwerk-day.6")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
