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

add_executable(brol ${PROJECT_SOURCE_DIR}/pc/arranque/arranque_web.cpp)
pc_en_sala(brol arranque)
target_link_libraries(brol PRIVATE programa_brol1 programa_brol2 programa_efectos pc_web)
datos_web(brol pres1.pcx pres2.pcx 1de1.pcx 2de1.pcx 3de1.pcx 4de1.pcx brol1.pcx frente.rub
          izqu.rub der.rub frented.rub izqud.rub derd.rub brol2.pcx brol2.rub)
