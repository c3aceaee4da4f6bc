# The web build, included by the top-level CMakeLists.txt when BROL_WEB is on: the machine, the
# library and the programs compiled to WebAssembly, with the font, the data files and the
# page's table of keys that the native build made (its tools do not run under Emscripten), and
# the page around them.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "BROL_WEB needs Emscripten: emcmake cmake -S . -B build-web -DBROL_WEB=ON")
endif()
set(BROL_NATIVA ${PROJECT_SOURCE_DIR}/build CACHE PATH
    "The native build whose generated font and data files the web build takes")
set(BROL_FUENTE ${BROL_NATIVA}/pc/fuente.cpp)
set(BROL_DATOS_WEB ${BROL_NATIVA}/datos)
set(BROL_TECLAS_WEB ${BROL_NATIVA}/pc/teclas_web.js)
if(NOT EXISTS ${BROL_FUENTE} OR NOT EXISTS ${BROL_DATOS_WEB}/brol1.pcx
   OR NOT EXISTS ${BROL_TECLAS_WEB})
  message(FATAL_ERROR "${BROL_NATIVA} has no font, data files or table of keys: build it first "
                      "(cmake -S . -B build && cmake --build build), or set BROL_NATIVA")
endif()

# The programs end by throwing to the host's main, so C++ exceptions must be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page and the programs' module go together into one folder, served as it is.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pagina)

add_subdirectory(pc)
# The programs' own targets are not built here: they give their files to the one module.
add_subdirectory(graficos EXCLUDE_FROM_ALL)
add_subdirectory(brol1 EXCLUDE_FROM_ALL)
add_subdirectory(brol2 EXCLUDE_FROM_ALL)
add_subdirectory(efectos EXCLUDE_FROM_ALL)
include(${CMAKE_CURRENT_LIST_DIR}/modulo.cmake)
add_subdirectory(web)
