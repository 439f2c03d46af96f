# The data the wrong-key check reads, for a system with no MIME database of
# its own (Windows): the files it reads from Debian's shared-mime-info,
# copied beside the program into <folder>/mime, where the check looks for
# them. The data keeps its own licence (GPL-2+): it ships as separate files
# with that licence and a note of where it comes from, and is never
# compiled into the program.
#
#   include(keycheck/MimeData.cmake)
#   zenfil_add_mime_data(zenfil_mime_data ${CMAKE_BINARY_DIR})
set(ZENFIL_MIME_SOURCE /usr/share/mime CACHE PATH "The installed shared-mime-info database to take the data from")
set(ZENFIL_MIME_COPYRIGHT /usr/share/doc/shared-mime-info/copyright
    CACHE FILEPATH "Its licence and copyright notice")
set(ZENFIL_MIME_LICENCE_TEXT /usr/share/common-licenses/GPL-2 CACHE FILEPATH "The text of the licence it names")
set(ZENFIL_MIME_GATHER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/MimeTypeComments.cmake)

function(zenfil_add_mime_data target folder)
  set(source ${ZENFIL_MIME_SOURCE})
  set(data ${folder}/mime)
  foreach(needed IN ITEMS ${source}/globs2 ${source}/magic ${source}/subclasses ${source}/aliases
                          ${ZENFIL_MIME_COPYRIGHT} ${ZENFIL_MIME_LICENCE_TEXT})
    if(NOT EXISTS ${needed})
      message(FATAL_ERROR "${needed} is missing: install Debian's shared-mime-info")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-query -W -f=\${Version} shared-mime-info
                  OUTPUT_VARIABLE version ERROR_QUIET RESULT_VARIABLE queried)
  if(NOT queried EQUAL 0 OR version STREQUAL "")
    set(version "(version unknown)")
  endif()
  file(CONFIGURE OUTPUT ${data}/SOURCE-shared-mime-info.txt CONTENT
"The files in this folder are data from shared-mime-info, the freedesktop.org
MIME type database, as Debian's package shared-mime-info ${version}
installs it in /usr/share/mime:

  globs2, magic, subclasses, aliases   copied unchanged
  type-comments                        the <comment> elements (untranslated,
                                       Slovak, German) of its per-type files,
                                       gathered one line per type

They are distributed under the GNU General Public License, version 2 or
later; see LICENSE-shared-mime-info.txt (Debian's copyright file of the
package) and GPL-2.txt (the licence's text). The source is at https://gitlab.freedesktop.org/xdg/shared-mime-info
and, as Debian built it, from Debian: apt-get source shared-mime-info=${version}
")
  set(copied globs2 magic subclasses aliases)
  set(outputs ${data}/type-comments ${data}/LICENSE-shared-mime-info.txt ${data}/GPL-2.txt)
  set(commands)
  foreach(name IN LISTS copied)
    list(APPEND outputs ${data}/${name})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy ${source}/${name} ${data}/${name})
  endforeach()
  file(GLOB type_files ${source}/*/*.xml)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data}
    ${commands}
    COMMAND ${CMAKE_COMMAND} -E copy ${ZENFIL_MIME_COPYRIGHT} ${data}/LICENSE-shared-mime-info.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${ZENFIL_MIME_LICENCE_TEXT} ${data}/GPL-2.txt
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${data}/type-comments -P ${ZENFIL_MIME_GATHER_SCRIPT}
    DEPENDS ${source}/globs2 ${source}/magic ${source}/subclasses ${source}/aliases ${ZENFIL_MIME_COPYRIGHT}
            ${ZENFIL_MIME_LICENCE_TEXT} ${ZENFIL_MIME_GATHER_SCRIPT} ${type_files}
    COMMENT "The MIME data the key check reads, from shared-mime-info ${version}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
