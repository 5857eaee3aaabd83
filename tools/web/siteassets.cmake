# The site's style sheets and script, files of their own built into km3tool (and into
# the fuzz targets' copy of it): km3_site_assets(VAR ROOT) sets VAR to the generated
# source that holds them, ROOT being the project's folder.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/embedtexts.cmake)

function(km3_site_assets var root)
    km3_embed_texts(output tools/web/siteassets.h
        SiteStyleTemplate ${root}/tools/web/site.css
        PcLookStyleText ${root}/tools/web/pc-look.css
        SiteScript ${root}/tools/web/site.js)
    set(${var} ${output} PARENT_SCOPE)
endfunction()
