# The build-order test: reads the files of db/functions in the order dorvexdb runs them and fails
# when a file calls a function, or reads a view, that only a later file defines. PL/pgSQL resolves
# names when a statement first runs, so such a call works until someone renames or reorders files;
# a language sql body or a view would not even be created.
#   cmake -DDX_SOURCE_DIR=<checkout> [-DDX_CHECK_DIR=<folder>] -P tests/scripts/check_sql_order.cmake
# DX_CHECK_DIR reads another folder of function files (the test that plants a forward call).
cmake_minimum_required(VERSION 3.25)
if(NOT DX_CHECK_DIR)
    set(DX_CHECK_DIR ${DX_SOURCE_DIR}/db/functions)
endif()

file(GLOB files RELATIVE ${DX_CHECK_DIR} ${DX_CHECK_DIR}/*.sql)
list(SORT files)
set(ident "[a-z_][a-z0-9_]*(\\.[a-z_][a-z0-9_]*)?")

# The text of each file as the server reads its names: lower case, without comments, and without
# the names a DROP statement takes away (dropping what a later file makes is no call).
set(i 0)
foreach(f IN LISTS files)
    file(READ ${DX_CHECK_DIR}/${f} text)
    string(TOLOWER "${text}" text)
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
    string(REGEX REPLACE "--[^\n]*" " " text "${text}")
    string(REGEX REPLACE "drop[ \t\r\n]+(function|procedure|view)[ \t\r\n]+(if[ \t\r\n]+exists[ \t\r\n]+)?${ident}"
           " " text "${text}")
    string(REGEX REPLACE "public\\." "" text "${text}")
    set(text_${i} "${text}")
    # Where each function, procedure and view is first defined.
    string(REGEX MATCHALL "create[ \t\r\n]+(or[ \t\r\n]+replace[ \t\r\n]+)?(function|procedure|view)[ \t\r\n]+${ident}"
           defs "${text}")
    foreach(d IN LISTS defs)
        string(REGEX REPLACE "^create[ \t\r\n]+(or[ \t\r\n]+replace[ \t\r\n]+)?(function|procedure|view)[ \t\r\n]+" ""
               name "${d}")
        if(NOT DEFINED def_${name})
            set(def_${name} ${i})
            if(d MATCHES "view[ \t\r\n]+[^ \t\r\n]+$")
                list(APPEND views ${name})
            endif()
        endif()
    endforeach()
    math(EXPR i "${i} + 1")
endforeach()

set(faults 0)
set(i 0)
foreach(f IN LISTS files)
    # Calls: a name followed by its argument list.
    string(REGEX MATCHALL "${ident}[ \t\r\n]*\\(" calls "${text_${i}}")
    set(seen "")
    foreach(c IN LISTS calls)
        string(REGEX REPLACE "[ \t\r\n]*\\($" "" name "${c}")
        if(DEFINED def_${name} AND def_${name} GREATER i AND NOT name IN_LIST seen)
            list(APPEND seen ${name})
            list(GET files ${def_${name}} later)
            message("${f} calls ${name}, which only ${later} defines")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
    # Views: read by name alone.
    foreach(v IN LISTS views)
        if(def_${v} GREATER i AND "${text_${i}}" MATCHES "(^|[^a-z0-9_.])${v}([^a-z0-9_]|$)")
            list(GET files ${def_${v}} later)
            message("${f} reads the view ${v}, which only ${later} defines")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
    math(EXPR i "${i} + 1")
endforeach()
list(LENGTH files n)
if(faults GREATER 0)
    message(FATAL_ERROR "sql order: ${faults} call(s) from a function file to a later one")
endif()
message("sql order: ${n} function files, none calls a later one")
