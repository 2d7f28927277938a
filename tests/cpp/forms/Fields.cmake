# C++ tests of form fields, FDF and XFDF in the core, through its flat
# interface, against qpdf's reading and the outside tools (qpdf, pdftk),
# and of the field classes through the module (the test host). Included
# from this folder's CMakeLists.txt.
find_package(GTest REQUIRED)
include(GoogleTest)

set(vlm_field_dir ${CMAKE_CURRENT_LIST_DIR})
set(vlm_field_support ${vlm_field_dir}/FieldSupport.cpp ${CMAKE_SOURCE_DIR}/tests/cpp/documents/PageSupport.cpp
  ${CMAKE_SOURCE_DIR}/tests/cpp/objects/DocumentSupport.cpp)
set(vlm_field_includes ${CMAKE_SOURCE_DIR} ${vlm_field_dir} ${CMAKE_SOURCE_DIR}/tests/cpp/documents
  ${CMAKE_SOURCE_DIR}/tests/cpp/objects)

add_executable(field_corpus_tests ${vlm_field_support} ${vlm_field_dir}/FieldCorpusTest.cpp)
target_link_libraries(field_corpus_tests PRIVATE VelmoraC_internal GTest::gtest_main)
target_include_directories(field_corpus_tests PRIVATE ${vlm_field_includes})
target_compile_definitions(field_corpus_tests PRIVATE VLM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" POINTERHOLDER_TRANSITION=4)
gtest_discover_tests(field_corpus_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)

add_executable(field_core_tests ${vlm_field_support} ${vlm_field_dir}/FieldCoreTest.cpp)
target_link_libraries(field_core_tests PRIVATE VelmoraC_internal GTest::gtest_main)
target_include_directories(field_core_tests PRIVATE ${vlm_field_includes})
target_compile_definitions(field_core_tests PRIVATE VLM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" POINTERHOLDER_TRANSITION=4)
gtest_discover_tests(field_core_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)

add_executable(fdf_core_tests ${vlm_field_support} ${vlm_field_dir}/FdfCoreTest.cpp)
target_link_libraries(fdf_core_tests PRIVATE VelmoraC_internal GTest::gtest_main)
target_include_directories(fdf_core_tests PRIVATE ${vlm_field_includes})
target_compile_definitions(fdf_core_tests PRIVATE VLM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" POINTERHOLDER_TRANSITION=4)
gtest_discover_tests(fdf_core_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)

# Damaged input, each case under a time limit (the sanitizer build runs slower).
add_executable(field_damage_tests ${vlm_field_support} ${vlm_field_dir}/FieldDamageTest.cpp)
target_link_libraries(field_damage_tests PRIVATE VelmoraC_internal GTest::gtest_main)
target_include_directories(field_damage_tests PRIVATE ${vlm_field_includes})
target_compile_definitions(field_damage_tests PRIVATE VLM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" POINTERHOLDER_TRANSITION=4)
if(VLM_SANITIZE)
  set(vlm_field_damage_timeout 600)
else()
  set(vlm_field_damage_timeout 120)
endif()
gtest_discover_tests(field_damage_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${vlm_field_damage_timeout})

# The field classes through the module (the C++ test host).
add_executable(field_module_tests ${CMAKE_SOURCE_DIR}/tests/cpp/runtime/Fixture.cpp ${vlm_field_dir}/FieldModuleTest.cpp)
target_link_libraries(field_module_tests PRIVATE vlm_testhost VelmoraC GTest::gtest GTest::gtest_main)
target_include_directories(field_module_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/cpp/runtime)
target_compile_definitions(field_module_tests PRIVATE VLM_MODULE_PATH="$<TARGET_FILE:VelmoraPHP>")
add_dependencies(field_module_tests VelmoraPHP)
gtest_discover_tests(field_module_tests DISCOVERY_TIMEOUT 60)
