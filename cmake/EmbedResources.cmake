# Turns every file under resources/ into a byte array compiled into kalvo_resources.
# A resource is reached by its path below resources/ ("lang/kalvo.lang"), see
# resources/resources.h.
file(GLOB_RECURSE KALVO_RESOURCE_FILES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/resources/data/*)
set(KALVO_RESOURCE_CPP ${CMAKE_BINARY_DIR}/generated/kalvo_resources_data.cpp)
add_custom_command(
  OUTPUT ${KALVO_RESOURCE_CPP}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/resources/data
          -DOUT=${KALVO_RESOURCE_CPP}
          -P ${PROJECT_SOURCE_DIR}/cmake/GenerateResources.cmake
  DEPENDS ${KALVO_RESOURCE_FILES} ${PROJECT_SOURCE_DIR}/cmake/GenerateResources.cmake
  COMMENT "Embedding resources")
add_library(kalvo_resources STATIC ${PROJECT_SOURCE_DIR}/resources/resources.cpp ${KALVO_RESOURCE_CPP})
target_include_directories(kalvo_resources PUBLIC ${PROJECT_SOURCE_DIR})
