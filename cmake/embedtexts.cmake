# Files kept beside the code (the web site's style sheets and script) made part of a
# program at build time: a C++ source in the build folder defines, for each file, a
# std::string_view of its bytes, unchanged.
#
# Included, it defines km3_embed_texts(VAR HEADER NAME FILE [NAME FILE]...): a rule
# that writes the source generated/<HEADER's name>.cpp in the current build folder
# whenever a FILE changes, and sets VAR to that source. HEADER (from the project
# root) declares each km3::NAME; the source includes it.
# Run with cmake -P, it is that rule's step: cmake -P embedtexts.cmake OUTPUT HEADER
# NAME FILE [NAME FILE]...

if(NOT CMAKE_SCRIPT_MODE_FILE)
    function(km3_embed_texts var header)
        set(script ${CMAKE_CURRENT_FUNCTION_LIST_FILE})   # this file, run as the rule's step
        get_filename_component(stem ${header} NAME_WE)
        set(output ${CMAKE_CURRENT_BINARY_DIR}/generated/${stem}.cpp)
        set(files)
        set(pairs ${ARGN})
        list(LENGTH pairs count)
        math(EXPR odd "${count} % 2")
        if(count EQUAL 0 OR odd)
            message(FATAL_ERROR "km3_embed_texts: give NAME FILE pairs")
        endif()
        math(EXPR last "${count} - 1")
        foreach(i RANGE 1 ${last} 2)
            list(GET pairs ${i} file)
            list(APPEND files ${file})
        endforeach()
        add_custom_command(
            OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -P ${script} ${output} ${header} ${pairs}
            DEPENDS ${files} ${script}
            COMMENT "Embedding ${stem}: the files of ${header}"
            VERBATIM)
        set(${var} ${output} PARENT_SCOPE)
    endfunction()
    return()
endif()

# cmake -P embedtexts.cmake OUTPUT HEADER NAME FILE ...: arguments 3 onwards.
math(EXPR pairsEnd "${CMAKE_ARGC} - 1")
if(CMAKE_ARGC LESS 7)
    message(FATAL_ERROR "usage: cmake -P embedtexts.cmake OUTPUT HEADER NAME FILE [NAME FILE]...")
endif()
set(output ${CMAKE_ARGV3})
set(header ${CMAKE_ARGV4})
set(arrays "")
set(views "")
foreach(i RANGE 5 ${pairsEnd} 2)
    math(EXPR next "${i} + 1")
    set(name ${CMAKE_ARGV${i}})
    set(file ${CMAKE_ARGV${next}})
    file(READ ${file} hex HEX)
    if(hex STREQUAL "")
        message(FATAL_ERROR "${file}: empty; nothing to embed")
    endif()
    # Each byte as a character literal, sixteen to a line.
    string(LENGTH "${hex}" hexLength)
    set(bytes "")
    set(pos 0)
    while(pos LESS hexLength)
        string(SUBSTRING "${hex}" ${pos} 32 chunk)
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chunk "${chunk}")
        string(APPEND bytes "    ${chunk}\n")
        math(EXPR pos "${pos} + 32")
    endwhile()
    get_filename_component(shown ${file} NAME)
    string(APPEND arrays "// ${shown}\nconstexpr char ${name}Bytes[] = {\n${bytes}};\n\n")
    string(APPEND views "const std::string_view ${name}(${name}Bytes, sizeof ${name}Bytes);\n")
endforeach()

file(WRITE ${output}.new
    "// Made at build time by cmake/embedtexts.cmake from the files named below; edit those.\n\n"
    "#include \"${header}\"\n\nnamespace km3 {\n\nnamespace {\n\n${arrays}}   // namespace\n\n${views}\n}   // namespace km3\n")
file(RENAME ${output}.new ${output})
