# `cpack --preset NAME` makes one archive in the build folder: the library, the manual and the dependencies' licences.
install(TARGETS ZIL2 LIBRARY DESTINATION .)
install(FILES docs/manual.md DESTINATION .)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_FILE_NAME ZIL2-${PROJECT_VERSION}-${ZIL2_TARGET})
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
set(CPACK_STRIP_FILES ON)
include(CPack)
