cmake_minimum_required(VERSION 3.25)
# Checks the include rules of the layers: src/platform/ includes only itself, src/ports/ only platform/ and itself,
# src/store/ only platform/, ports/ and itself; src/routing/ (the connection-line router) only platform/ and itself;
# src/widgets/ only those, the editing layer (editing/, taskeditor/, editcontrol/) and itself; no folder but
# src/shell/ and src/app/ includes a file of src/shell/; no file outside src/routing/ includes one of its files but
# routing/router.h; and no file but src/platform/wait.cpp serves window events.
# Run with -DSOURCE_DIR=<the project folder>.
set(rules
  "platform:platform"
  "ports:platform,ports"
  "store:platform,ports,store"
  "routing:platform,routing"
  "widgets:platform,ports,store,routing,editing,taskeditor,editcontrol,widgets")
set(shell_users shell app)

# The quoted includes of a file that name a folder ("shell/commands.h"), as "<folder>;<include>" pairs.
function(folder_includes file out)
  set(pairs)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
    string(FIND "${target}" "/" slash)
    if(slash EQUAL -1)
      continue()  # a file beside the includer (generated moc files)
    endif()
    string(SUBSTRING "${target}" 0 ${slash} top)
    list(APPEND pairs "${top}|${target}")
  endforeach()
  set(${out} "${pairs}" PARENT_SCOPE)
endfunction()

set(failures 0)
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(file IN LISTS files)
    folder_includes(${file} pairs)
    foreach(pair IN LISTS pairs)
      string(REPLACE "|" ";" pair "${pair}")
      list(GET pair 0 top)
      list(GET pair 1 target)
      if(NOT top IN_LIST allowed)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        message(SEND_ERROR "${shown} includes \"${target}\": src/${folder}/ may include only ${allowed}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

# The shell is on top: only the shell itself and the program include it. The router's public face is
# routing/router.h: no file outside src/routing/ includes another file of it.
file(GLOB_RECURSE files ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(file IN LISTS files)
  file(RELATIVE_PATH relative ${SOURCE_DIR}/src ${file})
  string(REGEX REPLACE "/.*" "" folder "${relative}")
  folder_includes(${file} pairs)
  foreach(pair IN LISTS pairs)
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 top)
    list(GET pair 1 target)
    if(top STREQUAL "shell" AND NOT folder IN_LIST shell_users)
      message(SEND_ERROR "src/${relative} includes \"${target}\": only src/shell/ and src/app/ may include src/shell/")
      math(EXPR failures "${failures} + 1")
    endif()
    if(top STREQUAL "routing" AND NOT folder STREQUAL "routing" AND NOT target STREQUAL "routing/router.h")
      message(SEND_ERROR "src/${relative} includes \"${target}\": outside src/routing/ include routing/router.h alone")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

# Window events are served inside the program's code only by the waits of src/platform/wait.cpp, which mark every
# pass as a wait under way (commands that close or replace the application are held while one is).
foreach(file IN LISTS files)
  file(RELATIVE_PATH relative ${SOURCE_DIR}/src ${file})
  if(relative STREQUAL "platform/wait.cpp")
    continue()
  endif()
  file(STRINGS ${file} serving REGEX "Application::processEvents")
  if(serving)
    message(SEND_ERROR "src/${relative} serves window events itself: wait through platform/wait.h")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) or wait(s) break the layering")
endif()
