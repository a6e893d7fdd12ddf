# CPack runs this after installing the packages' files and before packing
# them: the compiler's version notes (.comment, .note) go from every ELF
# file, as Debian's own packages have them stripped.
file(GLOB_RECURSE files LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(
      COMMAND "${CPACK_CONVERTERS_STRIP}" --remove-section=.comment
              --remove-section=.note "${file}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
