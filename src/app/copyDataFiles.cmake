# Copies each of FILES from SOURCE_DIR into TARGET_DIR unless it is there already.
file(MAKE_DIRECTORY "${TARGET_DIR}")
foreach(name IN LISTS FILES)
  if(NOT EXISTS "${TARGET_DIR}/${name}" AND EXISTS "${SOURCE_DIR}/${name}")
    file(COPY "${SOURCE_DIR}/${name}" DESTINATION "${TARGET_DIR}")
  endif()
endforeach()
