# Fails when a folder includes a folder that is not below it, or when a folder below gui/
# includes a window header or raises a message box (code below the windows reports what
# it has to say, and its caller shows it). Each entry of the order is one floor, top first; folders that
# share a floor (separated by "|") may not include one another.
cmake_minimum_required(VERSION 3.20)

set(order
  "gui/app"
  "gui/view|gui/dialogs"
  "gui/widgets"
  "forms"
  "edit"
  "shell"
  "draw"
  "library"
  "run"
  "import"
  "model|solver|resources")

set(floor 0)
set(folders "")
foreach(entry IN LISTS order)
  string(REPLACE "|" ";" names "${entry}")
  foreach(name IN LISTS names)
    set(floor_of_${name} ${floor})
    list(APPEND folders ${name})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()

# The folder of a path below the root: the longest folder of the order it lies in.
function(folder_of path out)
  set(found "")
  foreach(name IN LISTS folders)
    string(LENGTH "${name}" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    string(LENGTH "${path}" p)
    if(head STREQUAL name AND p GREATER n)
      string(SUBSTRING "${path}" ${n} 1 next)
      if(next STREQUAL "/")
        string(LENGTH "${found}" f)
        if(n GREATER f)
          set(found ${name})
        endif()
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(bad "")
foreach(folder IN LISTS folders)
  file(GLOB files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  string(SUBSTRING "${folder}" 0 4 top)
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel ${ROOT} ${f})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        folder_of("${CMAKE_MATCH_1}" target)
        if(target STREQUAL "" OR target STREQUAL folder)
          continue()
        endif()
        if(NOT floor_of_${target} GREATER floor_of_${folder})
          list(APPEND bad "${rel} (${folder}) includes ${CMAKE_MATCH_1} (${target})")
        endif()
      elseif(NOT top STREQUAL "gui/" AND line MATCHES "[<\"]wx/")
        list(APPEND bad "${rel} is below gui/ and includes a window header: ${line}")
      elseif(NOT top STREQUAL "gui/" AND NOT folder STREQUAL "draw" AND line MATCHES "[<\"]GL/")
        list(APPEND bad "${rel} is below draw/ and includes an OpenGL header: ${line}")
      endif()
    endforeach()
    if(NOT top STREQUAL "gui/" AND NOT rel MATCHES "^model/host\\.(h|cpp)$")
      file(STRINGS ${f} boxes REGEX "MessageBox[ \t]*\\(")
      foreach(line IN LISTS boxes)
        list(APPEND bad "${rel} is below gui/ and raises a message box: ${line}")
      endforeach()
    endif()
  endforeach()
endforeach()
if(bad)
  list(LENGTH bad count)
  string(REPLACE ";" "\n" bad "${bad}")
  message(NOTICE "${bad}")
  message(FATAL_ERROR "${count} include(s) against the folder order")
endif()
