# The layers of the code, lowest first, and what each may use: the one table of allowed
# dependencies. Each row is a static library made of its folders' sources; it links the
# layers it names (and, through them, theirs), and its files may include only headers of
# those layers and of its own folders. cmake/CheckLayers.cmake checks every include against
# this table on each build, so an include the wrong way fails the build.
#
#   parlour_layer(<library> FOLDERS <folder>... [USES <lower layer>...] [LIBS <package>...]
#                 [EXCLUDE <regex of sources built elsewhere>])
#   parlour_layer_group(<name> MEMBERS <layer>...): one name for several layers of a level

function(parlour_layer name)
  cmake_parse_arguments(L "" "EXCLUDE" "FOLDERS;USES;LIBS" ${ARGN})
  set(srcs "")
  foreach(dir ${L_FOLDERS})
    file(GLOB_RECURSE dir_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  if(L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_USES} ${L_LIBS})
  # What the layer may include: its own folders and every folder below it through USES.
  set(allowed ${L_FOLDERS})
  foreach(lower ${L_USES})
    get_property(known GLOBAL PROPERTY PARLOUR_LAYER_ALLOWED_${lower} SET)
    if(NOT known)
      message(FATAL_ERROR "layer ${name} uses ${lower}, which is no layer defined before it")
    endif()
    get_property(lower_allowed GLOBAL PROPERTY PARLOUR_LAYER_ALLOWED_${lower})
    list(APPEND allowed ${lower_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY PARLOUR_LAYER_ALLOWED_${name} ${allowed})
  set_property(GLOBAL APPEND PROPERTY PARLOUR_LAYERS ${name})
  string(REPLACE ";" "," folders_csv "${L_FOLDERS}")
  string(REPLACE ";" "," allowed_csv "${allowed}")
  set_property(GLOBAL APPEND PROPERTY PARLOUR_LAYER_ROWS "${name}:${folders_csv}:${allowed_csv}")
endfunction()

function(parlour_layer_group name)
  cmake_parse_arguments(G "" "" "MEMBERS" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${G_MEMBERS})
  set(allowed "")
  foreach(member ${G_MEMBERS})
    get_property(member_allowed GLOBAL PROPERTY PARLOUR_LAYER_ALLOWED_${member})
    list(APPEND allowed ${member_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY PARLOUR_LAYER_ALLOWED_${name} ${allowed})
endfunction()

# A check run on every build that reads the includes of every layer's files.
function(parlour_layer_check)
  get_property(rows GLOBAL PROPERTY PARLOUR_LAYER_ROWS)
  get_property(layers GLOBAL PROPERTY PARLOUR_LAYERS)
  set(table ${CMAKE_BINARY_DIR}/layers.txt)
  string(REPLACE ";" "\n" rows_text "${rows}")
  file(WRITE ${table} "${rows_text}\n")
  set(files "")
  foreach(row ${rows})
    string(REPLACE ":" ";" parts "${row}")
    list(GET parts 1 folders_csv)
    string(REPLACE "," ";" folders "${folders_csv}")
    foreach(dir ${folders})
      file(GLOB_RECURSE dir_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
      list(APPEND files ${dir_files})
    endforeach()
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DTABLE=${table} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${files} ${table} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that every include points down the layers"
    VERBATIM)
  add_custom_target(layer-check ALL DEPENDS ${stamp})
  # Nothing compiles before the check has passed.
  foreach(layer ${layers})
    add_dependencies(${layer} layer-check)
  endforeach()
endfunction()
