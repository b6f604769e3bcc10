# Sources of the ZIP reader and its DEFLATE decoder, shared by the product build and the
# sanitizer build of the fuzz targets.
set(TARNEVIK_CODEC_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/crc32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dos_time.cpp
    ${CMAKE_CURRENT_LIST_DIR}/entry_filter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/inflate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/inflate_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mapped_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/name_pattern.cpp
    ${CMAKE_CURRENT_LIST_DIR}/output_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/output_tree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unzip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unzip_error.cpp
    ${CMAKE_CURRENT_LIST_DIR}/zip_names.cpp
)
