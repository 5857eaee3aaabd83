# km3tool's sources, for the main build and for the fuzz targets' copy of the tool:
# km3tool_sources(VAR) sets VAR to every .cpp under tools/ but the entry (main.cpp)
# and the icon maker (icon/), and to the generated source that holds the site's
# style sheets and script, which are files of their own embedded at build time.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/embedtexts.cmake)

function(km3tool_sources var)
    set(tools ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${tools}/*.cpp)
    file(GLOB_RECURSE icon CONFIGURE_DEPENDS ${tools}/icon/*.cpp)
    list(REMOVE_ITEM sources ${tools}/main.cpp ${icon})
    km3_embed_texts(assets tools/web/siteassets.h
        SiteStyleTemplate ${tools}/web/site.css
        PcLookStyleText ${tools}/web/pc-look.css
        SiteScript ${tools}/web/site.js)
    set(${var} ${sources} ${assets} PARENT_SCOPE)
endfunction()
