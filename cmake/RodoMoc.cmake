# moc follows every #include of the headers it reads, into the standard
# library and the system's headers too, only to learn their macros. The
# program's headers give the same output without those (byte for byte, over
# every header moc reads), and reading them was most of moc's time, which
# every build folder pays again. AUTOMOC runs moc through a wrapper that
# leaves the compiler's own include folders out of its search path; Qt's
# and the program's stay.
get_target_property(rodo_real_moc Qt6::moc LOCATION)
set(rodo_moc_skipped)
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  string(APPEND rodo_moc_skipped " \"-I${dir}\"")
endforeach()
string(STRIP "${rodo_moc_skipped}" rodo_moc_skipped)
string(REPLACE " " "|" rodo_moc_skipped "${rodo_moc_skipped}")
set(RODO_MOC ${CMAKE_BINARY_DIR}/rodo-moc/moc)
file(CONFIGURE OUTPUT ${RODO_MOC} @ONLY CONTENT [[
#!/bin/sh
# moc without the compiler's own include folders (cmake/RodoMoc.cmake).
for arg do
  shift
  case $arg in
    @rodo_moc_skipped@) continue ;;
  esac
  set -- "$@" "$arg"
done
exec "@rodo_real_moc@" "$@"
]])
file(CHMOD ${RODO_MOC} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

# rodo_use_moc_wrapper(dir): every target of dir and its sub-folders that
# runs moc runs the wrapper.
function(rodo_use_moc_wrapper dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${RODO_MOC})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    rodo_use_moc_wrapper(${folder})
  endforeach()
endfunction()
