# Run by cpack -G DEB on the staged install, before it is packed: what Debian
# asks of a game beyond the install. The program goes to /usr/games (its art
# is ../share/zwerk-day from there just as from /usr/bin), the manual page is
# compressed, and the copyright file and changelog join the package's
# documentation.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/zwerk-day" "${usr}/games/zwerk-day")
file(GLOB left "${usr}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${usr}/bin")
endif()

set(doc "${usr}/share/doc/zwerk-day")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_ZWERK_DIST_DIR}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_ZWERK_DIST_DIR}/changelog" "${doc}/changelog")

# gzip -9n: the most compression and no name or time in the header, so the
# same files pack to the same bytes.
foreach(file "${doc}/changelog" "${usr}/share/man/man6/zwerk-day.6")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
