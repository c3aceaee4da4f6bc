;; A module for asincronia_web.sh: each function named espera_ can reach the sleeping import,
;; one way each; none named no_espera_ can.
(module
 (type $vi (func (param i32)))
 (type $ii (func (param i32) (result i32)))
 (import "env" "emscripten_sleep" (func $emscripten_sleep (param i32)))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (import "env" "invoke_ii" (func $invoke_ii (param i32 i32) (result i32)))
 (table 4 4 funcref)
 (elem (i32.const 1) $espera_directa $no_espera_en_tabla $no_espera_otro_tipo)
 (memory 1 1)
 ;; It calls the import.
 (func $espera_directa (param $0 i32)
  (call $emscripten_sleep (local.get $0)))
 (func $no_espera_en_tabla (param $0 i32))
 (func $no_espera_otro_tipo (param $0 i32) (result i32)
  (local.get $0))
 ;; The table holds a function of its type that waits.
 (func $espera_por_indirecta (param $0 i32)
  (call_indirect (type $vi) (i32.const 0) (local.get $0)))
 (func $no_espera_indirecta_de_otro_tipo (param $0 i32) (result i32)
  (call_indirect (type $ii) (local.get $0) (local.get $0)))
 ;; invoke_vi calls a table function of type (i32) -> (), which may wait.
 (func $espera_por_invoke (param $0 i32)
  (call $invoke_vi (local.get $0) (i32.const 0)))
 (func $no_espera_por_invoke_de_otro_tipo (param $0 i32) (result i32)
  (call $invoke_ii (local.get $0) (i32.const 0)))
 ;; A constant index names the one function invoke_vi calls: the table's first, which waits,
 ;; or its second, which does not.
 (func $espera_por_invoke_constante (param $0 i32)
  (call $invoke_vi (i32.const 1) (local.get $0)))
 (func $no_espera_por_invoke_constante (param $0 i32)
  (call $invoke_vi (i32.const 2) (local.get $0)))
 ;; Two steps from the import, through the invoke_.
 (func $espera_por_otra (param $0 i32)
  (call $espera_por_invoke (local.get $0)))
 ;; Names as the linker makes them for two functions of one name.
 (func $espera_copia (param $0 i32)
  (call $espera_directa (local.get $0)))
 (func $espera_copia.1 (param $0 i32)
  (call $espera_copia (local.get $0)))
 (func $no_espera_nada (param $0 i32)
  (call $no_espera_en_tabla (local.get $0)))
)
