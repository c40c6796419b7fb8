add_executable(bench_pdf ${CMAKE_CURRENT_LIST_DIR}/pdf_bench.cpp)
target_link_libraries(bench_pdf PRIVATE quillmar_lib benchmark::benchmark)
