# The page's module: brol1, brol2 and efectos in one brol.wasm and brol.js, with the data files
# of both games in brol.data; the page's worker (web/trabajador.js) makes it with crea_brol()
# and names the program to run (pc/arranque/arranque_web.cpp). Each program is built from the files
# of its own targets, as natively, every file wrapped in a namespace of the program's, so that
# the two builds of the library (with GRAFICOS_BROL1 and without) live side by side.

# programa_web(NAME TARGET...): the library programa_NAME, the files of those targets each
# inside namespace programa_NAME, with the targets' compile definitions.
function(programa_web nombre)
  set(envolturas)
  set(definiciones)
  foreach(objetivo ${ARGN})
    get_target_property(fuentes ${objetivo} SOURCES)
    get_target_property(carpeta ${objetivo} SOURCE_DIR)
    foreach(propiedad COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
      get_target_property(d ${objetivo} ${propiedad})
      if(d)
        list(APPEND definiciones ${d})
      endif()
    endforeach()
    foreach(f ${fuentes})
      cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY ${carpeta})
      # What the file takes from outside the program (the standard library, the machine's
      # public headers, pc.h for all) comes before the namespace; the program's own headers
      # inside it.
      file(STRINGS ${f} fuera REGEX "^#include (<[a-z_]+>|\"pc/[a-z_/]+\\.h\")$")
      list(FILTER fuera EXCLUDE REGEX "intrin")
      list(JOIN fuera "\n" fuera)
      cmake_path(RELATIVE_PATH f BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relativo)
      string(REPLACE "/" "_" plano ${relativo})
      set(envoltura ${CMAKE_CURRENT_BINARY_DIR}/programa_${nombre}/${plano})
      file(CONFIGURE OUTPUT ${envoltura} CONTENT
"// ${relativo} inside namespace programa_${nombre}, for the page's module.
#include <cstdint>
#include <utility>
#include <vector>
#include \"pc/pc.h\"
${fuera}
namespace programa_${nombre} {
#include \"pc/web/programa_web.h\"
#include \"${relativo}\"
}  // namespace programa_${nombre}
")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
      list(APPEND envolturas ${envoltura})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES definiciones)
  add_library(programa_${nombre} STATIC ${envolturas})
  target_include_directories(programa_${nombre} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(programa_${nombre} PRIVATE ${definiciones})
  target_link_libraries(programa_${nombre} PUBLIC pc)
endfunction()

programa_web(brol1 graficos_brol1 brol1_teclado brol1_programa brol1)
programa_web(brol2 graficos_brol2 brol2_programa brol2)
programa_web(efectos graficos_brol2 efectos)

# The module is linked twice from the same objects. The programs wait in loops of their own;
# Asyncify lets sincroniza give the worker its turn, and only the functions that can be on
# the stack then need its instrumentation: asincronia.py finds them in a first link without
# it (brol_grafo, names kept), the second gives asyncify that list, and asincronia.py checks
# what asyncify made against the paths that wait in the module itself, then drops its names.
add_library(brol_arranque OBJECT ${PROJECT_SOURCE_DIR}/pc/arranque/arranque_web.cpp)
pc_en_sala(brol_arranque arranque)
set(PARTES_BROL programa_brol1 programa_brol2 programa_efectos pc_web)
target_link_libraries(brol_arranque PRIVATE ${PARTES_BROL})
find_program(PYTHON_DEBIAN python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(ASINCRONIA ${CMAKE_CURRENT_LIST_DIR}/asincronia.py)
set(LISTA_ASINCRONIA ${CMAKE_CURRENT_BINARY_DIR}/asincronia/funciones_que_esperan)
foreach(modulo brol_grafo brol)
  add_executable(${modulo})
  target_link_libraries(${modulo} PRIVATE brol_arranque ${PARTES_BROL})
endforeach()
# Asyncify sets DYNCALLS: the first link has the same dynCall_ functions as the second.
target_link_options(brol_grafo PRIVATE --profiling-funcs -sDYNCALLS=1)
set_target_properties(brol_grafo PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                            ${CMAKE_CURRENT_BINARY_DIR}/asincronia)
add_custom_command(
  OUTPUT ${LISTA_ASINCRONIA}
  COMMAND ${PYTHON_DEBIAN} ${ASINCRONIA} lista $<TARGET_FILE_DIR:brol_grafo>/brol_grafo.wasm
          ${LISTA_ASINCRONIA}
  DEPENDS brol_grafo ${ASINCRONIA}
  COMMENT "Finding the functions of the page's module that can wait")
add_custom_target(lista_asincronia DEPENDS ${LISTA_ASINCRONIA})
add_dependencies(brol lista_asincronia)
# Names kept for the check. Indirect calls are not ignored (no ASYNCIFY_IGNORE_INDIRECT): in a
# listed function any of them may unwind, as one through a pointer to a function that waits does.
target_link_options(brol PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
                    -sASYNCIFY_ONLY=@${LISTA_ASINCRONIA} --profiling-funcs)
set_property(TARGET brol APPEND PROPERTY LINK_DEPENDS ${LISTA_ASINCRONIA})
add_custom_command(
  TARGET brol POST_BUILD
  COMMAND ${PYTHON_DEBIAN} ${ASINCRONIA} comprueba $<TARGET_FILE_DIR:brol>/brol.wasm
          ${LISTA_ASINCRONIA} $<TARGET_FILE:brol>)
datos_web(brol pres1.pcx pres2.pcx 1de1.pcx 2de1.pcx 3de1.pcx 4de1.pcx brol1.pcx frente.rub
          izqu.rub der.rub frented.rub izqud.rub derd.rub brol2.pcx brol2.rub)
