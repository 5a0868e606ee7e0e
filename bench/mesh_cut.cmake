# The mesh cut benchmark: the cut core, the test fixtures' capsule, and CGAL (header-only, with GMP and
# MPFR) as the reference it is measured against. CGAL's headers come in as SYSTEM so their warnings do
# not fail the build.
find_package(CGAL CONFIG REQUIRED)
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/slicing/MeshFixtures.cpp)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/slicing)
get_target_property(_cgal_includes CGAL::CGAL INTERFACE_INCLUDE_DIRECTORIES)
if(_cgal_includes)
  target_include_directories(${name} SYSTEM PRIVATE ${_cgal_includes})
endif()
target_link_libraries(${name} PRIVATE holdrun_meshcut CGAL::CGAL)
