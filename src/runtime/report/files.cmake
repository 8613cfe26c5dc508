# The report's files: page metafiles and their index, the report text file, the exports and mail.
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)

add_library(runtime_report_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/wmf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wmf_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/export_excel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mail.cpp)
target_include_directories(runtime_report_files PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(runtime_report_files
  PUBLIC runtime_files runtime_values runtime_report_pages
  PRIVATE Qt6::Gui CURL::libcurl PkgConfig::XLSXWRITER)
