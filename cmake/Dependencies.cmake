find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

find_library(FFTW_DOUBLE libfftw3.a REQUIRED)
find_library(FFTW_SINGLE libfftw3f.a REQUIRED)
add_library(ThirdParty::fftw INTERFACE IMPORTED)
target_link_libraries(ThirdParty::fftw INTERFACE ${FFTW_DOUBLE} ${FFTW_SINGLE})
