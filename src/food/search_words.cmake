# data/search_words.csv becomes C++ source of zelvora_food at build time,
# so the program needs no table file at run time. Included from the top
# CMakeLists.txt right after the food library is made.
set(ZELVORA_SEARCH_WORDS_TABLE ${PROJECT_SOURCE_DIR}/data/search_words.csv)
set(ZELVORA_SEARCH_WORDS_SOURCE ${CMAKE_BINARY_DIR}/generated/search_words_table.cpp)
add_custom_command(
  OUTPUT ${ZELVORA_SEARCH_WORDS_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND search_words_to_cpp ${ZELVORA_SEARCH_WORDS_TABLE} ${ZELVORA_SEARCH_WORDS_SOURCE}
  DEPENDS search_words_to_cpp ${ZELVORA_SEARCH_WORDS_TABLE}
  COMMENT "Making the search word table from data/search_words.csv"
  VERBATIM)
target_sources(zelvora_food PRIVATE ${ZELVORA_SEARCH_WORDS_SOURCE})
